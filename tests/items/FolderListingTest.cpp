#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/Regex.h"
#include "items/FolderListing.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadFileBytes;
using test::WriteFileBytes;
using Names = std::vector<std::string>;

// The paths of List relative to Root.
Names Relative(const fs::path& root, const Names& list) {
  Names names;
  for (const std::string& path : list) names.push_back(fs::path(path).lexically_relative(root).string());
  return names;
}

Names ListedFiles(const fs::path& root, bool recursive, const Names& masks, const std::string& regex = {},
                  bool invert = false) {
  Names result;
  ListFiles(root.string(), recursive, result, masks, regex, invert);
  return Relative(root, result);
}

TEST(StuffFiles, MasksIgnoreCaseAndSeeNamesWithoutExtensionWithADot) {
  const fs::path dir = NewTempDir();
  for (const char* name : {"photo.jpg", "B.JPG", "noext", "doc.txt", "x.lnk", "y.LNK", "trailing."})
    WriteFileBytes(dir / name, "x");
  struct Case {
    Names masks;
    Names expected;
  } cases[] = {
      {{"*.*"}, {"B.JPG", "doc.txt", "noext", "photo.jpg", "trailing."}},
      {{"*"}, {"B.JPG", "doc.txt", "noext", "photo.jpg", "trailing."}},
      {{"*.jpg"}, {"B.JPG", "photo.jpg"}},
      {{"*."}, {"noext", "trailing."}},
      {{"*.lnk"}, {}},
      {{"*.txt", "*.jpg"}, {"B.JPG", "doc.txt", "photo.jpg"}},  // natural order, not mask order
      {{"[!p]*.jpg"}, {"B.JPG"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.masks));
    EXPECT_EQ(ListedFiles(dir, false, c.masks), c.expected);
  }
}

// a1.txt a2.txt a10.txt link-to-file.txt, sub1/x.txt sub1/deep/w.txt sub2/z.txt sub10/y.txt, hidden entries and a
// link to a folder that loops back to the root.
fs::path MakeTree() {
  const fs::path dir = NewTempDir("tree");
  for (const char* name : {"a2.txt", "a10.txt", "a1.txt", "sub2/z.txt", "sub10/y.txt", "sub1/x.txt",
                           "sub1/deep/w.txt", ".hidden.txt", ".git/config.txt", "sub1/.h/v.txt"})
    WriteFileBytes(dir / name, "x");
  fs::create_directory_symlink(dir, dir / "loop");
  fs::create_symlink(dir / "a1.txt", dir / "link.txt");
  fs::create_symlink(dir / "missing", dir / "dangling");
  return dir;
}

TEST(StuffFiles, TreeListsOwnFilesFirstInNaturalOrderWithoutHiddenOrLinkedFolders) {
  const fs::path dir = MakeTree();
  EXPECT_EQ(ListedFiles(dir, false, {"*.txt"}), (Names{"a1.txt", "a2.txt", "a10.txt", "link.txt"}));
  EXPECT_EQ(ListedFiles(dir, true, {"*.txt"}), (Names{"a1.txt", "a2.txt", "a10.txt", "link.txt", "sub1/x.txt",
                                                      "sub1/deep/w.txt", "sub2/z.txt", "sub10/y.txt"}));
  EXPECT_EQ(ListedFiles(dir, false, {"*"}), (Names{"a1.txt", "a2.txt", "a10.txt", "dangling", "link.txt"}));

  Names folders;
  ListSubFolders(dir.string(), folders, false);
  EXPECT_EQ(Relative(dir, folders), (Names{"loop", "sub1", "sub2", "sub10"}));
  folders.clear();
  ListSubFolders(dir.string(), folders, true);
  EXPECT_EQ(Relative(dir, folders), (Names{"loop", "sub1", "sub1/deep", "sub2", "sub10"}));

  int files = -1, dirs = -1;
  CountFilesAndFolders(dir.string(), files, dirs);
  EXPECT_EQ(files, 5);  // a1 a2 a10 link dangling
  EXPECT_EQ(dirs, 4);   // loop sub1 sub2 sub10

  EXPECT_EQ(GetFirstFile(dir.string()), (dir / "a1.txt").string());
  // The starting folder itself may be a link.
  EXPECT_EQ(GetFirstFile((dir / "loop").string()), (dir / "loop" / "a1.txt").string());
}

// A listing hands on every name of each folder it read, hidden ones, folders and names outside the masks
// included, and the names stand for those folders from then on: a file made afterwards is not seen. A folder
// that was not read is asked on the disk. Its counts are those that counting the folder gives.
TEST(StuffFiles, ListingHandsOnTheNamesOfEachFolderRead) {
  const fs::path dir = MakeTree();
  Names result;
  TFolderNames listed;
  TFolderCountCache counts;
  ListFiles(dir.string(), true, result, {"*.jpg"}, {}, false, &listed, &counts);
  EXPECT_EQ(counts.size(), 5u);  // the start, sub1, sub1/deep, sub2, sub10; the loop is read once
  for (const auto& [folder, count] : counts) {
    int files = -1, dirs = -1;
    CountFilesAndFolders(folder, files, dirs);
    EXPECT_EQ(std::pair(count.Files, count.Dirs), std::pair(files, dirs)) << folder;
  }
  EXPECT_EQ(counts.count(dir.string() + "/sub1/"), 1u);
  WriteFileBytes(dir / "later.txt", "x");
  WriteFileBytes(dir / "sub1/later.txt", "x");
  for (const char* name : {"a1.txt", ".hidden.txt", ".git", "dangling", "loop", "sub1", "sub1/.h", "sub1/deep/w.txt",
                           "sub10/y.txt", ".git/config.txt"})
    EXPECT_TRUE(listed.PathExists((dir / name).string())) << name;
  for (const char* name : {"later.txt", "sub1/later.txt", "A1.TXT", "none.txt"})
    EXPECT_FALSE(listed.PathExists((dir / name).string())) << name;
}

TEST(StuffFiles, UnreadableFoldersListNothing) {
  const fs::path dir = NewTempDir();
  WriteFileBytes(dir / "file.txt", "x");
  for (const std::string& folder : {(dir / "missing").string(), (dir / "file.txt").string(), std::string()}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(ListedFiles(folder, true, {"*"}).empty());
    Names folders;
    ListSubFolders(folder, folders, true);
    EXPECT_TRUE(folders.empty());
    EXPECT_EQ(GetFirstFile(folder), "");
    int files = -1, dirs = -1;
    CountFilesAndFolders(folder, files, dirs);
    EXPECT_EQ(files + dirs, 0);
  }
}

TEST(StuffFiles, NamesThatAreNotUtf8AreListedForTheItemsToRefuse) {
  const fs::path dir = NewTempDir();
  WriteFileBytes(dir / "good.txt", "x");
  WriteFileBytes(dir / "bad\xFF.txt", "x");
  WriteFileBytes(dir / "bad\xFE" / "inner.txt", "x");
  EXPECT_EQ(ListedFiles(dir, true, {"*"}), (Names{"bad\xFF.txt", "good.txt", "bad\xFE/inner.txt"}));
  Names folders;
  ListSubFolders(dir.string(), folders, true);
  EXPECT_EQ(folders, Names{(dir / "bad\xFE").string()});
  int files = 0, dirs = 0;
  CountFilesAndFolders(dir.string(), files, dirs);
  EXPECT_EQ(files, 2);
  EXPECT_EQ(dirs, 1);
}

TEST(StuffFiles, RegexFilterMatchesAnywhereInTheNameAndCanBeInverted) {
  const fs::path dir = NewTempDir();
  for (const char* name : {"IMG_1.jpg", "img_2.jpg", "DSC_3.jpg", "xIMG.jpg", "IMG_4.png"})
    WriteFileBytes(dir / name, "x");
  EXPECT_EQ(ListedFiles(dir, false, {"*.jpg"}, "^IMG"), Names{"IMG_1.jpg"});
  EXPECT_EQ(ListedFiles(dir, false, {"*.jpg"}, "^IMG", true), (Names{"DSC_3.jpg", "img_2.jpg", "xIMG.jpg"}));
  EXPECT_EQ(ListedFiles(dir, false, {"*.jpg"}, "IMG"), (Names{"IMG_1.jpg", "xIMG.jpg"}));

  // A bad filter fails only once a file reaches it.
  EXPECT_THROW(ListedFiles(dir, false, {"*"}, "(IMG"), ERegexError);
  EXPECT_TRUE(ListedFiles(dir, false, {"*.gif"}, "(IMG").empty());
  EXPECT_TRUE(ListedFiles(NewTempDir(), false, {"*"}, "(IMG").empty());
}

TEST(StuffFiles, ReadFileContentNeedsAllRequestedBytes) {
  const fs::path file = NewTempDir() / "f.bin";
  WriteFileBytes(file, "0123456789");
  struct Case {
    int start, count;
    const char* expected;
  } cases[] = {
      {0, 4, "0123"}, {6, 4, "6789"}, {0, 10, "0123456789"}, {7, 4, ""},  {10, 1, ""},
      {100, 1, ""},   {0, 0, ""},     {-1, 2, ""},           {2, -1, ""}, {1, INT_MAX, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << "," << c.count);
    EXPECT_EQ(ReadFileContent(file.string(), c.start, c.count), c.expected);
  }
  EXPECT_EQ(ReadFileContent((file.parent_path() / "missing").string(), 0, 1), "");
  EXPECT_EQ(ReadFileContent(file.parent_path().string(), 0, 1), "");
}

TEST(StuffFiles, ReadersNeverWaitOnAFifo) {
  const fs::path fifo = NewTempDir() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto read = std::make_shared<Names>();
  ASSERT_TRUE(test::ReturnsWithin([fifo, read] {
    *read = {ReadFileContent(fifo.string(), 0, 1), ReadFileLine(fifo.string(), 0)};
  })) << "a read waits for the FIFO's writer";
  EXPECT_EQ(*read, (Names{"", ""}));
}

// What the process has read so far through read() and its kin, in bytes.
long long BytesReadSoFar() {
  const std::string io = ReadFileBytes("/proc/self/io");
  const std::size_t at = io.find("rchar: ");
  return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

// A line without end costs what a name can hold, not the file: a file of 8 GiB without line breaks.
TEST(StuffFiles, ReadFileLineReadsABoundedAmountOfAHugeLine) {
  const fs::path file = NewTempDir() / "huge.txt";
  std::string start = "first\nsecond\n";
  for (std::size_t i = 0; i < kFileLineBytes; i += 2) start += "\xC3\xA9";  // splits at the odd limit
  WriteFileBytes(file, start);
  std::error_code ec;
  fs::resize_file(file, std::uintmax_t{8} << 30, ec);  // zeros, and no line break
  if (ec) GTEST_SKIP() << "this file system takes no sparse file of 8 GiB: " << ec.message();
  if (BytesReadSoFar() < 0) GTEST_SKIP() << "/proc/self/io shows no read count";

  struct TCase {
    int Index;
    std::size_t Size;
  };
  // Line 2 is cut at the limit, less the half character; line 3 lies beyond what is read.
  const TCase cases[] = {{1, 6}, {2, kFileLineBytes - 1}, {3, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Index);
    const auto line = std::make_shared<std::string>();
    const long long before = BytesReadSoFar();
    ASSERT_TRUE(test::ReturnsWithin([file, line, index = c.Index] { *line = ReadFileLine(file.string(), index); }));
    const long long read = BytesReadSoFar() - before;
    EXPECT_EQ(line->size(), c.Size);
    EXPECT_LE(read, static_cast<long long>((c.Index + 2) * kFileLineBytes)) << "read more than the lines asked for";
  }
}

TEST(StuffFiles, ReadFileLineStripsBomAndCarriageReturns) {
  const fs::path dir = NewTempDir();
  const fs::path file = dir / "lines.txt";
  WriteFileBytes(file, "\xEF\xBB\xBF" "first\r\nsecond\n\n\xEF\xBB\xBF" "fourth\r\nlast\r");
  const char* expected[] = {"first", "second", "", "\xEF\xBB\xBF" "fourth", "last", ""};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadFileLine(file.string(), i), expected[i]) << i;
  EXPECT_EQ(ReadFileLine(file.string(), -1), "");
  EXPECT_EQ(ReadFileLine((dir / "missing").string(), 0), "");

  // Lines that cross the reader's chunks of 64 KiB: line 21 runs from byte 63021 to 66021.
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::string(3000, static_cast<char>('a' + i % 26)) + (i == 21 ? "\r\n" : "\n");
  WriteFileBytes(file, text + "c");
  EXPECT_EQ(ReadFileLine(file.string(), 21), std::string(3000, 'v'));
  EXPECT_EQ(ReadFileLine(file.string(), 22), std::string(3000, 'w'));
  EXPECT_EQ(ReadFileLine(file.string(), 30), "c");
}

TEST(StuffFiles, LoadJSONFileWantsAnObject) {
  const fs::path dir = NewTempDir();
  WriteFileBytes(dir / "ok.json", R"({"b":1,"a":2})");
  EXPECT_EQ(LoadJSONFile((dir / "ok.json").string()).dump(), R"({"b":1,"a":2})");
  WriteFileBytes(dir / "array.json", "[1]");
  WriteFileBytes(dir / "bad.json", "{");
  for (const char* name : {"array.json", "bad.json", "missing.json"}) {
    EXPECT_THROW(LoadJSONFile((dir / name).string()), Exception) << name;
  }
}

TEST(StuffFiles, MakeUniqueFileNameCountsBeforeTheExtension) {
  const fs::path dir = NewTempDir();
  const std::string name = (dir / "1700.json").string();
  EXPECT_EQ(MakeUniqueFileName(name), name);
  WriteFileBytes(name, "{}");
  EXPECT_EQ(MakeUniqueFileName(name), (dir / "17002.json").string());
  fs::create_directory(dir / "17002.json");  // anything by that name is taken
  EXPECT_EQ(MakeUniqueFileName(name), (dir / "17003.json").string());
  WriteFileBytes(dir / "noext", "");
  EXPECT_EQ(MakeUniqueFileName((dir / "noext").string()), (dir / "noext2").string());
}

TEST(StuffFiles, NoOperationReplacesAnExistingFile) {
  const fs::path dir = NewTempDir();
  const fs::path source = dir / "a.txt";
  WriteFileBytes(source, "source");
  for (const char* target : {"b.txt", "A.txt"}) {
    SCOPED_TRACE(target);
    WriteFileBytes(dir / target, "target");
    for (TBatchMode mode : {TBatchMode::Rename, TBatchMode::Move, TBatchMode::Copy}) {
      EXPECT_FALSE(DoFileOperation(mode, source.string(), (dir / target).string()));
    }
    EXPECT_EQ(ReadFileBytes(source), "source");
    EXPECT_EQ(ReadFileBytes(dir / target), "target");
  }
}

TEST(StuffFiles, MoveCreatesFoldersAndUndoMovesBack) {
  const fs::path dir = NewTempDir();
  const fs::path source = dir / "from" / "a.txt";
  const fs::path target = dir / "new" / "deeper" / "b.txt";
  WriteFileBytes(source, "content");
  ASSERT_TRUE(DoFileOperation(TBatchMode::Move, source.string(), target.string()));
  EXPECT_EQ(ReadFileBytes(target), "content");
  EXPECT_FALSE(fs::exists(source));

  fs::remove(dir / "from");  // undo recreates the old folder
  ASSERT_TRUE(UndoFileOperation(TBatchMode::Move, target.string(), source.string()));
  EXPECT_EQ(ReadFileBytes(source), "content");
  EXPECT_FALSE(fs::exists(target));

  // A folder moves as a whole.
  ASSERT_TRUE(DoFileOperation(TBatchMode::Rename, (dir / "from").string(), (dir / "to").string()));
  EXPECT_EQ(ReadFileBytes(dir / "to" / "a.txt"), "content");
}

TEST(StuffFiles, CopyKeepsModifiedTimeAndUndoDeletesItOnlyWhileTheSourceExists) {
  const fs::path dir = NewTempDir();
  const fs::path source = dir / "a.txt";
  const fs::path copy = dir / "copies" / "a.txt";
  WriteFileBytes(source, "content");
  const auto time = fs::file_time_type::clock::now() - std::chrono::hours(1000);
  fs::last_write_time(source, time);

  ASSERT_TRUE(DoFileOperation(TBatchMode::Copy, source.string(), copy.string()));
  EXPECT_EQ(ReadFileBytes(copy), "content");
  EXPECT_EQ(fs::last_write_time(copy), time);
  EXPECT_TRUE(UndoFileOperation(TBatchMode::Copy, copy.string(), source.string()));
  EXPECT_FALSE(fs::exists(copy));

  ASSERT_TRUE(DoFileOperation(TBatchMode::Copy, source.string(), copy.string()));
  fs::remove(source);
  EXPECT_FALSE(UndoFileOperation(TBatchMode::Copy, copy.string(), source.string()));
  EXPECT_EQ(ReadFileBytes(copy), "content");
}

TEST(StuffFiles, UnknownBatchModeRaisesBeforeTouchingAnything) {
  const fs::path dir = NewTempDir();
  const auto mode = static_cast<TBatchMode>(7);
  const std::string target = (dir / "new" / "b.txt").string();
  try {
    DoFileOperation(mode, (dir / "a.txt").string(), target);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown batch mode (7)");
  }
  EXPECT_THROW(UndoFileOperation(mode, target, (dir / "a.txt").string()), Exception);
  EXPECT_FALSE(fs::exists(dir / "new"));
}

}  // namespace
}  // namespace qorv
