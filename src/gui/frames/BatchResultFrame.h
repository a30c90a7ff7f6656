#pragma once
// "Last result": the counts of the last real batch below the list, with links that add a group of its items back
// to the list, open the undo window or show the batch's errors again. It follows what became of the batch: a
// stopped batch shows what it left undone, and once the undo window reverted it the panel says so and offers
// nothing that would act on its items.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "gui/dialogs/Progress.h"

class QLabel;
class QToolButton;

namespace qorv {

class TLinkLabel;
class TUndoItem;

// How a batch ended, beyond its item lists.
struct TBatchEnd {
  // Checked items that a stop left undone.
  int NotDone = 0;
  // The batch's undo file; empty when the batch changed nothing.
  std::string UndoFileName;
};

class TBatchResultFrame : public QWidget {
  Q_OBJECT
 public:
  enum class TState { Done, Stopped, PartlyUndone, Undone };

  TBatchResultFrame(TPathList successful, TPathList errors, TPathList all, TPathList unchanged, TBatchEnd end = {},
                    QWidget* parent = nullptr);

  void retranslate();
  // The undo window, modal; then BatchUndone with what it reverted, and OnItemsReverted with each pair.
  void btnUndoBatchClick();
  // The undo window reverted entries of these undo files: when the batch's own is among them, the batch is undone
  // (in part while its undo file still lists entries).
  void BatchUndone(const std::vector<std::string>& revertedFiles);
  TState State() const { return state_; }

  std::function<void(const TPathList&)> OnAddItems;
  std::function<void()> OnShowErrors;
  std::function<void()> OnClose;
  std::function<void(const std::vector<TUndoItem>&)> OnItemsReverted;

  const TPathList AllItems, SuccessfulItems, ErrorItems, UnchangedItems;

  QLabel* lblLastResult = nullptr;
  QLabel* lblTotalFiles = nullptr;
  QLabel* lblTotalNumber = nullptr;
  QLabel* lblErrorsFound = nullptr;
  QLabel* lblNumberErrors = nullptr;
  QLabel* lblNotDone = nullptr;
  QLabel* lblNumberNotDone = nullptr;
  TLinkLabel* linkAddAll = nullptr;
  TLinkLabel* linkAddSuccessfulItems = nullptr;
  TLinkLabel* linkAddErrors = nullptr;
  TLinkLabel* linkAddUnchangedItems = nullptr;
  TLinkLabel* btnUndoBatch = nullptr;
  TLinkLabel* btnShowErrors = nullptr;
  QToolButton* btnClose = nullptr;

 private:
  // Shows the links that still mean something in the current state.
  void ApplyState();

  const TBatchEnd end_;
  TState state_;
};

}  // namespace qorv
