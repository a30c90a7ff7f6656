#include "gui/main/BatchRunnerGUI.h"

#include <QLabel>

#include "core/BatchList.h"
#include "core/Config.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/Progress.h"
#include "gui/dialogs/ProgressError.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/TQorvMain.h"

namespace qorv {

namespace {

const TResourceString rsTestingNames("lang.status_testingnames", "Status: Testing names...");
const TResourceString rsConfirmExtChanged("lang.msg_confirm_extchanged",
                                          "The extension will be changed on some files. This can in some cases make "
                                          "the files unusable.\n\nDo you want to continue to rename anyway?");

}  // namespace

// Keys and clicks wait until the run returns: nothing may add, remove or edit items the runner points at.
TBatchRunnerGUI::TBatchRunnerGUI(TQorvMain& main)
    : main_(main), slice_(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers) {}

void TBatchRunnerGUI::Pump() { slice_.Tick(); }

void TBatchRunnerGUI::DoBatchStart() {
  TBatchRunner::DoBatchStart();
  main_.UpdateStatusBar();
  if (TestMode) {
    main_.lblStatusStatus->setText(Tr(rsTestingNames));
  } else {
    main_.ProgressForm = std::make_unique<TProgress>(&main_);
    // The dialog outlives the runner.
    main_.ProgressForm->OnAddItems = [&main = main_](const TPathList& paths) { main.AddItems(paths); };
    main_.ProgressForm->Start(Items->GetCount());
    main_.ProgressForm->show();
  }
  Pump();
}

void TBatchRunnerGUI::DoBatchEnd() {
  TBatchRunner::DoBatchEnd();
  if (TestMode) {
    main_.ItemsHelper->RefreshRows(0, Items->GetCount() - 1);
  } else {
    TProgress& progress = *main_.ProgressForm;
    main_.RemoveMarkedItems();
    main_.RefreshRows(true, false, 0, -1);
    main_.ShowBatchResultFrame(progress.SuccessfulItems, progress.ErrorItems, progress.AllItems,
                               progress.UnchangedItems);
    progress.ShowBatchResult();
  }
  main_.UpdateStatusBar();
}

void TBatchRunnerGUI::DoItemDone(TRenInfo& item) {
  TBatchRunner::DoItemDone(item);
  if (!TestMode) main_.ProgressForm->ItemDone(item);
  Pump();
}

bool TBatchRunnerGUI::ConfirmExtensionChange() {
  if (!Config().ExtensionChangeWarning) return true;
  return GuiServices().AskYesNo(&main_, Tr(rsConfirmExtChanged));
}

bool TBatchRunnerGUI::ConfirmErrors() {
  TProgressError dialog(*Items, ErrorCount, &main_);
  GuiServices().ExecDialog(dialog);
  if (!dialog.Skip) main_.ProgressForm.reset();
  return dialog.Skip;
}

void TBatchRunnerGUI::DoMethodDone() {
  TBatchRunner::DoMethodDone();
  Pump();
}

}  // namespace qorv
