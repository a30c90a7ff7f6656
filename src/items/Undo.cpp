#include "items/Undo.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "base/Errors.h"
#include "base/ResourceStrings.h"
#include "base/Utf8.h"
#include "items/Json.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Stuff_Dates.h"
#include "items/FolderListing.h"
#include "items/FileReads.h"
#include "items/ItemFileOperation.h"
#include "items/UndoFileReader.h"
#include "platform/FileOps.h"
#include "platform/KeptFolder.h"
#include "platform/SystemError.h"

namespace qorv {

namespace {

const TResourceString rsUndoFileInUse("undo.undofileinuse",
                                      "This undo list is still in use: its batch is still running, or another window "
                                      "is reverting it. Try again once it has ended.");
const TResourceString rsUndoFileChanged("undo.undofilechanged",
                                        "This undo list has changed since it was shown, or is gone. Choose it again "
                                        "to see it as it is now.");

constexpr int kUndoKeepDays = 30;
// How long written operations of a running batch may wait for the disk.
constexpr std::chrono::milliseconds kJournalSyncInterval{20};
// What the undo file of a batch may take, far above what the memory of a batch's items lets it write (a million
// renames of paths of 100 bytes write 400 MB); the runner refuses a batch that could pass it (CheckUndoFileRoom).
constexpr std::uint64_t kMaxUndoFileBytes = 64ull << 30;
// What an undo file in another form than the programs write is read at most, as a whole document.
constexpr std::size_t kMaxDocumentBytes = 64u << 20;
// What an entry takes besides its two paths: keys, layout and eight numbers of at most 20 digits.
constexpr std::uint64_t kMaxEntryOverhead = 512;
// What a byte of a path takes at most in the file: a control character written as "\u00XX".
constexpr std::uint64_t kMaxPathByteGrowth = 6;

// A member that is missing reads as Fallback; one of another JSON type as its JSON text, so that the error
// message shows what the file holds.
std::string MemberText(const TJson& obj, const char* key, const char* fallback) {
  const auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// A journal is the undo file's text cut after its last whole entry, so the lines of an entry are those of the
// complete file: the entry's own object indented by two levels.
constexpr std::string_view kFilesOpen = "\n  \"files\": [";
constexpr std::string_view kEntryClose = "\n    }";
constexpr std::string_view kFilesClose = "\n  ]\n}";
constexpr std::string_view kNoFilesClose = "]\n}";

// The undo file's text up to where its first entry goes: the header keys in file order, then kFilesOpen.
std::string UndoHeaderText(const TUndoList& list) {
  const TJson header = {
      {"type", "undo"},
      {"datetime", FormatDateTimeISO(Now())},
      {"program", ProgramTitle},
      {"version", ProgramVersion},
      {"undotype", UndoTypeToStr(list.UndoType)},
      {"batchmode", BatchModeToStr(list.BatchMode)},
      {"files", TJson::array()},
  };
  std::string text = DumpJson(header);
  text.resize(text.size() - kNoFilesClose.size());
  return text;
}

// Strings are written straight into the text: a TJson per entry cost a tenth of a large batch's time.
void AppendUndoEntry(std::string& text, const std::string& oldFileName, const std::string& newFileName,
                     const std::optional<TFileIdentity>& made, const std::optional<TFileIdentity>& source,
                     bool first) {
  text += first ? "\n    {\n      \"oldfilename\": " : ",\n    {\n      \"oldfilename\": ";
  AppendJsonString(text, oldFileName);
  text += ",\n      \"newfilename\": ";
  AppendJsonString(text, newFileName);
  const auto identity = [&](const std::optional<TFileIdentity>& id, std::string_view prefix) {
    if (!id) return;
    fmt::format_to(std::back_inserter(text),
                   ",\n      \"{0}device\": {1},\n      \"{0}inode\": {2},\n      \"{0}size\": {3},\n      "
                   "\"{0}modified\": {4}",
                   prefix, id->Device, id->Inode, id->Size, id->Modified);
  };
  identity(made, "");
  identity(source, "source");
  text += kEntryClose;
}

// An identity an entry records, under its keys with Prefix; none when any of them is missing or not an integer (a
// file of an earlier version, or one edited by hand).
std::optional<TFileIdentity> EntryIdentity(const TJson& entry, const std::string& prefix) {
  const auto number = [&](const char* key) -> const TJson* {
    const auto it = entry.find(prefix + key);
    return it != entry.end() && it->is_number_integer() ? &*it : nullptr;
  };
  const TJson* device = number("device");
  const TJson* inode = number("inode");
  const TJson* size = number("size");
  const TJson* modified = number("modified");
  if (!device || !inode || !size || !modified) return std::nullopt;
  return TFileIdentity{device->get<std::uint64_t>(), inode->get<std::uint64_t>(), size->get<std::int64_t>(),
                       modified->get<std::int64_t>()};
}

// Whether the operation of the entry is done: what it made is at its new path. An entry of an earlier version
// was written after its operation.
bool IsEntryDone(const TUndoItem& item, TBatchMode mode) {
  if (!item.Made) return true;
  TKeptFolder folders;
  const std::optional<TFileIdentity> found = IdentityAt(item.NewFileName, &folders);
  return found && (mode == TBatchMode::Copy ? *found == *item.Made : found->SameInode(*item.Made));
}

// The text of an undo file that its batch left incomplete, closed after its last whole entry; empty when Text is
// not such a file.
std::string CloseJournal(std::string_view text) {
  const std::size_t files = text.find(kFilesOpen);
  if (files == std::string_view::npos) return {};
  const std::size_t last = text.rfind(kEntryClose);
  const bool entries = last != std::string_view::npos && last > files;
  std::string closed(text.substr(0, entries ? last + kEntryClose.size() : files + kFilesOpen.size()));
  closed += entries ? kFilesClose : kNoFilesClose;
  return closed;
}

struct TUndoJson {
  TJson Json;
  bool Complete = true;  // false: a journal that its batch did not close (it may still be running)
};

// An undo file, complete or left incomplete by its batch; the parser's error when it is neither.
TUndoJson LoadUndoJson(const std::string& fileName) {
  try {
    return {LoadJSONFile(fileName), true};
  } catch (const Exception&) {
    try {
      const std::string closed = CloseJournal(ReadWholeFile(fileName, kMaxDocumentBytes));
      if (!closed.empty()) return {ParseJson(closed, fileName), false};
    } catch (const Exception&) {
    }
    throw;
  }
}

std::size_t EntryCount(const TJson& json) {
  const auto files = json.find("files");
  return files != json.end() && files->is_array() ? files->size() : 0;
}

TDateTime UndoDateTime(const std::string& text) {
  try {
    return ParseDateTimeISO(text);
  } catch (const EConvertError&) {
    return 0;
  }
}

// What the job list needs of an undo file; raises as LoadUndoJson.
struct TUndoSummary {
  TDateTime DateTime = 0;
  std::size_t Count = 0;
  bool Complete = true;
};

TUndoSummary ReadUndoSummary(const std::string& fileName) {
  if (const std::optional<TUndoFileContent> plain =
          ReadUndoFileContent(fileName, TUndoFileRead::FirstEntry, kMaxUndoFileBytes))
    return {UndoDateTime(plain->DateTime), plain->Count, plain->Complete};
  const TUndoJson undo = LoadUndoJson(fileName);
  return {UndoDateTime(GetStr(undo.Json, "datetime", "")), EntryCount(undo.Json), undo.Complete};
}

constexpr const char* kUndoTypeTexts[] = {"files", "folders"};
// The misspelling is the message users and translations already know; keep it.
const TEnumTableOf<TUndoType> kUndoTypeTable{{.Texts = kUndoTypeTexts,
                                              .UnknownValue = "Unknown undotype",
                                              .UnknownText = "Unkown undotype: {}",
                                              .IgnoreCase = false}};

}  // namespace

TUndoItem::TUndoItem(std::string oldFileName, std::string newFileName, std::optional<TFileIdentity> made,
                     std::optional<TFileIdentity> source)
    : NewFileName(std::move(newFileName)), OldFileName(std::move(oldFileName)), Made(made), Source(source) {
  if (OldFileName.empty()) throw Exception("Old filename cannot be blank");
  if (NewFileName.empty()) throw Exception("New filename cannot be blank");
}

void TUndoList::Add(const std::string& oldFileName, const std::string& newFileName,
                    std::optional<TFileIdentity> made, std::optional<TFileIdentity> source) {
  items_.emplace_back(oldFileName, newFileName, made, source);
}

void TUndoList::Delete(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TUndoList::Clear() {
  FileName.clear();
  FileState.reset();
  items_.clear();
}

void TUndoList::SaveToFile(const std::string& fileName) {
  std::string text = UndoHeaderText(*this);
  for (std::size_t i = 0; i < items_.size(); ++i)
    AppendUndoEntry(text, items_[i].OldFileName, items_[i].NewFileName, items_[i].Made, items_[i].Source, i == 0);
  text += items_.empty() ? kNoFilesClose : kFilesClose;
  WriteFileAtomic(fileName, text);
  FileName = fileName;
  FileState = IdentityAt(fileName);
}

void TUndoList::LoadFromFile(const std::string& fileName) {
  Clear();
  // Taken before the read: a file that grows meanwhile is no longer what was read.
  const std::optional<TFileIdentity> state = IdentityAt(fileName);
  TUndoType undoType{};
  TBatchMode batchMode{};
  std::vector<TUndoItem> items;
  bool complete = true;
  if (std::optional<TUndoFileContent> plain = ReadUndoFileContent(fileName, TUndoFileRead::Items, kMaxUndoFileBytes)) {
    undoType = kUndoTypeTable.Value(plain->UndoType);
    batchMode = StrToBatchMode(plain->BatchMode);
    if (!plain->Error.empty()) throw Exception(plain->Error);
    items = std::move(plain->Items);
    complete = plain->Complete;
  } else {
    TUndoJson undo = LoadUndoJson(fileName);
    const TJson& json = undo.Json;
    complete = undo.Complete;
    undoType = kUndoTypeTable.Value(MemberText(json, "undotype", ""));
    batchMode = StrToBatchMode(MemberText(json, "batchmode", "Rename"));
    if (const auto files = json.find("files"); files != json.end()) {
      if (!files->is_array()) throw Exception(fmt::format("Invalid JSON in {}: \"files\" is not an array", fileName));
      items.reserve(files->size());
      for (const TJson& entry : *files)
        items.emplace_back(GetStr(entry, "oldfilename", ""), GetStr(entry, "newfilename", ""),
                           EntryIdentity(entry, ""), EntryIdentity(entry, "source"));
    }
  }
  // Each entry is recorded before its operation: the last one of an unclosed file may not have happened.
  if (!complete && !items.empty() && !IsEntryDone(items.back(), batchMode)) items.pop_back();
  FileName = fileName;
  FileState = state;
  UndoType = undoType;
  BatchMode = batchMode;
  items_ = std::move(items);
}

std::string UndoTypeToStr(TUndoType value) { return kUndoTypeTable.Text(value); }

TDateTime ReadUndoFileDateTime(const std::string& fileName) { return ReadUndoSummary(fileName).DateTime; }

void CheckUndoFileRoom(std::uint64_t operations, std::uint64_t pathBytes) {
  // Each bound stays far below 2^64 before it is compared: a batch holds its paths in memory.
  if (operations > kMaxUndoFileBytes / kMaxEntryOverhead || pathBytes > kMaxUndoFileBytes / kMaxPathByteGrowth ||
      operations * kMaxEntryOverhead + pathBytes * kMaxPathByteGrowth > kMaxUndoFileBytes) {
    throw Exception(fmt::format("The batch is too large for its undo list: {} operations on paths of {} bytes in all "
                                "could write more than {} bytes",
                                operations, pathBytes, kMaxUndoFileBytes));
  }
}

std::string MakeUndoFileName(TDateTime localNow) {
  // Through whole milliseconds, so that a value a hair below a full second still names that second.
  const long long msec = std::llround(DateTimeToUnix(localNow) * 1000.0);
  const long long seconds = msec / 1000 - (msec % 1000 < 0 ? 1 : 0);
  const std::string folder = GetAppFilePath(TAppFileKind::UndoListsFolder);
  if (const TFileOpResult made = ForceDirectories(folder); !made) throw Exception(made.Message);
  return MakeUniqueFileName(fmt::format("{}{}.json", folder, seconds));
}

TUndoJournal::TUndoJournal(TUndoList& list, TDateTime localNow) : list_(list), localNow_(localNow) {
  const std::string fileName = MakeUndoFileName(localNow);
  if (const int error = file_.CreateUnnamed(fileName)) {
    throw Exception(fmt::format("Cannot create the undo list \"{}\": {}", fileName, SystemErrorText(error)));
  }
  file_.Append(UndoHeaderText(list));
  syncer_ = std::jthread([this](std::stop_token stop) { SyncLoop(stop); });
}

// A disk flush per operation would cost milliseconds each, where a rename takes microseconds. Where data goes to
// the disk before the metadata that follows it (ext4's default), a rename on the disk has its entry there too, but
// for the one in flight; the flush every few milliseconds bounds what other file systems can lose to a power cut.
void TUndoJournal::SyncLoop(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, stop, kJournalSyncInterval, [&] { return stop.stop_requested(); })) {
    if (!unsynced_ || !syncError_.empty()) continue;
    unsynced_ = false;
    lock.unlock();
    std::string error;
    try {
      file_.Sync();
    } catch (const Exception& e) {
      error = e.what();
    }
    lock.lock();
    syncError_ = std::move(error);
  }
}

void TUndoJournal::Add(const std::string& oldFileName, const std::string& newFileName, const TFileIdentity& made,
                       const std::optional<TFileIdentity>& source) {
  {
    const std::scoped_lock lock(mutex_);
    if (!syncError_.empty()) throw Exception(syncError_);
  }
  TUndoItem item(oldFileName, newFileName, made, list_.BatchMode == TBatchMode::Copy ? source : std::nullopt);
  entry_.clear();
  AppendUndoEntry(entry_, oldFileName, newFileName, item.Made, item.Source, written_ == 0);
  const long long start = file_.Size();
  file_.Append(entry_);
  if (!file_.Named()) {
    // Another batch may take the free name first; the next one is then free.
    for (int attempt = 0;; ++attempt) {
      const std::string fileName = MakeUndoFileName(localNow_);
      const int error = file_.Name(fileName);
      if (error == 0) {
        list_.FileName = fileName;
        break;
      }
      if (error != EEXIST || attempt == 100) {
        file_.CutBack(start);
        throw Exception(fmt::format("Cannot create the undo list \"{}\": {}", fileName, SystemErrorText(error)));
      }
    }
  }
  list_.Add(std::move(item));
  lastStart_ = start;
  ++written_;
  const std::scoped_lock lock(mutex_);
  unsynced_ = true;
}

void TUndoJournal::Retract() {
  if (lastStart_ < 0) return;
  list_.Delete(list_.GetCount() - 1);
  file_.CutBack(std::exchange(lastStart_, -1));
  --written_;
  const std::scoped_lock lock(mutex_);
  unsynced_ = true;
}

void TUndoJournal::Complete() {
  syncer_.request_stop();
  if (syncer_.joinable()) syncer_.join();
  if (!file_.Named()) {
    file_.Close();  // it never got a name: nothing was done
    return;
  }
  if (list_.GetCount() == 0) {
    // Every operation recorded was taken back: the file would hold nothing to undo.
    file_.Close();
    const TFileOpResult removed = DeletePath(list_.FileName);
    list_.FileName.clear();
    if (!removed) throw Exception(removed.Message);
    return;
  }
  // A file that took every operation lacks only its close; any other is written anew from the list.
  if (written_ == list_.GetCount() && syncError_.empty()) {
    try {
      file_.Append(kFilesClose);
      file_.Sync();
      file_.Close();
      return;
    } catch (const Exception&) {
    }
  }
  list_.SaveToFile(list_.FileName);
  file_.Close();
}

void HoldUndoFile(TFileLock& lock, const std::string& fileName, const std::optional<TFileIdentity>& shown) {
  if (lock.TryLock(fileName) == EWOULDBLOCK) throw Exception(ResStr(rsUndoFileInUse));
  // Another window reverted from it, or a batch still ran when it was read: what was shown is no longer so.
  if (shown && IdentityAt(fileName) != shown) throw EUndoFileChanged(ResStr(rsUndoFileChanged));
}

bool DeleteUndoFile(const std::string& fileName) {
  TFileLock held;
  HoldUndoFile(held, fileName);
  return static_cast<bool>(DeletePath(fileName));
}

void TUndoJobList::LoadAll(TDateTime now) {
  Clear();
  const TDateTime limit = IncDay(now, -kUndoKeepDays);
  std::vector<std::string> files;
  std::error_code ec;
  ListFilesByMask(GetAppFilePath(TAppFileKind::UndoListsFolder), false, files, "*.json");
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    TUndoSummary undo;
    try {
      undo = ReadUndoSummary(*it);
    } catch (const Exception&) {
      // A program killed at its creation by an earlier version left it empty; it records nothing.
      if (PathExists(*it) && std::filesystem::file_size(*it, ec) == 0 && !ec) DeletePath(*it);
      // Unreadable or damaged: not listed, but kept, since it may still be the only record of a batch.
      continue;
    }
    if (undo.DateTime <= limit || (undo.Complete && undo.Count == 0))
      DeletePath(*it);
    else if (undo.Count > 0)
      jobs_.push_back(TUndoJob{*it, undo.DateTime});
  }
}

}  // namespace qorv
