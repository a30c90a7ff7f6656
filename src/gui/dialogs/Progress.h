#pragma once
// "Progress": the dialog of a real batch. It counts the items as the runner reports them (done of the checked
// items, errors), lists the failed ones, offers Stop while the batch runs, and at the end offers to add a chosen
// group of the items back to the list. It stays (hidden) until the next real batch, so the result frame can show
// its error list again.

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <string>
#include <vector>

#include "base/ResourceStrings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace qorv {

class TRenInfo;

using TPathList = std::vector<std::string>;

// The add-back choices, also offered by the settings.
extern const TResourceString rsNone;
extern const TResourceString rsAllItems;
extern const TResourceString rsWithErrors;
extern const TResourceString rsWithoutErrors;
extern const TResourceString rsUnchangedItems;

class TProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TProgress(QWidget* parent = nullptr);

  void retranslate();

  // The start of the batch: Count items to come.
  void Start(int count);
  // One item of the final pass. The counts shown follow at most every kShowEveryMs, and at the end.
  void ItemDone(const TRenInfo& item);
  // The end of the batch, NotDone items left by a stop: the add-back choice; closes at once when nothing failed,
  // nothing was left and the setting does not ask.
  void ShowBatchResult(int notDone = 0);
  // Stop: asked for once, taken by the runner before its next item.
  void btnStopClick();
  bool StopRequested() const { return stopRequested_; }
  // The error list in place of the progress page.
  void btnSeeErrorsClick();
  void btnOKClick();

  bool Ended() const { return ended_; }

  // Receives the paths of the chosen group when the dialog closes after the batch.
  std::function<void(const TPathList&)> OnAddItems;

  TPathList AllItems, SuccessfulItems, ErrorItems, UnchangedItems;

  QWidget* pnlProgress = nullptr;
  QWidget* pnlErrors = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* lblPleaseWait = nullptr;
  QLabel* lblTotalFiles = nullptr;
  QLabel* lblTotalFilesValue = nullptr;
  QLabel* lblDone = nullptr;
  QLabel* lblDoneValue = nullptr;
  QLabel* lblErrorsFound = nullptr;
  QLabel* lblErrorsFoundValue = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* btnSeeErrors = nullptr;
  QPushButton* btnStop = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* lblAddFiles = nullptr;
  QComboBox* cbAddFiles = nullptr;
  QCheckBox* chkNeverAskAgain = nullptr;
  QPushButton* btnOK = nullptr;

 protected:
  // Refused until the batch has ended: closing adds the chosen items back.
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void FillAddChoices(bool withCounts);
  void ShowCounts();
  // Sizes the dialog to its layout's minimum but at least Least; Fixed keeps it at that size.
  void FitSize(QSize least, bool fixed);

  static constexpr int kShowEveryMs = 100;
  int total_ = 0;
  int done_ = 0;
  int notDone_ = 0;
  bool stopRequested_ = false;
  QElapsedTimer shown_;
  bool ended_ = false;
  bool added_ = false;
  QLabel* panelTotal_ = nullptr;
  QLabel* panelSuccessful_ = nullptr;
  QLabel* panelErrors_ = nullptr;
};

}  // namespace qorv
