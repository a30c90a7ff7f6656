#include "gui/main/BatchRunnerGUI.h"

#include "items/BatchList.h"
#include "settings/Config.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/Progress.h"
#include "gui/dialogs/ProgressError.h"

namespace qorv {

namespace {

const TResourceString rsTestingNames("lang.status_testingnames", "Status: Testing names...");
const TResourceString rsConfirmExtChanged("lang.msg_confirm_extchanged",
                                          "The extension will be changed on some files. This can in some cases make "
                                          "the files unusable.\n\nDo you want to continue to rename anyway?");

}  // namespace

// Keys and clicks wait until a real run returns: nothing may add, remove or edit items the runner points at.
// A real batch lets them through once its modal progress dialog stands in front of the window.
TBatchRunnerGUI::TBatchRunnerGUI(TBatchRunView& view)
    : view_(view), slice_(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers) {}

void TBatchRunnerGUI::Pump() {
  if (slice_.Tick() && TestMode && view_.RunAbandoned()) throw TRunAbandoned();
}

void TBatchRunnerGUI::DoBatchStart() {
  TBatchRunner::DoBatchStart();
  view_.UpdateStatusBar();
  if (TestMode)
    view_.ShowRunStatus(Tr(rsTestingNames));
  else
    view_.StartProgress(Items->GetMarkedCount());
  // A test run changes no file: the window answers the user meanwhile, and a change ends the run. A real batch's
  // progress dialog is application-modal: clicks reach its Stop and nothing of the main window.
  slice_.SetFlags(QEventLoop::ExcludeSocketNotifiers);
  Pump();
}

void TBatchRunnerGUI::DoBatchEnd() {
  TBatchRunner::DoBatchEnd();
  if (TestMode)
    view_.RefreshItemRows(0, Items->GetCount() - 1);
  else
    view_.BatchDone(*this);
  view_.UpdateStatusBar();
}

void TBatchRunnerGUI::DoItemDone(TRenInfo& item) {
  TBatchRunner::DoItemDone(item);
  if (!TestMode)
    view_.Progress()->ItemDone(item);
  else if (++testItemsDone_ % TTimeSlice::kEntriesPerStep != 0)
    return;  // a test run's items come too fast to look at the clock for each
  Pump();
}

void TBatchRunnerGUI::ShowCheckedNames() {
  view_.RefreshItemRows(0, Items->GetCount() - 1);
  view_.UpdateStatusBar();
}

bool TBatchRunnerGUI::ConfirmExtensionChange() {
  if (!Config().ExtensionChangeWarning) return true;
  ShowCheckedNames();
  const bool go = GuiServices().AskYesNo(&view_.DialogParent(), Tr(rsConfirmExtChanged));
  if (!go) view_.BatchStopped();
  return go;
}

bool TBatchRunnerGUI::ConfirmErrors() {
  ShowCheckedNames();
  TProgressError dialog(*Items, ErrorCount, &view_.DialogParent());
  GuiServices().ExecDialog(dialog);
  if (!dialog.Skip) view_.BatchStopped();
  return dialog.Skip;
}

void TBatchRunnerGUI::DoMethodDone() {
  TBatchRunner::DoMethodDone();
  Pump();
}

void TBatchRunnerGUI::DoPassProgress() {
  TBatchRunner::DoPassProgress();
  Pump();
}
bool TBatchRunnerGUI::StopRequested() { return view_.Progress() && view_.Progress()->StopRequested(); }

}  // namespace qorv
