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
#include "items/Stuff_Files.h"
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
// What LoadJsonFile reads at most.
constexpr std::size_t kMaxUndoFileBytes = 64u << 20;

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
                     const std::optional<TFileIdentity>& made, bool first) {
  text += first ? "\n    {\n      \"oldfilename\": " : ",\n    {\n      \"oldfilename\": ";
  AppendJsonString(text, oldFileName);
  text += ",\n      \"newfilename\": ";
  AppendJsonString(text, newFileName);
  if (made) {
    fmt::format_to(std::back_inserter(text),
                   ",\n      \"device\": {},\n      \"inode\": {},\n      \"size\": {},\n      \"modified\": {}",
                   made->Device, made->Inode, made->Size, made->Modified);
  }
  text += kEntryClose;
}

// The identity an entry records; none when any of its keys is missing or not an integer (a file of an earlier
// version, or one edited by hand).
std::optional<TFileIdentity> EntryIdentity(const TJson& entry) {
  const auto number = [&](const char* key) -> const TJson* {
    const auto it = entry.find(key);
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
      const std::string closed = CloseJournal(ReadWholeFile(fileName, kMaxUndoFileBytes));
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

// An undo file as the programs write it, complete, read without a JSON document in between: for a batch of
// 100 000 entries the document costs more than the parse. The fields are what the document's getters would give.
struct TPlainUndoFile {
  std::string UndoType;
  std::string BatchMode = "Rename";
  std::string DateTime;
  std::size_t Count = 0;  // the entries of "files"
  std::vector<TUndoItem> Items;
  std::string Error;  // why the first entry without both names cannot be an item
};

// Gives up on anything else (a value of another type or shape where the programs write a string, a number or an
// entry, bad syntax), which the general reader then settles.
class TPlainUndoReader final : public nlohmann::json_sax<TJson> {
 public:
  explicit TPlainUndoReader(bool withItems) : withItems_(withItems) {}

  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t value) override { return Integer(static_cast<std::uint64_t>(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Integer(value); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return false; }
  bool string(string_t& value) override {
    if (depth_ == kInEntry) {
      // Copied, not moved: the parser's buffer keeps its room for the next text.
      if (key_ == kOld || key_ == kNew) (key_ == kOld ? old_ : new_) = value;
      if (key_ >= kDevice) identity_[key_ - kDevice].reset();
      return true;
    }
    if (depth_ != kInFile || key_ == kFiles) return false;
    if (key_ == kUndoType) File.UndoType = std::move(value);
    if (key_ == kBatchMode) File.BatchMode = std::move(value);
    if (key_ == kDateTime) File.DateTime = std::move(value);
    return true;
  }
  bool key(string_t& name) override {
    static constexpr std::string_view kFileKeys[] = {"undotype", "batchmode", "datetime", "files"};
    static constexpr std::string_view kEntryKeys[] = {"oldfilename", "newfilename", "device", "inode", "size",
                                                      "modified"};
    const auto find = [&](const auto& keys, int first) {
      const auto it = std::ranges::find(keys, name);
      return it == std::end(keys) ? kOther : first + static_cast<int>(it - std::begin(keys));
    };
    key_ = depth_ == kInEntry ? find(kEntryKeys, kOld) : find(kFileKeys, kUndoType);
    return true;
  }
  bool start_object(std::size_t) override {
    if (depth_ == kInFiles) {
      old_.clear();
      new_.clear();
      identity_ = {};
    } else if (depth_ != kOutside) {
      return false;
    }
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    if (depth_ == kInFiles) AddEntry();
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ != kInFile || key_ != kFiles) return false;
    // The last "files" counts, as in a document.
    File.Count = 0;
    File.Items.clear();
    File.Error.clear();
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  TPlainUndoFile File;

 private:
  enum : int { kOutside, kInFile, kInFiles, kInEntry };
  enum : int { kOther = -1, kUndoType, kBatchMode, kDateTime, kFiles, kOld = 0, kNew, kDevice, kInode, kSize, kModified };

  bool Scalar() {
    if (depth_ == kInEntry) {
      if (key_ == kOld || key_ == kNew) (key_ == kOld ? old_ : new_).clear();
      if (key_ >= kDevice) identity_[key_ - kDevice].reset();
      return true;
    }
    return depth_ == kInFile && key_ == kOther;
  }
  bool Integer(std::uint64_t value) {
    if (depth_ == kInEntry && key_ >= kDevice) {
      identity_[key_ - kDevice] = value;
      return true;
    }
    return Scalar();
  }
  void AddEntry() {
    ++File.Count;
    if (!withItems_ || !File.Error.empty()) return;
    std::optional<TFileIdentity> made;
    if (std::ranges::all_of(identity_, [](const auto& value) { return value.has_value(); }))
      made = TFileIdentity{*identity_[0], *identity_[1], static_cast<std::int64_t>(*identity_[2]),
                           static_cast<std::int64_t>(*identity_[3])};
    try {
      File.Items.emplace_back(std::move(old_), std::move(new_), made);
    } catch (const Exception& e) {
      File.Error = e.what();
    }
  }

  bool withItems_;
  int depth_ = kOutside;
  int key_ = kOther;
  std::string old_, new_;
  std::array<std::optional<std::uint64_t>, 4> identity_;  // device, inode, size, modified as written
};

// Nullopt when the general reader must read the file (or raise its error).
std::optional<TPlainUndoFile> ReadPlainUndoFile(const std::string& fileName, bool withItems) {
  std::string text;
  try {
    text = ReadWholeFile(fileName, kMaxUndoFileBytes);
  } catch (const Exception&) {
    return std::nullopt;
  }
  std::string_view view = text;
  view.remove_prefix(Utf8BomLength(view));
  TPlainUndoReader reader(withItems);
  if (!TJson::sax_parse(view.begin(), view.end(), &reader)) return std::nullopt;
  return std::move(reader.File);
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
  if (const std::optional<TPlainUndoFile> plain = ReadPlainUndoFile(fileName, false))
    return {UndoDateTime(plain->DateTime), plain->Count, true};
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

TUndoItem::TUndoItem(std::string oldFileName, std::string newFileName, std::optional<TFileIdentity> made)
    : NewFileName(std::move(newFileName)), OldFileName(std::move(oldFileName)), Made(made) {
  if (OldFileName.empty()) throw Exception("Old filename cannot be blank");
  if (NewFileName.empty()) throw Exception("New filename cannot be blank");
}

void TUndoList::Add(const std::string& oldFileName, const std::string& newFileName,
                    std::optional<TFileIdentity> made) {
  items_.emplace_back(oldFileName, newFileName, made);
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
    AppendUndoEntry(text, items_[i].OldFileName, items_[i].NewFileName, items_[i].Made, i == 0);
  text += items_.empty() ? kNoFilesClose : kFilesClose;
  WriteFileAtomic(fileName, text);
  FileName = fileName;
  FileState = IdentityAt(fileName);
}

void TUndoList::LoadFromFile(const std::string& fileName) {
  Clear();
  // Taken before the read: a file that grows meanwhile is no longer what was read.
  const std::optional<TFileIdentity> state = IdentityAt(fileName);
  if (std::optional<TPlainUndoFile> plain = ReadPlainUndoFile(fileName, true)) {
    const TUndoType undoType = kUndoTypeTable.Value(plain->UndoType);
    const TBatchMode batchMode = StrToBatchMode(plain->BatchMode);
    if (!plain->Error.empty()) throw Exception(plain->Error);
    FileName = fileName;
    FileState = state;
    UndoType = undoType;
    BatchMode = batchMode;
    items_ = std::move(plain->Items);
    return;
  }
  const auto [json, complete] = LoadUndoJson(fileName);
  const TUndoType undoType = kUndoTypeTable.Value(MemberText(json, "undotype", ""));
  const TBatchMode batchMode = StrToBatchMode(MemberText(json, "batchmode", "Rename"));
  std::vector<TUndoItem> items;
  if (const auto files = json.find("files"); files != json.end()) {
    if (!files->is_array()) throw Exception(fmt::format("Invalid JSON in {}: \"files\" is not an array", fileName));
    items.reserve(files->size());
    for (const TJson& entry : *files)
      items.emplace_back(GetStr(entry, "oldfilename", ""), GetStr(entry, "newfilename", ""), EntryIdentity(entry));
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

void TUndoJournal::Add(const std::string& oldFileName, const std::string& newFileName, const TFileIdentity& made) {
  {
    const std::scoped_lock lock(mutex_);
    if (!syncError_.empty()) throw Exception(syncError_);
  }
  TUndoItem item(oldFileName, newFileName, made);
  entry_.clear();
  AppendUndoEntry(entry_, oldFileName, newFileName, made, written_ == 0);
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
