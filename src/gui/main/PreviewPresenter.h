#pragma once
// The main window's preview and batch: the runs of the batch runner, the debounce that schedules the preview, the
// real batch with its confirmation, progress dialog and result, and the side panels that show the selected item.

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "base/Stuff_Text.h"
#include "engine/BatchRunContext.h"
#include "gui/dialogs/Progress.h"
#include "gui/frames/BatchResultFrame.h"
#include "gui/main/BatchRunnerGUI.h"

class QAction;
class QBoxLayout;
class QMainWindow;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;

namespace qorv {

class TDebounceTimer;
class TLinkLabel;
class TMainHost;
class TMethodsPresenter;
class TfrmItemDetails;
class TfrmItemPreview;

// The window's controls that the preview drives.
struct TPreviewWidgets {
  QPushButton* StartBatch = nullptr;
  // Enabled while the last run's tags asked for GPS values (and before the first run).
  QAction* GPSValues = nullptr;
  // The list panel's layout: the last-result panel goes below the list.
  QBoxLayout* ListPanel = nullptr;
  // The left pages; the side frames take the place holders of the details and preview pages.
  QStackedWidget* LeftPages = nullptr;
  QWidget* DetailsPage = nullptr;
  QWidget* PreviewPage = nullptr;
};

class TPreviewPresenter : public QObject, public TBatchRunView {
  Q_OBJECT
 public:
  TPreviewPresenter(QMainWindow& window, TMainHost& host, TMethodsPresenter& methods, const TPreviewWidgets& widgets);
  ~TPreviewPresenter() override;

  // True only inside RunBatch: a call made meanwhile (a timer, the runner's own events) does nothing.
  bool Busy() const { return busy_; }
  // Runs started, test and real.
  int RunCount() const { return runCount_; }
  // Test runs that a change ended before they were done.
  int AbandonedCount() const { return abandonedCount_; }
  // Passes that gave the rows in view their new names ahead of a test run.
  int RowsInViewCount() const { return rowsInViewCount_; }
  // What the script left in the last run, for the JS console.
  const TScriptRunResult& LastScriptRun() const { return lastScriptRun_; }
  // "Auto test": while on (at first), changes schedule the preview; turning it on runs the test at once.
  bool AutoTest() const { return autoTest_; }
  void SetAutoTest(bool on);
  // Once the window is complete, GPS Values is offered until the next whole run tells whether its tags ask for GPS
  // values.
  void OfferGpsValues() { widgets_.GPSValues->setEnabled(true); }
  // One run of the batch runner over the shown list, in test mode the preview.
  void RunBatch(bool testMode);
  // Ends a test run in progress; restarts the preview's debounce while "Auto test" is on, with the rows in view
  // showing their new names at once.
  void SchedulePreview();
  // Drops the preview and the rows-in-view pass that SchedulePreview set off, when automatic previews are turned off.
  void CancelScheduledPreview();
  // While held, a scheduled preview and the rows-in-view pass wait instead of running over a list that is being
  // filled; the filling ends with a run of its own.
  void HoldPreview(bool hold) { held_ = hold; }
  // The methods over the items up to the last row in view, those rows repainted: their names as the next test run
  // gives them, their statuses those of the methods until that run checks the names. Put off while a run is busy.
  void ShowRowsInView();
  // Repaints the rows First..Last (out of range: from the first, to the last item), then runs the test at once or
  // after the debounce when ForceTest or "Auto test" asks for it; otherwise the status bar only.
  void RefreshRows(bool forceTest, bool debounce, int first, int last);
  // "Start renaming", then the real batch (F9, "Start batch").
  void ShowPreRenaming();
  void ShowBatchResultFrame(const TPathList& successful, const TPathList& errors, const TPathList& all,
                            const TPathList& unchanged, const TBatchEnd& end = {});
  // After the undo window closed: the result frame tells whether it undid the last batch.
  // The undo window reverted pairs (Reverted) of these undo files (RevertedFiles).
  void UndoWindowClosed(const std::vector<std::string>& revertedFiles, const std::vector<TUndoItem>& reverted);
  void SetLastResultVisible(bool visible);
  // The selected item to the side panels that are shown.
  void FileInfoTimerTimer();
  // The checked items that the last real batch left undone when it was stopped; none when the last run was not a
  // stopped batch.
  std::optional<int> StoppedNotDone() const { return stoppedNotDone_; }
  // The dialog of the last real batch, kept until the next one; null before.
  TProgress* ProgressForm() const { return progressForm_.get(); }
  TBatchResultFrame* ResultFrame() const { return resultFrame_; }
  TfrmItemDetails& ItemDetails() const { return *frmItemDetails; }
  TfrmItemPreview& ItemPreview() const { return *frmItemPreview; }

  // TBatchRunView
  QWidget& DialogParent() override;
  void UpdateStatusBar() override;
  void ShowRunStatus(const QString& text) override;
  TProgress& StartProgress(int count) override;
  TProgress* Progress() override { return progressForm_.get(); }
  void BatchStopped() override;
  void RefreshItemRows(int first, int last) override;
  void BatchDone(const TBatchRunner& run) override;
  bool RunAbandoned() const override { return abandon_; }

 protected:
  // While a test run lets events through: a key or click outside the file list ends it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetupPreviewTimers();
  void SetupPreview();
  // A test run in progress stops at its next time slice; the test runs again after the debounce.
  void AbandonTestRun();

  QMainWindow& window_;
  TMainHost& host_;
  TMethodsPresenter& methods_;
  TPreviewWidgets widgets_;
  bool busy_ = false;
  int runCount_ = 0;
  int abandonedCount_ = 0;
  int rowsInViewCount_ = 0;
  TScriptRunResult lastScriptRun_;
  bool autoTest_ = true;
  TDebounceTimer* StartBatchTimer = nullptr;
  TDebounceTimer* FileInfoTimer = nullptr;
  // Fires once the events of a change are done, for ShowRowsInView.
  QTimer* rowsTimer_ = nullptr;
  bool testRun_ = false;  // the run in progress is a test run
  bool abandon_ = false;
  bool rowsPending_ = false;  // ShowRowsInView was put off by a run or a hold
  bool held_ = false;
  std::unique_ptr<TProgress> progressForm_;
  std::optional<int> stoppedNotDone_;
  TBatchResultFrame* resultFrame_ = nullptr;
  QWidget* pnlLastResult = nullptr;
  TLinkLabel* lblStatusLastResult = nullptr;
  TfrmItemDetails* frmItemDetails = nullptr;
  TfrmItemPreview* frmItemPreview = nullptr;
};

}  // namespace qorv
