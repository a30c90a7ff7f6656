#pragma once
// The batch runner of the GUI: its events drive the status line, the progress dialog of a real batch, the error
// prompt and the result through a view. Between items it lets the event loop run in time slices. A real batch
// lets the user's keys and clicks through to its progress dialog alone (it is application-modal), whose Stop ends
// the batch early; nothing edits the list under it. A test run answers them, and when the view reports that
// something changed meanwhile, it stops at once, touching nothing more, by throwing TRunAbandoned.

#include "engine/BatchRunner.h"
#include "gui/widgets/TimeSlice.h"

class QString;
class QWidget;

namespace qorv {

class TProgress;

// Thrown out of a test run that its view gave up; not an error.
struct TRunAbandoned {};

// What a run shows and asks through.
class TBatchRunView {
 public:
  virtual ~TBatchRunView() = default;
  // The owner of the prompts.
  virtual QWidget& DialogParent() = 0;
  virtual void UpdateStatusBar() = 0;
  virtual void ShowRunStatus(const QString& text) = 0;
  // A new progress dialog for a real batch of Count items, shown.
  virtual TProgress& StartProgress(int count) = 0;
  // Null before a real batch started one, and after BatchStopped.
  virtual TProgress* Progress() = 0;
  // A real batch stopped before any file changed (at the error prompt or the extension question): the progress
  // dialog goes, and the rows and the status bar show the checked items' statuses and that the batch stopped.
  virtual void BatchStopped() = 0;
  // The rows First..Last show their new names and statuses (the end of a test run, a prompt of a real batch).
  virtual void RefreshItemRows(int first, int last) = 0;
  // The end of a real batch: the marked items that Run reached leave the list, the preview runs again, the result
  // shows.
  virtual void BatchDone(const TBatchRunner& run) = 0;
  // Whether the test run in progress is to stop: what it works on changed while it let events run.
  virtual bool RunAbandoned() const { return false; }
};

class TBatchRunnerGUI : public TBatchRunner {
 public:
  explicit TBatchRunnerGUI(TBatchRunView& view);

  void DoBatchStart() override;
  void DoBatchEnd() override;
  void DoItemDone(TRenInfo& item) override;
  bool ConfirmExtensionChange() override;
  bool ConfirmErrors() override;
  void DoMethodDone() override;
  void DoPassProgress() override;
  bool StopRequested() override;

 private:
  void Pump();
  // A prompt about the checked names comes with rows and counts that show them.
  void ShowCheckedNames();

  TBatchRunView& view_;
  TTimeSlice slice_;
  int testItemsDone_ = 0;
};

}  // namespace qorv
