#pragma once
// "Undo": the batches of the last 30 days, the file pairs of the chosen one with whether each can still be
// reverted, and the revert of the checked pairs.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "items/Undo.h"

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace qorv {

class TUndoFilesModel;

class TUndoBatchForm : public QDialog {
  Q_OBJECT
 public:
  explicit TUndoBatchForm(QWidget* parent = nullptr);
  ~TUndoBatchForm() override;

  void retranslate();

  // The jobs of the undo folder; no job selected afterwards.
  void FillJobs();
  // Loads the job of that row and lists its pairs; an unreadable file raises after the no-job state is back.
  void SelectJob(int row);
  // Reverts the checked rows, with progress and a Stop once it takes long; a stop keeps what is not reverted.
  void btnUndoListClick();
  void DeleteSelectedJob();
  void SetAllChecked(bool checked);
  void UncheckErroneous();
  // The undo files that had entries reverted while the window was open, each once.
  const std::vector<std::string>& RevertedFiles() const { return revertedFiles_; }
  // Every item that reverts moved while the window was open, once: it stood at NewFileName when the window opened
  // and stands at OldFileName now.
  const std::vector<TUndoItem>& RevertedItems() const { return revertedItems_; }

  QListWidget* listUndoJobs = nullptr;
  QTreeView* listUndoFiles = nullptr;
  QLabel* lblSelectUndoJob = nullptr;
  QLabel* lblUndoDesciption = nullptr;
  QPushButton* btnUndoList = nullptr;
  QPushButton* btnClose = nullptr;
  QAction* mniDeleteUndoJob = nullptr;
  QAction* Checkall1 = nullptr;
  QAction* Uncheckall1 = nullptr;
  QAction* mniUncheckerroneousitems = nullptr;

 private:
  // The row of the selected job; -1 when none is.
  int SelectedJobRow() const;
  void ShowNoJob();
  void SaveColumnWidths() const;

  // The rows of the selected job, as its undo file listed them when it was chosen.
  TUndoFilesModel* files_ = nullptr;
  TUndoJobList jobs_;
  // The rows whose entries the job's undo file still holds, in its order.
  std::vector<int> entryRows_;
  std::vector<std::string> revertedFiles_;
  std::vector<TUndoItem> revertedItems_;
};

}  // namespace qorv
