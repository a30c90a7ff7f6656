#pragma once
// The batch runner of the GUI: its events drive the status line, the progress dialog of a real batch, the error
// prompt and the result through a view. Between items it lets the event loop run in time slices, holding the
// user's keys and clicks until the run returns, so that nothing edits the list under the runner.

#include "engine/BatchRunner.h"
#include "gui/widgets/TimeSlice.h"

class QString;
class QWidget;

namespace qorv {

class TProgress;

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
  // Null before a real batch started one, and after DropProgress.
  virtual TProgress* Progress() = 0;
  virtual void DropProgress() = 0;
  // The end of a test run: the rows First..Last show their new names.
  virtual void RefreshItemRows(int first, int last) = 0;
  // The end of a real batch: the marked items leave the list, the preview runs again, the result shows.
  virtual void BatchDone() = 0;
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

 private:
  void Pump();

  TBatchRunView& view_;
  TTimeSlice slice_;
};

}  // namespace qorv
