#pragma once
// "Last result": the counts of the last real batch below the list, with links that add a group of its items back
// to the list, open the undo window or show the batch's errors again.

#include <QWidget>
#include <functional>

#include "gui/dialogs/Progress.h"

class QLabel;
class QToolButton;

namespace qorv {

class TLinkLabel;

class TBatchResultFrame : public QWidget {
  Q_OBJECT
 public:
  TBatchResultFrame(TPathList successful, TPathList errors, TPathList all, TPathList unchanged,
                    QWidget* parent = nullptr);

  void retranslate();
  void btnUndoBatchClick();

  std::function<void(const TPathList&)> OnAddItems;
  std::function<void()> OnShowErrors;
  std::function<void()> OnClose;

  const TPathList AllItems, SuccessfulItems, ErrorItems, UnchangedItems;

  QLabel* lblLastResult = nullptr;
  QLabel* lblTotalFiles = nullptr;
  QLabel* lblTotalNumber = nullptr;
  QLabel* lblErrorsFound = nullptr;
  QLabel* lblNumberErrors = nullptr;
  TLinkLabel* linkAddAll = nullptr;
  TLinkLabel* linkAddSuccessfulItems = nullptr;
  TLinkLabel* linkAddErrors = nullptr;
  TLinkLabel* linkAddUnchangedItems = nullptr;
  TLinkLabel* btnUndoBatch = nullptr;
  TLinkLabel* btnShowErrors = nullptr;
  QToolButton* btnClose = nullptr;
};

}  // namespace qorv
