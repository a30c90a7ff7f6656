#include "engine/BatchRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <optional>
#include <set>
#include <utility>

#include "items/BatchList.h"
#include "base/Errors.h"
#include "items/ExifToolUtil.h"
#include "base/StatusCodes.h"
#include "platform/Stuff_AppFiles.h"
#include "items/FolderListing.h"
#include "items/ItemFileOperation.h"
#include "base/TextTable.h"
#include "items/Undo.h"
#include "base/Utf8.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/BatchRunContext.h"
#include "engine/GPSCacher.h"
#include "engine/NameCollisionRule.h"
#include "engine/TagParser.h"
#include "platform/FileOps.h"
#include "platform/PlatformUtils.h"

namespace qorv {

struct TBatchRunner::TRunLists {
  explicit TRunLists(TRenInfoSpan all) : Paths(all) {}

  TRenInfoSpan Work;                // what the methods process, in list order: all items when no pair is renamed
  std::vector<TRenInfo*> OwnWork;   // Work when it leaves pair members out
  std::vector<TRenInfoPair> Pairs;  // secondary pair members and their leaders
  // By list position: the place in Work (a member's is its leader's); empty when that is the position itself.
  std::vector<int> TagIndexes;
  // New full path (exact text) to the item that took it first. The table holds the name part; the folder part,
  // which most paths share, is kept once in Folders.
  struct TTaker {
    TRenInfo* Item;
    std::uint32_t Folder;  // position in Folders
  };
  TTextTable<TTaker> Names;
  std::deque<std::string> Folders;  // which keeps its texts in place as it grows
  std::unordered_map<std::string_view, std::uint32_t> FolderIndex;  // views of Folders' texts
  std::uint32_t LastFolder = UINT32_MAX;
  // The checked items with FHasCollision counted by the new full path they want now (the only ones the later
  // duplicate checks look for), and the rule's search for the items that want a path.
  TNewPathIndex Paths;
  std::string Scratch;  // a path being built
  // What is on the disk, from one listing per folder the checks ask about often.
  TFolderNames Disk;
  // Whether Disk is the listing the items were taken from, which holds every source.
  bool SourcesListed = false;

  std::uint32_t FolderOf(std::string_view folder) {
    if (LastFolder != UINT32_MAX && Folders[LastFolder] == folder) return LastFolder;
    const auto found = FolderIndex.find(folder);
    if (found != FolderIndex.end()) return LastFolder = found->second;
    Folders.emplace_back(folder);
    LastFolder = static_cast<std::uint32_t>(Folders.size() - 1);
    FolderIndex.emplace(Folders.back(), LastFolder);
    return LastFolder;
  }
  // Where Names keeps a path: its folder and the hash of both.
  struct TNameKey {
    std::uint32_t Folder;
    std::uint64_t Hash;
  };
  TNameKey KeyOf(std::string_view path) {
    const std::size_t nameStart = path.rfind('/') + 1;  // 0 without a folder part
    const std::uint32_t folder = FolderOf(path.substr(0, nameStart));
    return {folder, std::hash<std::string_view>{}(path.substr(nameStart)) ^ (folder * 0x9E3779B97F4A7C15ull)};
  }
  // Adds Item under Path unless another item holds it; then both are marked.
  void AddName(std::string_view path, TRenInfo& item) { AddName(path, item, KeyOf(path)); }
  void AddName(std::string_view path, TRenInfo& item, TNameKey key) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    TRenInfo* holder = nullptr;
    Names.Find(key.Hash, [&](std::string_view taken, const TTaker& taker) {
      if (taker.Folder == key.Folder && taken == name) holder = taker.Item;
      return holder != nullptr;
    });
    if (!holder) {
      Names.Add(key.Hash, name, {&item, key.Folder});
      return;
    }
    MarkCollision(*holder);
    MarkCollision(item);
  }
  void MarkCollision(TRenInfo& item) {
    item.FHasCollision = true;
    if (item.FMarked) Paths.AddWanting(item.FIndex);
  }
  // Whether a checked item other than Item with FHasCollision wants Item's new full path.
  bool OtherWants(const TRenInfo& item) { return Paths.OtherWants(item.FIndex); }
};

namespace {

// Whether the new name ends with the original extension, letter case ignored.
bool HasOwnExtension(const TRenInfo& item) {
  const std::string_view ext = item.Extension();
  if (!ext.empty() && item.NewName.ends_with(ext)) return true;  // the common case, without lower-casing
  return Utf8Lower(item.NewExt()) == item.LowerCaseExt();
}

// Whether the item keeps its place in the list of targets: it is checked and still OK.
bool WillBeRenamed(const TRenInfo& item) { return item.FMarked && IsStatusOK(item.ErrorCode()); }

// The item back to its original name, folder and times with status 100.
void ResetItem(TRenInfo& item) {
  item.SetErrorCode(kStatusOK);
  // Name and extension are the end of Filename; assigning keeps the storage of the last run.
  item.NewName.assign(item.Filename(), item.Path().size());
  item.NewPath.assign(item.Path());
  item.NewAccessedDate = item.AccessedDate;
  item.NewCreatedDate = item.CreatedDate;
  item.NewModifiedDate = item.ModifiedDate;
  item.FLogText.clear();
}

// The new name as the checks see it: cleaned, or the override.
void SettleNewName(TRenInfo& item) {
  // The system would take a name only up to a NUL, so a name that holds one is refused, in the test run too; the
  // other control characters are dropped.
  const bool nulInFolder = item.NewPath.find('\0') != std::string::npos;
  if (WillBeRenamed(item)) {
    const bool nul = nulInFolder || item.NewName.find('\0') != std::string::npos;
    CleanNewNameInPlace(item.NewName);
    if (nul) item.SetErrorCode(kStatusInvalidChar);
  }
  if (!item.NewNameOverride.empty()) {
    // An override wins over whatever the methods left, an error included.
    item.NewName = CleanNewName(item.NewNameOverride);
    const bool nul = nulInFolder || item.NewNameOverride.find('\0') != std::string::npos;
    item.SetErrorCode(nul ? kStatusInvalidChar : kStatusOKOverride);
  }
}

// Whether an item of All before Item that is still to be renamed, moved or copied has Path as its new full path.
bool EarlierTakes(TNewPathIndex& paths, TRenInfoSpan all, const TRenInfo& item, const std::string& path) {
  const std::set<int>* positions = paths.PositionsOf(path);
  if (!positions) return false;
  for (auto it = positions->begin(); it != positions->end() && *it < item.FIndex; ++it) {
    const TRenInfo& other = *all[static_cast<std::size_t>(*it)];
    if (WillBeRenamed(other) && other.ErrorCode() != kStatusIgnoredDuplicate) return true;
  }
  return false;
}

// What a run leaves behind in every case: no loaders on the items it hooked (Run hooks all of them), no run
// state pointing at the items, no cached folder counts, and the time it took.
class TRunCleanup {
 public:
  TRunCleanup(TBatchList& items, bool hooked, const std::unique_ptr<TBatchRunContext>& context,
              std::int32_t& elapsedMs)
      : items_(items),
        hooked_(hooked),
        context_(context),
        elapsedMs_(elapsedMs),
        start_(TPlatformUtils::GetTickCount64()) {}
  TRunCleanup(const TRunCleanup&) = delete;
  TRunCleanup& operator=(const TRunCleanup&) = delete;
  ~TRunCleanup() {
    if (hooked_) {
      for (TRenInfo* item : items_.Items()) {
        item->FOnLoadGpsLocation = nullptr;
        item->FOnLoadExifTool = nullptr;
      }
    }
    if (context_) context_->BatchRunState() = TBatchRunState();
    items_.ClearFolderCounts();
    elapsedMs_ = static_cast<std::int32_t>(
        std::min<std::uint64_t>(TPlatformUtils::GetTickCount64() - start_, INT32_MAX));
  }

 private:
  TBatchList& items_;
  bool hooked_;
  const std::unique_ptr<TBatchRunContext>& context_;
  std::int32_t& elapsedMs_;
  std::uint64_t start_;
};

}  // namespace

TBatchRunner::TBatchRunner() = default;

TBatchRunner::~TBatchRunner() = default;

void TBatchRunner::Run(bool testMode) {
  if (!Items) throw Exception("No items to process");
  if (!Job.Rule) throw Exception("No name-collision rule");
  TRunCleanup cleanup(*Items, true, context_, ElapsedMs);
  const TRenInfoSpan all = Items->Items();
  TRunLists lists(all);
  OpenRun(lists, all.size());
  TBatchRunContext& context = *context_;
  context.Progress.OnProgress = [this] { DoPassProgress(); };
  running_ = true;
  exifToolFailed_.clear();
  struct TRunning {
    bool& running;
    const TRenInfo* const*& indexedList;
    TNewPathIndex*& rulePaths;
    std::span<const int>& ruleTagIndexes;
    TBatchRunContext*& ruleContext;
    ~TRunning() {
      running = false;
      indexedList = nullptr;
      rulePaths = nullptr;
      ruleTagIndexes = {};
      ruleContext = nullptr;
    }
  } runningGuard{running_, originList_, Job.Rule->Paths, Job.Rule->TagIndexes, Job.Rule->Context};
  TestMode = testMode;
  if (Listed) {
    lists.Disk = std::move(*std::exchange(Listed, nullptr));
    lists.SourcesListed = true;
  }
  lists.Disk.Progress = context.Progress;

  ErrorCount = 0;
  SuccessCount = 0;
  NotDoneCount = 0;
  FirstNotDone = -1;
  UndoFileName.clear();
  UndoCount = 0;
  TUndoList undoList;
  undoList.UndoType = Job.IsFiles ? TUndoType::Files : TUndoType::Folders;
  Job.Rule->Items = all;
  Job.Rule->Paths = &lists.Paths;
  Job.Rule->TagIndexes = lists.TagIndexes;
  Job.Rule->Context = &context;

  if (!Prepare()) return;
  DoBatchStart();
  if (Job.BatchMode != TBatchMode::Rename) {
    TBatchMethodOutputFolder outputFolder;
    outputFolder.OutputFolder = Job.OutputFolder;
    outputFolder.Execute(all, context);
    DoMethodDone();
  }
  for (const auto& method : Job.Methods) {
    method->Execute(lists.Work, context);
    DoMethodDone();
  }
  ApplyPairs(lists, all.size());
  FirstPass(lists);
  bool extensionChanged = false;
  SecondPass(lists, extensionChanged);

  if (!TestMode && ((ErrorCount > 0 && !ConfirmErrors()) || (extensionChanged && !ConfirmExtensionChange()))) {
    return;
  }
  if (TestMode) {
    FinalPass(nullptr);
    DoBatchEnd();
    return;
  }
  undoList.BatchMode = Job.BatchMode;
  std::optional<TUndoJournal> journal;
  try {
    // Refused whole rather than cut off at an undo file that the reader could not take.
    std::uint64_t operations = 0, pathBytes = 0;
    for (const TRenInfo* item : all) {
      if (!item->FMarked || !IsStatusOK(item->ErrorCode())) continue;
      ++operations;
      pathBytes += item->Filename().size() + item->NewPath.size() + 1 + item->NewName.size();
    }
    CheckUndoFileRoom(operations, pathBytes);
    journal.emplace(undoList);
  } catch (const Exception& e) {
    throw Exception(fmt::format("{}. No file was changed.", e.what()));
  }
  // Whatever was done is recorded, also when the pass ends early.
  try {
    FinalPass(&*journal);
  } catch (...) {
    try {
      journal->Complete();
    } catch (const std::exception&) {
      // The first error is the one to report; the file lists what reached it.
    }
    throw;
  }
  std::string incomplete;
  try {
    journal->Complete();
  } catch (const std::exception& e) {
    incomplete = fmt::format("The undo list could not be completed: {}. \"{}\" lists {} of the {} operations done.",
                             e.what(), journal->FileName(), journal->Written(), undoList.GetCount());
  }
  UndoFileName = journal->FileName();
  UndoCount = incomplete.empty() ? undoList.GetCount() : journal->Written();
  DoBatchEnd();
  if (!incomplete.empty()) throw Exception(incomplete);
}

void TBatchRunner::RunNames(int count) {
  if (!Items) throw Exception("No items to process");
  // Installs no loaders, so there are none to take off again.
  TRunCleanup cleanup(*Items, false, context_, ElapsedMs);
  const TRenInfoSpan all = Items->Items();
  const TRenInfoSpan shown = all.first(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), 0, all.size()));
  TRunLists lists(all);
  OpenRun(lists, shown.size());
  for (TRenInfo* item : shown) ResetItem(*item);
  if (Job.BatchMode != TBatchMode::Rename) {
    TBatchMethodOutputFolder outputFolder;
    outputFolder.OutputFolder = Job.OutputFolder;
    outputFolder.Execute(shown, *context_);
  }
  // Work is in list order: the items of the shown part come first, each with its index in the whole list. Without
  // pair members left out it is the whole list, of which only the shown part has its positions yet.
  TRenInfoSpan work = shown;
  if (lists.Work.data() != all.data()) {
    const auto workEnd = std::partition_point(lists.Work.begin(), lists.Work.end(), [&](const TRenInfo* item) {
      return static_cast<std::size_t>(item->FIndex) < shown.size();
    });
    work = lists.Work.first(static_cast<std::size_t>(workEnd - lists.Work.begin()));
  }
  for (const auto& method : Job.Methods) method->Execute(work, *context_);
  ApplyPairs(lists, shown.size());
  for (TRenInfo* item : shown) SettleNewName(*item);
}

void TBatchRunner::OpenRun(TRunLists& lists, std::size_t indexed) {
  context_ = std::make_unique<TBatchRunContext>(Job.Settings, Job.RandomSeed);
  const TRenInfoSpan all = Items->Items();
  // Pair members leave the work list by their positions.
  if (context_->Settings.PairRename && Job.IsFiles) indexed = all.size();
  for (std::size_t i = 0; i < indexed; ++i) all[i]->FIndex = static_cast<int>(i);
  BuildWorkList(lists);
  StartRunState(lists);
}

void TBatchRunner::StartRunState(const TRunLists& lists) {
  TBatchRunState& state = context_->BatchRunState();
  state.BatchItems = Items;
  state.WorkItems = lists.Work;
  state.BatchItemCount = context_->Settings.IncNrSkipUnchecked
                             ? state.CountMarkedItems(static_cast<int>(lists.Work.size()))
                             : static_cast<std::int32_t>(lists.Work.size());
  state.BatchStartTime = Now();
}

void TBatchRunner::BuildWorkList(TRunLists& lists) const {
  if (!context_->Settings.PairRename || !Job.IsFiles) {
    lists.Work = Items->Items();
    return;
  }
  for (const TPairGroup* group : Items->PairGroups()) {
    for (std::size_t j = 1; j < group->Members.size(); ++j)
      if (group->Members[j]->isFile()) lists.Pairs.push_back({group->Members[j], group->Members.front()});
  }
  if (lists.Pairs.empty()) {
    lists.Work = Items->Items();
    return;
  }
  std::vector<bool> paired(Items->Items().size());
  for (const TRenInfoPair& pair : lists.Pairs) paired[static_cast<std::size_t>(pair.Item->FIndex)] = true;
  for (TRenInfo* item : Items->Items())
    if (!paired[static_cast<std::size_t>(item->FIndex)]) lists.OwnWork.push_back(item);
  lists.Work = lists.OwnWork;
  lists.TagIndexes.resize(static_cast<std::size_t>(Items->GetCount()));
  for (std::size_t i = 0; i < lists.Work.size(); ++i)
    lists.TagIndexes[static_cast<std::size_t>(lists.Work[i]->FIndex)] = static_cast<int>(i);
  for (const TRenInfoPair& pair : lists.Pairs)
    lists.TagIndexes[static_cast<std::size_t>(pair.Item->FIndex)] =
        lists.TagIndexes[static_cast<std::size_t>(pair.Leader->FIndex)];
}

bool TBatchRunner::Prepare() {
  const TItemLoadEvent loadGps = [this](TRenInfo& asking) { FetchGpsPlaces(asking); };
  const TItemLoadEvent loadExifTool = [this](TRenInfo& asking) { RunExifTool(asking); };
  const TRenInfoSpan all = Items->Items();
  for (std::size_t i = 0; i < all.size(); ++i) {
    context_->Progress.Item(i);
    TRenInfo* item = all[i];
    ResetItem(*item);
    item->FOnLoadGpsLocation = loadGps;
    item->FOnLoadExifTool = loadExifTool;
  }
  return ScanTagUse();
}

void TBatchRunner::ApplyPairs(const TRunLists& lists, std::size_t below) const {
  for (const TRenInfoPair& pair : lists.Pairs) {
    TRenInfo& item = *pair.Item;
    const TRenInfo& leader = *pair.Leader;
    if (static_cast<std::size_t>(std::max(item.FIndex, leader.FIndex)) >= below) continue;
    item.SetErrorCode(IsStatusOK(leader.ErrorCode()) ? kStatusOKFilePair : leader.ErrorCode());
    if (!IsStatusOK(leader.ErrorCode())) item.ErrorMessage = leader.ErrorMessage;
    item.FLogText = leader.FLogText;
    item.NewName = leader.NewBasename() + std::string(item.Extension());
    item.NewPath = leader.NewPath;
    if (leader.NewAccessedDate != leader.AccessedDate) item.NewAccessedDate = leader.NewAccessedDate;
    if (leader.NewCreatedDate != leader.CreatedDate) item.NewCreatedDate = leader.NewCreatedDate;
    if (leader.NewModifiedDate != leader.ModifiedDate) item.NewModifiedDate = leader.NewModifiedDate;
  }
}

void TBatchRunner::FirstPass(TRunLists& lists) {
  const TRenInfoSpan items = Items->Items();
  // The list holds each path once, so as long as every item keeps its own path no two names can clash: a run in
  // which none moves needs no table of them. A copy's checks look in it for every item.
  bool tabled = false;
  const auto startTable = [&](std::size_t kept) {
    std::size_t textBytes = 0;
    for (const TRenInfo* item : items)
      textBytes += std::max(item->Filename().size() - item->Path().size(), item->NewName.size());
    lists.Names.Reserve(items.size(), textBytes);
    for (std::size_t i = 0; i < kept; ++i) lists.AddName(items[i]->Filename(), *items[i]);
    tabled = true;
  };
  if (Job.BatchMode == TBatchMode::Copy) startTable(0);
  // A large list's names lie far apart in the table: a block of items gets its names and asks for their places
  // before any of them is added.
  constexpr std::size_t kBlock = 16;
  std::array<std::string, kBlock> paths;
  std::array<TRunLists::TNameKey, kBlock> keys;
  for (std::size_t start = 0; start < items.size(); start += kBlock) {
    const std::size_t count = std::min(kBlock, items.size() - start);
    for (std::size_t k = 0; k < count; ++k) {
      TRenInfo* item = items[start + k];
      item->FHasCollision = false;
      SettleNewName(*item);
      // An item that will not be renamed stays where it is, and that is the name it holds.
      if (WillBeRenamed(*item)) {
        item->GetNewFullPath(paths[k]);
        if (!tabled && paths[k] != item->Filename()) {
          startTable(start);
          for (std::size_t j = 0; j < k; ++j) {
            keys[j] = lists.KeyOf(paths[j]);
            lists.Names.Prefetch(keys[j].Hash);
          }
        }
      } else {
        paths[k] = item->Filename();
      }
      if (tabled) {
        keys[k] = lists.KeyOf(paths[k]);
        lists.Names.Prefetch(keys[k].Hash);
      }
    }
    if (tabled)
      for (std::size_t k = 0; k < count; ++k) lists.AddName(paths[k], *items[start + k], keys[k]);
    context_->Progress.Item(start + count - 1);
  }
}

void TBatchRunner::SecondPass(TRunLists& lists, bool& extensionChanged) {
  bool collided = false;
  const int count = Items->GetCount();
  // Each check looks its target up in the listing of the disk, far apart in a large one: the place of a later
  // item's target is asked for ahead of its turn.
  constexpr int kAhead = 8;
  std::string ahead;
  for (int i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      const TRenInfo& later = Items->GetItem(i + kAhead);
      // An item that stays where it is asks nothing of the disk, unless it is copied.
      if (WillBeRenamed(later) && (Job.BatchMode == TBatchMode::Copy || !later.NewFullPathIs(later.Filename()))) {
        later.GetNewFullPath(ahead);
        lists.Disk.Prefetch(ahead);
      }
    }
    TRenInfo& item = Items->GetItem(i);
    if (WillBeRenamed(item)) CheckItem(lists, i, collided, extensionChanged);
    if (!IsStatusOK(item.ErrorCode())) ++ErrorCount;
    context_->Progress.Item(static_cast<std::size_t>(i));
  }
}

void TBatchRunner::CheckItem(TRunLists& lists, int index, bool& collided, bool& extensionChanged) {
  TRenInfo& item = Items->GetItem(index);
  const TRenInfoSpan all = Items->Items();
  if (item.NewName.empty()) {
    item.SetErrorCode(kStatusNoName);
    return;
  }
  std::string& target = lists.Scratch;
  item.GetNewFullPath(target);
  // The existence of the current target, asked once while the target stays the same.
  enum class TTaken { Unknown, No, Yes } taken = TTaken::Unknown;
  const auto isTaken = [&] {
    if (taken == TTaken::Unknown) {
      taken = IsTargetTaken(lists.Disk, item, target) && !IsRenamedAway(all, index, target) ? TTaken::Yes
                                                                                           : TTaken::No;
    }
    return taken == TTaken::Yes;
  };
  bool resolved = false;
  const auto resolve = [&] {
    collided = resolved = true;
    Job.Rule->Resolve(item, index);
    // A rule's pattern may give nothing, and a target without a name would be the folder itself; a NUL it gives
    // would cut the name short for the system.
    if (item.NewName.empty()) item.SetErrorCode(kStatusNoName);
    if (item.NewName.find('\0') != std::string::npos) item.SetErrorCode(kStatusInvalidChar);
    lists.Paths.Update(index);
    if (!item.NewFullPathIs(target)) {
      taken = TTaken::Unknown;
      item.GetNewFullPath(target);
    }
  };

  // A copy onto its own source is as impossible as onto any other existing file; an ignored duplicate is not
  // copied at all.
  const bool copying = Job.BatchMode == TBatchMode::Copy && item.ErrorCode() != kStatusIgnoredDuplicate;
  const bool operates = target != item.Filename() || copying;
  // A file that went away after it was listed fails here, in the preview, not in the run.
  if (operates && !lists.SourcesListed && !lists.Disk.PathExists(item.Filename())) {
    item.SetErrorCode(kStatusSourceMissing);
    return;
  }
  if (operates && isTaken()) {
    resolve();
    lists.MarkCollision(item);
    lists.AddName(target, item);
  }
  if (item.FHasCollision && lists.OtherWants(item)) resolve();
  if (IsStatusOK(item.ErrorCode()) && collided && lists.OtherWants(item)) {
    item.SetErrorCode(kStatusPossibleDuplicate);
  }
  // A name the rule made, for this item or while it resolved another, may be the new path of an item that no
  // clash marked: an earlier one keeps it, and a later one finds this item wanting it.
  if (IsStatusOK(item.ErrorCode()) && (resolved || item.ErrorCode() == kStatusOKCollisionRule)) {
    if (EarlierTakes(lists.Paths, all, item, target)) {
      item.SetErrorCode(kStatusPossibleDuplicate);
    } else {
      lists.MarkCollision(item);
    }
  }
  if (target == item.Filename() && !copying) return;
  if (item.NewName.find_first_of(InvalidFileNameChars) != std::string::npos) item.SetErrorCode(kStatusInvalidChar);
  if (IsStatusOK(item.ErrorCode())) {
    if (item.NewName.size() > kMaxNameBytes) {
      item.SetErrorCode(kStatusNameTooLong);
    } else if (!item.isFile() && IsOnOtherFileSystem(item.Filename(), target)) {
      item.SetErrorCode(kStatusFolderToOtherDrive);
    } else if (isTaken()) {
      item.SetErrorCode(kStatusFileExists);
    }
  }
  if (IsStatusOK(item.ErrorCode()) && item.isFile() && !HasOwnExtension(item)) {
    item.SetErrorCode(kStatusExtensionChanged);
    extensionChanged = true;
  }
}

bool TBatchRunner::IsTargetTaken(TFolderNames& disk, const TRenInfo& item, const std::string& path) const {
  // The item's own file at the target (a case-only rename on a case-insensitive mount) is in the way only of a
  // copy.
  return disk.PathExists(path) && (Job.BatchMode == TBatchMode::Copy || !SameFile(path, item.Filename()));
}

bool TBatchRunner::IsRenamedAway(TRenInfoSpan list, int index, const std::string& path) {
  if (Job.BatchMode == TBatchMode::Copy) return false;  // a copy's source stays
  // Items may change between runs, so the index lives for one run (and one call outside a run).
  if (!running_ || originList_ != list.data() || originCount_ != list.size()) {
    originIndex_.clear();
    originIndex_.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (running_) context_->Progress.Item(i);
      originIndex_.try_emplace(list[i]->Filename(), static_cast<int>(i));
    }
    originList_ = list.data();
    originCount_ = list.size();
  }
  const auto found = originIndex_.find(path);
  if (found == originIndex_.end() || found->second > index) return false;
  const TRenInfo& source = *list[static_cast<std::size_t>(found->second)];
  return WillBeRenamed(source) && !source.NewFullPathIs(source.Filename());
}

namespace {

// Folders that the final pass moved, by the path they were added with, and where they are now. An item below one
// is found, and goes, below where it went: a real run over nested folders does what its test run showed, which
// takes each path as it was added, in whatever order the folders come.
class TMovedFolders {
 public:
  // Path with the nearest moved folder above it replaced by where that folder is now; Path when there is none.
  const std::string& Carry(const std::string& path, std::string& scratch) const {
    if (moved_.empty()) return path;
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
      const auto found = moved_.find(std::string_view(path).substr(0, slash));
      if (found == moved_.end()) continue;
      scratch.assign(found->second).append(path, slash);
      return scratch;
    }
    return path;
  }
  void Add(const std::string& added, const std::string& now) { moved_.insert_or_assign(added, now); }

 private:
  std::unordered_map<std::string, std::string, TFolderPathHash, std::equal_to<>> moved_;
};

// The item as adding found it; none when its file facts were not read.
std::optional<TFileIdentity> AddedIdentity(const TRenInfo& item) {
  if (item.Inode == 0) return std::nullopt;
  return TFileIdentity{item.Device, item.Inode, std::max<std::int64_t>(item.Size, 0), item.ModifiedNs};
}

}  // namespace

void TBatchRunner::FinalPass(TUndoJournal* journal) {
  ErrorCount = 0;
  undoBroken_.clear();
  folders_.Forget();  // an earlier pass that ended early may have kept one
  TMovedFolders moved;
  std::string newPath, sourceScratch, targetScratch;
  for (TRenInfo* item : Items->Items()) {
    if (!item->FMarked) continue;
    if (journal && (FirstNotDone >= 0 || StopRequested())) {
      if (FirstNotDone < 0) FirstNotDone = item->FIndex;
      ++NotDoneCount;
      continue;
    }
    if (journal && IsStatusOK(item->ErrorCode()) && item->ErrorCode() != kStatusIgnoredDuplicate) {
      if (undoBroken_.empty()) {
        const std::string& source = moved.Carry(item->Filename(), sourceScratch);
        item->GetNewFullPath(newPath);
        const std::string& target = moved.Carry(newPath, targetScratch);
        PerformCheckedItem(*journal, *item, source, target);
        if (!item->isFile() && Job.BatchMode != TBatchMode::Copy && IsStatusOK(item->ErrorCode()) &&
            target != source) {
          moved.Add(item->Filename(), target);
        }
      } else {
        // What could not be recorded could not be undone.
        item->SetErrorCode(kStatusError);
        item->ErrorMessage = "Not done: " + undoBroken_;
      }
    }
    ++(IsStatusOK(item->ErrorCode()) ? SuccessCount : ErrorCount);
    DoItemDone(*item);
  }
  folders_.Forget();
}

void TBatchRunner::PerformCheckedItem(TUndoJournal& journal, TRenInfo& item, const std::string& source,
                                      const std::string& target) {
  try {
    // The source of a copy keeps its times; the copy has the new ones before it shows, and is recorded with them.
    const std::optional<std::array<timespec, 2>> times = NewFileTimes(item);
    if (times && Job.BatchMode != TBatchMode::Copy) {
      // The operation then finds the item with its new times: whether it is still the item that was added is
      // asked before they go on.
      const std::optional<TFileIdentity> added = AddedIdentity(item);
      const std::optional<TFileIdentity> found = added ? IdentityAt(source, &folders_) : std::nullopt;
      if (found && !IsSameItem(*added, *found, !item.isFile())) {
        item.SetErrorCode(kStatusChangedSinceAdded);
        return;
      }
      TPlatformUtils::SetFileTimes(source, item.NewCreatedDate, item.NewAccessedDate, item.NewModifiedDate);
    }
    PerformItem(journal, source, target, item, times ? times->data() : nullptr);
  } catch (const std::exception& e) {
    item.SetErrorCode(kStatusError);
    item.ErrorMessage = e.what();
  }
}

std::optional<std::array<timespec, 2>> TBatchRunner::NewFileTimes(const TRenInfo& item) const {
  if (!IsStatusOK(item.ErrorCode())) return std::nullopt;
  const bool accessed = item.NewAccessedDate != item.AccessedDate;
  const bool modified = item.NewModifiedDate != item.ModifiedDate;
  if (accessed || modified) return TPlatformUtils::ToFileTimes(item.NewAccessedDate, item.NewModifiedDate);
  if (item.NewCreatedDate != item.CreatedDate) throw Exception(TPlatformUtils::CreatedTimeNotSettable);
  return std::nullopt;
}

namespace {

// Records the item's operation in the undo journal right before it happens, and takes it back when the
// operation then fails.
class TJournalWitness final : public TFileOpWitness {
 public:
  TJournalWitness(TUndoJournal& journal, const std::string& oldPath, const std::string& newPath)
      : journal_(journal), oldPath_(oldPath), newPath_(newPath) {}

  void Record(const TFileIdentity& made) override {
    if (recorded_) Retract();
    try {
      journal_.Add(oldPath_, newPath_, made, Copied);
    } catch (const std::exception& e) {
      Error = e.what();
      throw;
    }
    recorded_ = true;
  }
  void Retract() {
    recorded_ = false;
    try {
      journal_.Retract();
    } catch (const std::exception& e) {
      Error = e.what();
    }
  }
  bool Recorded() const { return recorded_; }

  std::string Error;  // why the journal failed

 private:
  TUndoJournal& journal_;
  const std::string& oldPath_;
  const std::string& newPath_;
  bool recorded_ = false;
};

}  // namespace

void TBatchRunner::PerformItem(TUndoJournal& journal, const std::string& source, const std::string& target,
                               TRenInfo& item, const timespec* newTimes) {
  const bool copy = Job.BatchMode == TBatchMode::Copy;
  if (!copy && target == source) return;
  TJournalWitness witness(journal, source, target);
  // New times on a renamed item were written, and the item checked, just before.
  if (copy || !newTimes) witness.Expected = AddedIdentity(item);
  TFileOpResult result;
  try {
    result = DoFileOperation(Job.BatchMode, source, target, &folders_, &witness, copy ? newTimes : nullptr);
  } catch (const std::exception&) {
    if (witness.Error.empty()) throw;
    // Not recorded, so not done; the file operations stop here.
    undoBroken_ = witness.Error;
    item.SetErrorCode(kStatusError);
    item.ErrorMessage = "Not done: " + undoBroken_;
    return;
  }
  if (!result) {
    if (witness.Recorded()) witness.Retract();
    if (result.Changed) {
      item.SetErrorCode(kStatusChangedSinceAdded);
    } else {
      item.SetErrorCode(kStatusError);
      item.ErrorMessage = result.Message.empty() ? "Error" : result.Message;
    }
  }
  // A record that could not be taken back makes the file list an operation that did not happen.
  if (!witness.Error.empty()) undoBroken_ = witness.Error;
}

std::string TBatchRunner::GetAllTagText() const {
  std::string text;
  for (const auto& method : Job.Methods) {
    const std::string part = method->GetTagText();
    if (part.empty()) continue;
    if (!text.empty()) text += ':';
    text += part;
  }
  return text;
}

bool TBatchRunner::ScanTagUse() {
  const std::string text = Utf8Lower(GetAllTagText());
  NeedsGps = text.find("<gps") != std::string::npos || text.find("item.gps") != std::string::npos ||
             text.find("debugitem(") != std::string::npos;
  return true;
}

bool TBatchRunner::ReadsMetaData() const {
  for (const auto& method : Job.Methods)
    if (method->ReadsMetaData()) return true;
  // The rule reads the sub-second of the items that clash, or evaluates its pattern for them.
  if (Job.Rule && TNameCollisionRuleManager::FindByRule(*Job.Rule).ReadsMetaData) return true;
  TBatchRunContext context(Job.Settings);
  const TTagParser& parser = context.TagParser();
  return parser.ReadsMetaData(GetAllTagText()) || parser.ReadsMetaData(Job.OutputFolder) ||
         (Job.Rule && parser.ReadsMetaData(Job.Rule->Pattern));
}

void TBatchRunner::FetchGpsPlaces(TRenInfo& item) {
  LookupGPSLocations(item, context_->BatchRunState(), context_->Settings);
}

const std::string& TBatchRunner::ScriptErrorText() const {
  static const std::string none;
  return context_ ? context_->ScriptErrorText() : none;
}

TScriptRunResult TBatchRunner::TakeScriptResult() {
  return context_ ? std::exchange(context_->Script, {}) : TScriptRunResult();
}

const std::vector<std::string>& TBatchRunner::ScriptLog() const {
  static const std::vector<std::string> none;
  return context_ ? context_->ScriptLog() : none;
}

void TBatchRunner::RunExifTool(TRenInfo& item) {
  if (exifToolFailed_.empty()) {
    try {
      TExifToolUtil().ReadItems(Items->Items());
      return;
    } catch (const std::exception& e) {
      // Asked again by every later item, a run that cannot start or times out would stall the batch.
      exifToolFailed_ = *e.what() ? e.what() : "ExifTool failed";
    }
  }
  item.FExifToolLoaded = true;
  item.SetErrorCode(kStatusExifToolError);
  item.ErrorMessage = exifToolFailed_;
}

}  // namespace qorv
