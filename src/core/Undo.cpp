#include "core/Undo.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "core/Errors.h"
#include "core/Json.h"
#include "core/Stuff_AppFiles.h"
#include "core/Stuff_Dates.h"
#include "core/Stuff_Files.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

constexpr int kUndoKeepDays = 30;

// A member that is missing reads as Fallback; one of another JSON type as its JSON text, so that the error
// message shows what the file holds.
std::string MemberText(const TJson& obj, const char* key, const char* fallback) {
  const auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

constexpr const char* kUndoTypeTexts[] = {"files", "folders"};
// The misspelling is the message users and translations already know; keep it.
const TEnumTableOf<TUndoType> kUndoTypeTable{{.Texts = kUndoTypeTexts,
                                              .UnknownValue = "Unknown undotype",
                                              .UnknownText = "Unkown undotype: {}",
                                              .IgnoreCase = false}};

}  // namespace

TUndoItem::TUndoItem(std::string oldFileName, std::string newFileName)
    : NewFileName(std::move(newFileName)), OldFileName(std::move(oldFileName)) {
  if (OldFileName.empty()) throw Exception("Old filename cannot be blank");
  if (NewFileName.empty()) throw Exception("New filename cannot be blank");
}

void TUndoList::Add(const std::string& oldFileName, const std::string& newFileName) {
  items_.emplace_back(oldFileName, newFileName);
}

void TUndoList::Delete(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TUndoList::Clear() {
  FileName.clear();
  items_.clear();
}

void TUndoList::SaveToFile(const std::string& fileName) {
  // Built in place: an undo list can hold hundreds of thousands of entries.
  TJson files = TJson::array();
  auto& entries = files.get_ref<TJson::array_t&>();
  entries.reserve(items_.size());
  for (const TUndoItem& item : items_) {
    auto& members = entries.emplace_back(TJson::object()).get_ref<TJson::object_t&>();
    members.reserve(2);
    members.emplace_back("oldfilename", item.OldFileName);
    members.emplace_back("newfilename", item.NewFileName);
  }
  const TJson json = {
      {"type", "undo"},
      {"datetime", FormatDateTimeISO(Now())},
      {"program", ProgramTitle},
      {"version", ProgramVersion},
      {"undotype", UndoTypeToStr(UndoType)},
      {"batchmode", BatchModeToStr(BatchMode)},
      {"files", std::move(files)},
  };
  SaveJsonFile(fileName, json);
  FileName = fileName;
}

void TUndoList::LoadFromFile(const std::string& fileName) {
  Clear();
  const TJson json = LoadJSONFile(fileName);
  const TUndoType undoType = kUndoTypeTable.Value(MemberText(json, "undotype", ""));
  const TBatchMode batchMode = StrToBatchMode(MemberText(json, "batchmode", "Rename"));
  std::vector<TUndoItem> items;
  if (const auto files = json.find("files"); files != json.end()) {
    if (!files->is_array()) throw Exception(fmt::format("Invalid JSON in {}: \"files\" is not an array", fileName));
    items.reserve(files->size());
    for (const TJson& entry : *files)
      items.emplace_back(GetStr(entry, "oldfilename", ""), GetStr(entry, "newfilename", ""));
  }
  FileName = fileName;
  UndoType = undoType;
  BatchMode = batchMode;
  items_ = std::move(items);
}

std::string UndoTypeToStr(TUndoType value) { return kUndoTypeTable.Text(value); }

TDateTime ReadUndoFileDateTime(const std::string& fileName) {
  const TJson json = LoadJSONFile(fileName);
  try {
    return ParseDateTimeISO(GetStr(json, "datetime", ""));
  } catch (const EConvertError&) {
    return 0;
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

void TUndoJobList::LoadAll(TDateTime now) {
  Clear();
  const TDateTime limit = IncDay(now, -kUndoKeepDays);
  std::vector<std::string> files;
  ListFilesByMask(GetAppFilePath(TAppFileKind::UndoListsFolder), false, files, "*.json");
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    TDateTime saved;
    try {
      saved = ReadUndoFileDateTime(*it);
    } catch (const Exception&) {
      // Unreadable or damaged: not listed, but kept, since it may still be the only record of a batch.
      continue;
    }
    if (saved > limit)
      jobs_.push_back(TUndoJob{*it, saved});
    else
      DeletePath(*it);
  }
}

}  // namespace qorv
