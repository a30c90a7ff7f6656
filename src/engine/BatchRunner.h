#pragma once
// One batch over an item list: reset every item, apply the output-folder method and the renaming methods, give
// secondary pair members their leader's name, check every new name and let the name-collision rule resolve
// clashes; in a real run also write the new file times, rename, move or copy the checked items and save an undo
// list. In test mode the same run is the live preview and touches nothing on the disk.
//
// Paths compare exactly everywhere (Linux names are case-sensitive); a file at a target that is the item's own
// file (same inode, as a case-insensitive mount shows it) does not block the target. A front end makes one
// runner per run, hands it the job and the items, calls Run and reads the results; the console and GUI runners
// override the event operations.

#include <time.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Stuff_Text.h"
#include "engine/BatchJob.h"
#include "platform/KeptFolder.h"

namespace qorv {

class TBatchList;
class TBatchRunContext;
struct TScriptRunResult;
class TFolderNames;
class TUndoJournal;

// The longest name with extension, in bytes (NAME_MAX).
inline constexpr std::size_t kMaxNameBytes = 255;

class TBatchRunner {
 public:
  TBatchRunner();
  TBatchRunner(const TBatchRunner&) = delete;
  TBatchRunner& operator=(const TBatchRunner&) = delete;
  virtual ~TBatchRunner();

  // The whole batch, in a run context of its own (TBatchRunContext) that the methods, the tags and the rule
  // share, so that nothing of an earlier run reaches it. Item problems become statuses; an exception (from a
  // method, the rule or an event) ends the run with the items as far as they got, after the run's state is
  // cleaned up. A real run records each file operation in its undo journal before it happens (the file gets its
  // name with the first record, and a run that does nothing leaves none; an operation that cannot be recorded is
  // not done); when the file cannot be completed at the end, the run raises after DoBatchEnd.
  void Run(bool testMode);
  // The new names of the list's first Count items as the methods give them, with their list index and the
  // counters of the whole list, for a front end that shows the rows in view before the whole run settles: no
  // name checks and no clashes (those need every item), no loaders that read the whole list, no events, nothing
  // on the disk. The other items keep what they hold.
  void RunNames(int count);

  // Every item back to its original name, folder and times with status 100, and the run's loaders installed;
  // then ScanTagUse. Always True.
  bool Prepare();
  // Whether the item of List that starts at Path, among items 0..Index, is checked, OK and moves away from it,
  // so that Path is free by the time item Index is processed. Never in copy mode, where sources stay.
  bool IsRenamedAway(TRenInfoSpan list, int index, const std::string& path);
  // The file operation of the job's batch mode from Source, where the item is now (its original path unless a
  // folder above it moved), to Target, recorded in the undo journal right before it happens (and taken back when
  // it fails); on failure the item gets 101 with the reason. When Source holds another item than the one that was
  // added (its file facts), the item gets 132 and nothing happens. A copy gets NewTimes (accessed, modified; see
  // NewFileTimes) before it shows; for a rename or move they were written on the item already. An item already at
  // Target (rename or move that changes nothing but times) needs no operation. When the journal cannot take the
  // pair, the item is not done, nor any after it.
  void PerformItem(TUndoJournal& journal, const std::string& source, const std::string& target, TRenInfo& item,
                   const timespec* newTimes = nullptr);
  // What the Script method left in the last run: the error that stopped it (empty when it ran through, or when
  // no script ran) and one line per log call, for the script console.
  const std::string& ScriptErrorText() const;
  const std::vector<std::string>& ScriptLog() const;
  // Hands over what the Script method left in the last run, leaving it empty here; a front end that keeps it
  // beyond the runner takes it without copying a log line per item.
  TScriptRunResult TakeScriptResult();
  // The tag texts of every method, joined with ":" between non-empty texts.
  std::string GetAllTagText() const;
  // NeedsGps from the methods' texts; always True.
  bool ScanTagUse();
  // Whether the job's methods, output folder or name-collision rule may ask for an item's metadata: through a
  // tag that reads it, or as a method that reads it on its own (TBatchMethod::ReadsMetaData) or the image
  // sub-second rule does. A front end that adds items for this run alone leaves the metadata unread when not.
  bool ReadsMetaData() const;

  // The item loaders a run installs on every item. Each serves the whole batch at once, whichever item asks.
  // The place-name lookup of every pending item of BatchItems.
  void FetchGpsPlaces(TRenInfo& item);
  // One ExifTool run for all of Items; when it fails, the asking item gets 125 with the reason, once per run.
  void RunExifTool(TRenInfo& item);

  // Events. Base behaviour: nothing, or True for the confirmations.
  // Once, after the items are reset, before any method.
  virtual void DoBatchStart() {}
  // Once, at the end of a run that no confirmation stopped (a run stopped in its final pass ends too).
  virtual void DoBatchEnd() {}
  // For every checked item in the final pass, in test mode too.
  virtual void DoItemDone(TRenInfo& /*item*/) {}
  // Real runs only: False stops the run before any file is touched.
  virtual bool ConfirmExtensionChange() { return true; }
  virtual bool ConfirmErrors() { return true; }
  // After the output-folder method and after each method.
  virtual void DoMethodDone() {}
  // Now and then within every pass over all items (the reset, the methods, the checks, the folder listings they
  // make), so that no stretch of a large run goes without one for long.
  virtual void DoPassProgress() {}
  // Asked before each checked item of a real run's final pass: True leaves that item and every one after it
  // undone (not performed, no DoItemDone), each counted in NotDoneCount.
  virtual bool StopRequested() { return false; }
  // An analysis pass with progress; the runner itself never calls these.
  virtual void DoAnalyzeStart(int /*count*/) {}
  virtual void DoAnalyzeEnd() {}
  virtual void DoAnalyzeProgress(int /*index*/, bool& /*cancel*/) {}

  bool TestMode = false;
  // What to run, with every setting the run reads; it needs a rule.
  TBatchJob Job;
  TBatchList* Items = nullptr;  // not owned
  std::int32_t ErrorCount = 0;
  std::int32_t SuccessCount = 0;
  // Checked items that a stop left undone, and the position in Items of the first of them (-1: none).
  std::int32_t NotDoneCount = 0;
  int FirstNotDone = -1;
  // The undo file of the last real run and the operations it lists; empty when the run changed nothing.
  std::string UndoFileName;
  std::size_t UndoCount = 0;
  bool NeedsGps = false;
  std::int32_t ElapsedMs = 0;
  // Folder listings made while the items were added, which the next run's existence checks take over instead of
  // listing those folders again; a run without them lists what it asks about often itself. The items came from
  // these listings, so that run does not look for their sources again.
  std::unique_ptr<TFolderNames> Listed;

 private:
  struct TRunLists;

  // The opening that both runs share: a fresh run context, the positions of the first Indexed items (of all when
  // pair members leave the work list, which it orders by them), the work list and the run state.
  void OpenRun(TRunLists& lists, std::size_t indexed);
  void BuildWorkList(TRunLists& lists) const;
  // The run state that the methods and tags read, for Lists.
  void StartRunState(const TRunLists& lists);
  // The pairs whose member and leader both lie below Below.
  void ApplyPairs(const TRunLists& lists, std::size_t below) const;
  void FirstPass(TRunLists& lists);
  void SecondPass(TRunLists& lists, bool& extensionChanged);
  void CheckItem(TRunLists& lists, int index, bool& collided, bool& extensionChanged);
  // Performs the items only with a journal: a real run.
  void FinalPass(TUndoJournal* journal);
  void PerformCheckedItem(TUndoJournal& journal, TRenInfo& item, const std::string& source,
                          const std::string& target);
  // The accessed and modified times to write for the item, none when it keeps its own. Raises Exception "Could not
  // change timestamp", or, when only the created time was to change, TPlatformUtils::CreatedTimeNotSettable.
  std::optional<std::array<timespec, 2>> NewFileTimes(const TRenInfo& item) const;
  // Whether something that blocks the item's file operation is at Path.
  bool IsTargetTaken(TFolderNames& disk, const TRenInfo& item, const std::string& path) const;

  // The run's context; kept after the run for what the script left.
  std::unique_ptr<TBatchRunContext> context_;
  // Original full path -> position, for IsRenamedAway; made for the list it was last asked about.
  std::unordered_map<std::string_view, int> originIndex_;
  const TRenInfo* const* originList_ = nullptr;
  std::size_t originCount_ = 0;
  bool running_ = false;
  // Why this run's ExifTool read failed; later items that ask get 125 with it instead of another try.
  std::string exifToolFailed_;
  // Why the undo file stopped taking operations in this run's final pass; no item is performed after that.
  std::string undoBroken_;
  // The final pass renames most items within the folder of the item before.
  TKeptFolder folders_;
};

}  // namespace qorv
