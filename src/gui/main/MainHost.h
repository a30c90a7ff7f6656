#pragma once
// What the main window's presenters ask of the window around them: the shown list with its grid, the window's
// translation, and the few steps of the window that follow what a presenter did.

#include <string>
#include <vector>

class QObject;
class QString;

namespace qorv {

class TBatchList;
class TColumnList;
class TItemsListHelper;
class TResourceString;
class TUndoItem;

class TMainHost {
 public:
  virtual ~TMainHost() = default;
  // The text of Target (an action, button, label, menu or check box), set again on every language switch.
  virtual void Caption(QObject* target, const TResourceString& text) = 0;
  // Whether the window shows its files (else its folders).
  virtual bool IsFileMode() const = 0;
  virtual TBatchList& ShownList() = 0;
  virtual TItemsListHelper& ListHelper() = 0;
  // The column set that the shown list uses.
  virtual TColumnList& CurrentColumns() const = 0;
  // Files go to the list of files, folders to the list of folders.
  virtual void SetItemMode(bool fileMode) = 0;
  // Whatever reads items waits for ExifTool's capabilities first.
  virtual void WaitForExifTool() = 0;
  // Every item of the shown list analysed again, then a test run.
  virtual void ReadItemsAgain() = 0;
  virtual void AddItems(const std::vector<std::string>& paths) = 0;
  // The undo window moved these items back: the lists show them where they are now.
  virtual void ItemsReverted(const std::vector<TUndoItem>& reverted) = 0;
  virtual void SchedulePreview() = 0;
  // The captions that name the batch mode; after a change made by the user the preview follows at once.
  virtual void UpdateModeCaptions() = 0;
  virtual void BatchModeChanged() = 0;
  virtual void UpdatePairRenamingState() = 0;
  virtual void UpdateStatusBar() = 0;
  // A run's progress in the status bar, until the next count.
  virtual void ShowRunStatus(const QString& text) = 0;
};

}  // namespace qorv
