#include "items/Undo.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "items/Json.h"
#include "platform/Stuff_AppFiles.h"
#include "platform/FileOps.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadAppendedBytes;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The undo folder lies in the sandbox's config folder; each test starts with none.
class Undo : public testing::Test {
 protected:
  void SetUp() override {
    appfiles::testing::ResetAppFolders(NewTempDir("exe").string());
    folder_ = GetAppFilePath(TAppFileKind::UndoListsFolder);
    fs::remove_all(folder_);
  }
  void TearDown() override { appfiles::testing::ResetAppFolders(""); }

  std::string WriteUndoFile(const std::string& name, const std::string& content) {
    fs::create_directories(folder_);
    WriteFileBytes(folder_ + name, content);
    return folder_ + name;
  }

  std::string folder_;
};

std::string UndoJson(const std::string& members) {
  return R"({"type": "undo", "undotype": "files")" + std::string(members.empty() ? "" : ", ") + members + "}";
}

// What the undo file of List must hold, byte for byte: the dump of its JSON document.
std::string DumpOfUndoFile(const TUndoList& list, const std::string& datetime) {
  TJson files = TJson::array();
  for (const TUndoItem& item : list.Items()) {
    TJson entry{{"oldfilename", item.OldFileName}, {"newfilename", item.NewFileName}};
    if (item.Made) {
      entry["device"] = item.Made->Device;
      entry["inode"] = item.Made->Inode;
      entry["size"] = item.Made->Size;
      entry["modified"] = item.Made->Modified;
    }
    if (item.Source) {
      entry["sourcedevice"] = item.Source->Device;
      entry["sourceinode"] = item.Source->Inode;
      entry["sourcesize"] = item.Source->Size;
      entry["sourcemodified"] = item.Source->Modified;
    }
    files.push_back(entry);
  }
  return DumpJson(TJson{{"type", "undo"},
                        {"datetime", datetime},
                        {"program", "Qorvane 4.11"},
                        {"version", 4110000},
                        {"undotype", UndoTypeToStr(list.UndoType)},
                        {"batchmode", BatchModeToStr(list.BatchMode)},
                        {"files", files}});
}

void ExpectThrowsMessage(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const Exception& e) {
    EXPECT_EQ(e.what(), message);
  }
}

TEST_F(Undo, SaveAndLoadRoundTrip) {
  struct TCase {
    TUndoType type;
    TBatchMode mode;
    std::vector<std::pair<std::string, std::string>> items;
    const char* typeText;
    const char* modeText;
  };
  const TCase cases[] = {
      {TUndoType::Files,
       TBatchMode::Rename,
       {{"/p/a.txt", "/p/b.txt"},
        {"/p/c d.txt", "/p/Ünï\"cödé\\.txt"},
        {"/p/tab\t\x01\x7f", "/p/\xF0\x9F\x98\x80"},
        {"/p/a name longer than a word before a quote\" and a backslash\\ of eight\tand ü", "/p/12345678\"12345678"}},
       "files",
       "Rename"},
      {TUndoType::Folders, TBatchMode::Move, {{"/p/old", "/q/new"}}, "folders", "Move"},
      // An empty list still makes a whole file.
      {TUndoType::Files, TBatchMode::Copy, {}, "files", "Copy"},
  };
  const std::string path = NewTempDir("save") / "1.json";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.modeText);
    TUndoList list;
    list.UndoType = c.type;
    list.BatchMode = c.mode;
    for (const auto& [oldName, newName] : c.items) list.Add(oldName, newName);
    list.SaveToFile(path);
    EXPECT_EQ(list.FileName, path);

    const std::string text = ReadFileBytes(path);
    EXPECT_TRUE(text.starts_with("{\n  \"type\": \"undo\",\n")) << text;
    const TJson json = ParseJson(text, path);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "datetime", "program", "version", "undotype", "batchmode",
                                              "files"}));
    EXPECT_EQ(json["program"], "Qorvane 4.11");
    EXPECT_EQ(json["version"], 4110000);
    EXPECT_EQ(json["undotype"], c.typeText);
    EXPECT_EQ(json["batchmode"], c.modeText);
    EXPECT_EQ(json["files"].size(), c.items.size());
    EXPECT_GT(ReadUndoFileDateTime(path), 0);
    EXPECT_EQ(text, DumpOfUndoFile(list, GetStr(json, "datetime", "")));

    TUndoList loaded;
    loaded.Add("/stale", "/stale2");
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.FileName, path);
    EXPECT_EQ(loaded.UndoType, c.type);
    EXPECT_EQ(loaded.BatchMode, c.mode);
    ASSERT_EQ(loaded.GetCount(), c.items.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(loaded.GetItem(i).OldFileName, c.items[i].first);
      EXPECT_EQ(loaded.GetItem(i).NewFileName, c.items[i].second);
      EXPECT_FALSE(loaded.GetItem(i).Made);
    }
  }

  // What the batch made, and what a copy copied, ride along in keys of their own, which readers of the earlier
  // form pass over; an entry with a key missing or of another type reads as one of the earlier form.
  TUndoList made;
  made.Add("/p/a", "/p/b", TFileIdentity{2049, 1ull << 40, 12, -5'000'000'123});
  made.Add("/p/c", "/p/d");
  made.Add("/p/e", "/p/f", TFileIdentity{1, 2, 3, 4}, TFileIdentity{5, 6, 7, 8});
  made.SaveToFile(path);
  EXPECT_EQ(ReadFileBytes(path), DumpOfUndoFile(made, GetStr(LoadJsonFile(path), "datetime", "")));
  TUndoList loaded;
  loaded.LoadFromFile(path);
  ASSERT_EQ(loaded.GetCount(), 3u);
  EXPECT_EQ(loaded.GetItem(0).Made, made.GetItem(0).Made);
  EXPECT_FALSE(loaded.GetItem(0).Source);
  EXPECT_FALSE(loaded.GetItem(1).Made);
  EXPECT_EQ(loaded.GetItem(2).Made, made.GetItem(2).Made);
  EXPECT_EQ(loaded.GetItem(2).Source, made.GetItem(2).Source);
  loaded.LoadFromFile(WriteUndoFile("partial.json", UndoJson(R"("files": [{"oldfilename": "/a", "newfilename": "/b",)"
                                                             R"( "device": 1, "inode": "2", "size": 3, "modified": 4}])")));
  EXPECT_FALSE(loaded.GetItem(0).Made);

  // Bytes that are not UTF-8 are written, and so read back, as U+FFFD.
  TUndoList list;
  list.Add("/p/a\xFFz", "/p/cut\xC3");
  list.SaveToFile(path);
  const std::string text = ReadFileBytes(path);
  EXPECT_EQ(text, DumpOfUndoFile(list, GetStr(ParseJson(text, path), "datetime", "")));
  list.LoadFromFile(path);
  EXPECT_EQ(list.GetItem(0).OldFileName, "/p/a\xEF\xBF\xBDz");
  EXPECT_EQ(list.GetItem(0).NewFileName, "/p/cut\xEF\xBF\xBD");
}

TEST_F(Undo, LoadReadsModeAndTypeLeniently) {
  const std::pair<std::string, TBatchMode> cases[] = {
      {R"("batchmode": "COPY")", TBatchMode::Copy},
      {R"("batchmode": "move")", TBatchMode::Move},
      {"", TBatchMode::Rename},
  };
  for (const auto& [members, mode] : cases) {
    SCOPED_TRACE(members);
    const std::string path = WriteUndoFile("1.json", UndoJson(members));
    TUndoList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.BatchMode, mode);
    EXPECT_EQ(list.UndoType, TUndoType::Files);
    EXPECT_EQ(list.GetCount(), 0u);
  }
}

// Files written by hand or by other versions: repeated keys (the last counts), members of any kind that the
// reader passes over, a byte-order mark.
TEST_F(Undo, LoadReadsUnusualFilesAsADocument) {
  using TPairs = std::vector<std::pair<std::string, std::string>>;
  struct TCase {
    std::string content;
    TUndoType type;
    TBatchMode mode;
    TPairs pairs;
    bool made = false;
  };
  const std::string entry = R"({"oldfilename": "/a", "newfilename": "/b"})";
  const TCase cases[] = {
      {"\xEF\xBB\xBF" + UndoJson(R"("files": [)" + entry + "]"), TUndoType::Files, TBatchMode::Rename, {{"/a", "/b"}}},
      {R"({"undotype": "files", "undotype": "folders", "batchmode": "Copy", "batchmode": "Move", "files": [)" + entry +
           R"(], "files": [{"oldfilename": "/x", "oldfilename": "/c", "newfilename": "/d"}]})",
       TUndoType::Folders, TBatchMode::Move, {{"/c", "/d"}}},
      {UndoJson(R"("program": {"name": ["q"]}, "version": 4.5, "x": null, "files": [{"note": true, )"
                R"("oldfilename": "/a", "newfilename": "/b", "device": -1, "inode": 18446744073709551615, )"
                R"("size": 2, "modified": 3}])"),
       TUndoType::Files, TBatchMode::Rename, {{"/a", "/b"}}, true},
      {UndoJson(R"("files": [{"oldfilename": "/a", "newfilename": "/b", "device": 1, "inode": 2, "size": 1.5, )"
                R"("modified": 3, "extra": [1]}])"),
       TUndoType::Files, TBatchMode::Rename, {{"/a", "/b"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.content);
    TUndoList list;
    list.LoadFromFile(WriteUndoFile("1.json", c.content));
    EXPECT_EQ(list.UndoType, c.type);
    EXPECT_EQ(list.BatchMode, c.mode);
    TPairs pairs;
    for (const TUndoItem& item : list.Items()) pairs.emplace_back(item.OldFileName, item.NewFileName);
    EXPECT_EQ(pairs, c.pairs);
    ASSERT_FALSE(list.Items().empty());
    const std::optional<TFileIdentity> made;
    EXPECT_EQ(list.GetItem(0).Made, c.made ? std::optional(TFileIdentity{~0ull, ~0ull, 2, 3}) : made);
  }
}

TEST_F(Undo, LoadErrorsLeaveTheListEmpty) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"type": "undo"})", "Unkown undotype: "},
      {R"({"undotype": "Files"})", "Unkown undotype: Files"},
      {R"({"undotype": 1})", "Unkown undotype: 1"},
      {UndoJson(R"("batchmode": "delete")"), "Batch mode not recognized (delete)"},
      {UndoJson(R"("files": [{"newfilename": "/b"}])"), "Old filename cannot be blank"},
      {UndoJson(R"("files": [{"oldfilename": "/a", "newfilename": "/b"}, {"oldfilename": "/a", "newfilename": ""}])"),
       "New filename cannot be blank"},
      {UndoJson(R"("files": ["/a"])"), "Old filename cannot be blank"},
      {UndoJson(R"("files": [{"oldfilename": 5, "newfilename": "/b"}])"), "Old filename cannot be blank"},
  };
  for (const auto& [content, message] : cases) {
    SCOPED_TRACE(content);
    const std::string path = WriteUndoFile("1.json", content);
    TUndoList list;
    list.Add("/x", "/y");
    ExpectThrowsMessage([&] { list.LoadFromFile(path); }, message);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.FileName, "");
  }
  // Broken files name themselves in the parser's message.
  for (const char* content : {"{\"undotype\": \"files\"", "[]", "", R"({"undotype": "files", "files": {}})",
                              R"({"undotype": "files", "files": [{"newfilename": "/b"}]} })"}) {
    SCOPED_TRACE(content);
    const std::string path = WriteUndoFile("2.json", content);
    TUndoList list;
    try {
      list.LoadFromFile(path);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST_F(Undo, ItemsAndTypes) {
  ExpectThrowsMessage([] { TUndoItem("", ""); }, "Old filename cannot be blank");
  ExpectThrowsMessage([] { TUndoItem("/a", ""); }, "New filename cannot be blank");
  ExpectThrowsMessage([] { UndoTypeToStr(static_cast<TUndoType>(2)); }, "Unknown undotype");

  TUndoList list;
  list.Add("/a", "/b");
  list.Add("/c", "/d");
  list.Add("/e", "/f");
  list.Delete(1);
  list.Delete(7);
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetItem(1).OldFileName, "/e");
  list.FileName = "/u/1.json";
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.FileName, "");

  // An undo type that has no text is refused before anything is written.
  list.UndoType = static_cast<TUndoType>(5);
  const fs::path path = NewTempDir("bad") / "1.json";
  EXPECT_THROW(list.SaveToFile(path), Exception);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(Undo, ReadDateTime) {
  const std::pair<std::string, TDateTime> cases[] = {
      {R"({"datetime": "2024-05-15 12:30:45"})", EncodeDateTime(2024, 5, 15, 12, 30, 45, 0)},
      {R"({})", 0},
      {R"({"datetime": 45000})", 0},
      {R"({"datetime": "2024-05-15 12:30"})", 0},
      {R"({"datetime": "2024-05-15 12:30:45Z"})", 0},
      {R"({"datetime": "2024-13-15 12:30:45"})", 0},
      {R"({"datetime": "yesterday at noon!!"})", 0},
  };
  for (const auto& [content, expected] : cases) {
    SCOPED_TRACE(content);
    EXPECT_EQ(ReadUndoFileDateTime(WriteUndoFile("1.json", content)), expected);
  }
  EXPECT_THROW(ReadUndoFileDateTime(WriteUndoFile("1.json", "[\"datetime\"]")), Exception);
  EXPECT_THROW(ReadUndoFileDateTime(folder_ + "missing.json"), Exception);
}

TEST_F(Undo, FileNamesCountSecondsAndStayUnique) {
  const TDateTime at = EncodeDateTime(2024, 1, 2, 3, 4, 5, 0);
  const std::string first = MakeUndoFileName(at);
  EXPECT_EQ(first, folder_ + "1704164645.json");
  EXPECT_TRUE(fs::is_directory(folder_));
  // A value a hair below the second still names it.
  EXPECT_EQ(MakeUndoFileName(at - 1e-10), first);
  TUndoList().SaveToFile(first);
  EXPECT_EQ(MakeUndoFileName(at), folder_ + "17041646452.json");
}

// The file a batch writes as it goes loads, wherever it was cut, as the operations that reached it whole; once
// completed it is the file SaveToFile writes. It has a name only from its first operation on.
TEST_F(Undo, JournalListsEveryWholeOperationAndCompletesToTheSavedFile) {
  TUndoList list;
  list.UndoType = TUndoType::Folders;
  list.BatchMode = TBatchMode::Move;
  TUndoJournal journal(list, EncodeDateTime(2024, 1, 2, 3, 4, 5, 0));
  EXPECT_EQ(journal.FileName(), "");
  EXPECT_TRUE(fs::is_empty(folder_));
  // The new paths hold what the entries say the batch made: every entry, the last one too, is done.
  const fs::path made = NewTempDir("made");
  std::vector<std::pair<std::string, std::string>> ops;
  for (const char* name : {"a", "b \"}\n", "Ünï", "\t"}) {
    WriteFileBytes(made / name, name);
    ops.emplace_back(std::string("/p/") + (name[0] == '\t' ? "\\\x01\x7f" : name), (made / name).string());
  }
  const auto withoutDate = [](std::string bytes) {
    const std::size_t at = bytes.find("\"datetime\": \"");
    return bytes.erase(at, 33);
  };
  // After N operations the file is the saved file of those N, cut before its closing.
  const std::string saved = folder_ + "saved.json";
  const auto expectSavedFileCut = [&](std::size_t n) {
    TUndoList done;
    done.UndoType = list.UndoType;
    done.BatchMode = list.BatchMode;
    for (std::size_t i = 0; i < n; ++i) done.Add(ops[i].first, ops[i].second, IdentityAt(ops[i].second));
    done.SaveToFile(saved);
    EXPECT_EQ(withoutDate(ReadAppendedBytes(journal.FileName())) + "\n  ]\n}", withoutDate(ReadFileBytes(saved)))
        << n;
  };
  std::vector<std::size_t> sizes;
  for (const auto& [from, to] : ops) {
    journal.Add(from, to, *IdentityAt(to));
    if (sizes.empty()) {
      EXPECT_EQ(journal.FileName(), folder_ + "1704164645.json");
      EXPECT_EQ(list.FileName, journal.FileName());
      sizes.push_back(ReadAppendedBytes(journal.FileName()).find("\n    {"));
    }
    sizes.push_back(ReadAppendedBytes(journal.FileName()).size());
    expectSavedFileCut(sizes.size() - 1);
  }
  EXPECT_EQ(journal.Written(), ops.size());
  const std::string text = ReadAppendedBytes(journal.FileName());
  EXPECT_GT(ReadUndoFileDateTime(journal.FileName()), 0);

  // Every cut, from the bare header to the whole text, loads as the entries before it, also when the space
  // reserved for further entries follows it as zeros (the file of a killed batch).
  const std::string cut = folder_ + "cut.json";
  for (std::size_t length = sizes[0]; length <= text.size(); ++length) {
    SCOPED_TRACE(length);
    WriteFileBytes(cut, text.substr(0, length) + std::string(length % 2 == 0 ? 0 : 4096, '\0'));
    TUndoList loaded;
    loaded.LoadFromFile(cut);
    const std::size_t whole = static_cast<std::size_t>(
        std::upper_bound(sizes.begin(), sizes.end(), length) - sizes.begin() - 1);
    ASSERT_EQ(loaded.GetCount(), whole);
    EXPECT_EQ(loaded.UndoType, TUndoType::Folders);
    EXPECT_EQ(loaded.BatchMode, TBatchMode::Move);
    for (std::size_t i = 0; i < whole; ++i) {
      EXPECT_EQ(loaded.GetItem(i).OldFileName, ops[i].first);
      EXPECT_EQ(loaded.GetItem(i).NewFileName, ops[i].second);
    }
  }
  fs::remove(cut);
  EXPECT_THROW(TUndoList().LoadFromFile(WriteUndoFile("bad.json", text.substr(0, sizes[0] - 1))), Exception)
      << "a cut header is no undo list";

  journal.Complete();
  list.SaveToFile(saved);
  EXPECT_EQ(withoutDate(ReadFileBytes(journal.FileName())), withoutDate(ReadFileBytes(saved)));
}

// Each entry is recorded before its operation. In a file that its batch did not close, the last entry counts
// only when its new path holds what it made (a rename keeps the inode; a copy is its whole identity); earlier
// entries, and every entry of a closed file, count as they are. A retracted entry is gone from list and file.
TEST_F(Undo, JournalsLastEntryIsSettledByTheDisk) {
  const fs::path dir = NewTempDir("settle");
  WriteFileBytes(dir / "done", "done");
  WriteFileBytes(dir / "other", "other");
  const TFileIdentity done = *IdentityAt((dir / "done").string());
  TFileIdentity edited = done;
  edited.Modified += 1;
  struct TCase {
    TBatchMode Mode;
    std::string NewPath;
    TFileIdentity Made;
    bool Counts;
  } const cases[] = {
      {TBatchMode::Rename, (dir / "done").string(), done, true},
      {TBatchMode::Rename, (dir / "never").string(), done, false},
      {TBatchMode::Move, (dir / "other").string(), done, false},
      {TBatchMode::Move, (dir / "done").string(), edited, true},
      {TBatchMode::Copy, (dir / "done").string(), done, true},
      {TBatchMode::Copy, (dir / "done").string(), edited, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.NewPath + " " + BatchModeToStr(c.Mode));
    fs::remove_all(folder_);
    TUndoList list;
    list.BatchMode = c.Mode;
    TUndoJournal journal(list);
    journal.Add("/old/first", (dir / "done").string(), done);
    journal.Add("/old/taken-back", (dir / "gone").string(), done);
    journal.Retract();
    EXPECT_EQ(list.GetCount(), 1u);
    journal.Add("/old/last", c.NewPath, c.Made);
    TUndoList loaded;
    loaded.LoadFromFile(journal.FileName());
    ASSERT_EQ(loaded.GetCount(), c.Counts ? 2u : 1u);
    EXPECT_EQ(loaded.GetItem(0).OldFileName, "/old/first");
    if (c.Counts) {
      EXPECT_EQ(loaded.GetItem(1).OldFileName, "/old/last");
    }
    journal.Complete();
    loaded.LoadFromFile(journal.FileName());
    EXPECT_EQ(loaded.GetCount(), 2u);
  }
}

// A batch that records nothing leaves no file; one whose every record was taken back removes its file.
TEST_F(Undo, JournalWithoutOperationsLeavesNoFile) {
  for (const bool retracted : {false, true}) {
    fs::remove_all(folder_);
    TUndoList list;
    TUndoJournal journal(list);
    if (retracted) {
      journal.Add("/a", "/b", TFileIdentity{});
      journal.Retract();
    }
    journal.Complete();
    EXPECT_EQ(list.FileName, "");
    EXPECT_TRUE(!fs::exists(folder_) || fs::is_empty(folder_)) << retracted;
  }
}

// Appends while the file is put on the disk meanwhile, then completed or dropped while it may be flushing.
TEST_F(Undo, JournalAddsWhileItsFileIsFlushed) {
  const fs::path made = NewTempDir("made") / "b";
  WriteFileBytes(made, "b");
  for (const bool complete : {true, false}) {
    TUndoList list;
    TUndoJournal journal(list);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(120);
    while (std::chrono::steady_clock::now() < until) journal.Add("/a", made.string(), *IdentityAt(made.string()));
    if (complete) journal.Complete();
    TUndoList loaded;
    loaded.LoadFromFile(journal.FileName());
    EXPECT_EQ(loaded.GetCount(), journal.Written());
  }
}

TEST_F(Undo, JournalThatCannotBeWritten) {
  platform::testing::TInjectFaults faults;
  faults.Create = EROFS;
  TUndoList list;
  try {
    TUndoJournal journal(list);
    ADD_FAILURE() << "created";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create the undo list"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Read-only file system"), std::string::npos) << e.what();
  }
  faults.Append = ENOSPC;  // the header
  EXPECT_THROW(TUndoJournal{list}, Exception);
  EXPECT_TRUE(fs::is_empty(folder_)) << "no file without its header is left";

  TUndoJournal journal(list);
  journal.Add("/a", "/b", TFileIdentity{});
  faults.Append = ENOSPC;
  EXPECT_THROW(journal.Add("/c", "/d", TFileIdentity{}), Exception);
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(journal.Written(), 1u);
  journal.Complete();
  TUndoList loaded;
  loaded.LoadFromFile(journal.FileName());
  EXPECT_EQ(loaded.GetCount(), 1u);
}

// A job's file goes only while no batch writes it and no revert holds it; one that is gone already is not deleted.
TEST_F(Undo, DeleteUndoFileWaitsForTheBatchThatWritesIt) {
  const fs::path made = NewTempDir("made") / "b";
  WriteFileBytes(made, "b");
  TUndoList list;
  TUndoJournal journal(list);
  journal.Add("/a", made.string(), *IdentityAt(made.string()));
  try {
    DeleteUndoFile(journal.FileName());
    ADD_FAILURE() << "deleted";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("still in use"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::exists(journal.FileName()));
  {
    TFileLock reverting;
    journal.Complete();
    HoldUndoFile(reverting, journal.FileName());
    EXPECT_THROW(DeleteUndoFile(journal.FileName()), Exception);
  }
  EXPECT_TRUE(DeleteUndoFile(journal.FileName()));
  EXPECT_FALSE(fs::exists(journal.FileName()));
  EXPECT_FALSE(DeleteUndoFile(journal.FileName()));
}

TEST_F(Undo, LoadAllListsNewestFirstAndPrunesOldOnes) {
  const TDateTime now = EncodeDateTime(2024, 5, 15, 12, 0, 0, 0);
  auto saved = [&](const std::string& name, const std::string& datetime) {
    return WriteUndoFile(name, UndoJson(R"("datetime": ")" + datetime +
                                        R"(", "files": [{"oldfilename": "/a", "newfilename": "/b"}])"));
  };
  const std::string newest = saved("1000.json", "2024-05-15 11:00:00");
  const std::string corrupt = WriteUndoFile("200.json", "{\"datetime\": \"2024-05-15");
  const std::string days29 = saved("100.json", "2024-04-16 12:00:00");
  const std::string array = WriteUndoFile("30.json", "[]");
  const std::string days30AndASecond = saved("20.json", "2024-04-15 11:59:59");
  const std::string days30 = saved("10.json", "2024-04-15 12:00:00");
  const std::string undated = WriteUndoFile("9.json", UndoJson(""));
  const std::string oldNameRecentDate = saved("8.json", "2024-04-20 08:00:00");
  const std::string other = WriteUndoFile("notes.txt", "{}");
  // Files that record nothing: left empty by a program killed at their creation, or complete without entries
  // (both removed), or a journal without entries, which may belong to a batch still running (kept).
  const std::string empty = WriteUndoFile("7.json", "");
  const std::string noEntries = WriteUndoFile("6.json", UndoJson(R"("datetime": "2024-05-15 10:00:00", "files": [])"));
  const std::string openJournal =
      WriteUndoFile("5.json", R"({"type": "undo", "datetime": "2024-05-15 10:00:00", "undotype": "files",)"
                              "\n  \"files\": [");

  TUndoJobList jobs;
  jobs.LoadAll(now);
  std::vector<std::string> listed;
  for (const TUndoJob& job : jobs) listed.push_back(job.FileName);
  EXPECT_EQ(listed, (std::vector<std::string>{newest, days29, oldNameRecentDate}));
  ASSERT_EQ(jobs.Count(), 3u);
  EXPECT_EQ(jobs[0].DateTime, EncodeDateTime(2024, 5, 15, 11, 0, 0, 0));

  for (const std::string& kept : {newest, corrupt, days29, array, oldNameRecentDate, other, openJournal})
    EXPECT_TRUE(fs::exists(kept)) << kept;
  for (const std::string& gone : {days30AndASecond, days30, undated, empty, noEntries})
    EXPECT_FALSE(fs::exists(gone)) << gone;

  // A second listing starts afresh.
  jobs.LoadAll(now);
  EXPECT_EQ(jobs.Count(), 3u);
}

// Whatever a batch writes, the reader reads: the undo file of a million renames with paths of 100 bytes (about
// 400 MB, written as a batch writes it) is listed and loaded whole; a batch whose file could pass what the reader
// takes is refused before it starts.
TEST_F(Undo, MillionEntriesAreWrittenListedAndLoaded) {
  constexpr std::size_t kCount = 1'000'000;
  const auto path = [](char kind, std::size_t i) {
    std::string text = fmt::format("/home/user/Pictures/{}/IMG_{:07}.JPG", kind, i);
    text.insert(text.size() - 4, 100 - text.size(), 'x');
    return text;
  };
  ASSERT_EQ(path('a', 0).size(), 100u);
  {
    TUndoList list;
    TUndoJournal journal(list);
    for (std::size_t i = 0; i < kCount; ++i)
      journal.Add(path('a', i), path('b', i), TFileIdentity{2049, 1'000'000 + i, 4096, 1'700'000'000'123'456'789});
    journal.Complete();
    EXPECT_GT(fs::file_size(journal.FileName()), 64u << 20);
  }
  TUndoJobList jobs;
  jobs.LoadAll();
  ASSERT_EQ(jobs.Count(), 1u);
  TUndoList loaded;
  loaded.LoadFromFile(jobs[0].FileName);
  ASSERT_EQ(loaded.GetCount(), kCount);
  for (const std::size_t i : {std::size_t{0}, kCount / 2, kCount - 1}) {
    EXPECT_EQ(loaded.GetItem(i).OldFileName, path('a', i));
    EXPECT_EQ(loaded.GetItem(i).NewFileName, path('b', i));
    EXPECT_EQ(loaded.GetItem(i).Made->Inode, 1'000'000 + i);
  }

  EXPECT_NO_THROW(CheckUndoFileRoom(kCount, 200 * kCount));
  EXPECT_NO_THROW(CheckUndoFileRoom(20 * kCount, 2 * 4096 * kCount));
  EXPECT_THROW(CheckUndoFileRoom(kCount, std::uint64_t{16} << 30), Exception);
  EXPECT_THROW(CheckUndoFileRoom(std::uint64_t{1} << 40, 0), Exception);
  EXPECT_THROW(CheckUndoFileRoom(~std::uint64_t{0}, ~std::uint64_t{0}), Exception);
}

TEST_F(Undo, LoadAllWithoutAFolderListsNothing) {
  TUndoJobList jobs;
  jobs.LoadAll();
  EXPECT_EQ(jobs.Count(), 0u);
}

}  // namespace
}  // namespace qorv
