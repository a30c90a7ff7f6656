#pragma once
// The batch runner of the GUI: its events drive the main window's status line, the progress dialog of a real
// batch, the error prompt and the result frame. Between items it lets the event loop run in time slices, holding
// the user's keys and clicks until the run returns, so that nothing edits the list under the runner.

#include "engine/BatchRunner.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {

class TQorvMain;

class TBatchRunnerGUI : public TBatchRunner {
 public:
  explicit TBatchRunnerGUI(TQorvMain& main);

  void DoBatchStart() override;
  void DoBatchEnd() override;
  void DoItemDone(TRenInfo& item) override;
  bool ConfirmExtensionChange() override;
  bool ConfirmErrors() override;
  void DoMethodDone() override;

 private:
  void Pump();

  TQorvMain& main_;
  TTimeSlice slice_;
};

}  // namespace qorv
