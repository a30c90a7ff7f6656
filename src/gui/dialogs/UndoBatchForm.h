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
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {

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

  QListWidget* listUndoJobs = nullptr;
  QTreeWidget* listUndoFiles = nullptr;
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
  // The status of the pair of that entry: whether it can be reverted, or why not.
  QString PairStatus(std::size_t index) const;
  void SetRowStatus(QTreeWidgetItem& row, const QString& status);
  bool IsRowOk(const QTreeWidgetItem& row) const;
  void SaveColumnWidths() const;

  TUndoList undoList_;
  TUndoJobList jobs_;
  QString textOk_;
  QString textReverted_;
  // Per entry of the undo list, the row of listUndoFiles that shows it.
  std::vector<int> entryRows_;
  std::vector<std::string> revertedFiles_;
};

}  // namespace qorv
