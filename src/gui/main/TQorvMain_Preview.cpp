// The main window's preview and batch: the runs of the batch runner, the debounce that schedules the preview, the
// real batch with its confirmation and result, and the side panels that show the selected item.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/BatchList.h"
#include "core/Config.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/PreRenaming.h"
#include "gui/frames/BatchResultFrame.h"
#include "gui/frames/ItemDetails.h"
#include "gui/frames/ItemPreview.h"
#include "gui/main/BatchRunnerGUI.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"
#include "gui/main/MainTexts.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {

namespace {

const TResourceString rsMethods("tqorvmain.prerenaming.methods", "Methods");
const TResourceString rsLastResult("tqorvmain.lblstatuslastresult.caption", "Last result");
const TResourceString rsStartBatchKey("tqorvmain.btnstartbatch.shortcut", " (F9)");

constexpr int kPreviewDelayMs = 400;
constexpr int kFileInfoDelayMs = 200;

}  // namespace

void TQorvMain::SetupPreviewTimers() {
  StartBatchTimer = new TDebounceTimer(kPreviewDelayMs, this);
  StartBatchTimer->setObjectName("StartBatchTimer");
  // A change made before the window shows waits for it: the timer fires again until then.
  connect(StartBatchTimer, &TDebounceTimer::timeout, this, Guarded([this] {
            if (isVisible())
              RunBatch(true);
            else
              StartBatchTimer->Restart();
          }));
  FileInfoTimer = new TDebounceTimer(kFileInfoDelayMs, this);
  FileInfoTimer->setObjectName("FileInfoTimer");
  connect(FileInfoTimer, &TDebounceTimer::timeout, this, Guarded([this] { FileInfoTimerTimer(); }));
}

void TQorvMain::SetupPreview() {
  // Moving quickly through the list restarts the timer at each step, so the side panels need not
  // load every item passed on the way.
  connect(lstItems->selectionModel(), &QItemSelectionModel::currentChanged, this,
          Guarded([this] { FileInfoTimer->Restart(); }));

  auto* startKey = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(startKey, &QShortcut::activated, this, Guarded([this] { ShowPreRenaming(); }));
  OnLanguageChanged(btnStartBatch, [this] {
    // A language change sets the caption anew without the key, so it is appended again. The check
    // on the ending keeps it from being added twice.
    if (!btnStartBatch->text().endsWith(Tr(rsStartBatchKey))) btnStartBatch->setText(btnStartBatch->text() + Tr(rsStartBatchKey));
  });

  pnlLastResult = new QWidget;
  pnlLastResult->setObjectName("pnlLastResult");
  auto* lastLayout = new QVBoxLayout(pnlLastResult);
  lastLayout->setContentsMargins(0, 0, 0, 0);
  pnlLastResult->hide();
  listHost_->addWidget(pnlLastResult);
  lblStatusLastResult = new TLinkLabel;
  lblStatusLastResult->setObjectName("lblStatusLastResult");
  lblStatusLastResult->hide();
  statusBar()->addPermanentWidget(lblStatusLastResult);
  OnLanguageChanged(lblStatusLastResult, [this] { lblStatusLastResult->setText(Tr(rsLastResult)); });
  connect(lblStatusLastResult, &TLinkLabel::clicked, this,
          Guarded([this] { SetLastResultVisible(!pnlLastResult->isVisible()); }));

  // Each frame takes its page's place holder below the title.
  auto place = [this](const char* page, QWidget* frame) {
    auto* layout = static_cast<QBoxLayout*>(pnlLeftPages->findChild<QWidget*>(page)->layout());
    delete layout->takeAt(layout->count() - 1);
    layout->addWidget(frame, 1);
  };
  frmItemDetails = new TfrmItemDetails;
  place("FileInfoPanel", frmItemDetails);
  frmItemPreview = new TfrmItemPreview;
  place("PreviewPanel", frmItemPreview);
  // FileInfoTimerTimer skips hidden frames, so a page that comes into view is filled at once with
  // the current item.
  connect(pnlLeftPages, &QStackedWidget::currentChanged, this, Guarded([this] { FileInfoTimerTimer(); }));
  // The details keep a pointer to their item: they let go before the list frees any item, not when the timer
  // fires, so that a new item at a reused address never passes for the old one.
  auto forget = [this] {
    // The pointer is dropped immediately, while the item still exists; the restarted timer later
    // shows whichever item is current by then.
    frmItemDetails->SetItem(nullptr);
    FileInfoTimer->Restart();
  };
  connect(&ItemsHelper->Model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
  connect(&ItemsHelper->Model(), &QAbstractItemModel::modelAboutToBeReset, this, forget);
}

// Carries out both the preview (testMode true) and the real batch. A call made while a run is in
// progress is dropped, not queued, which matters because the runner's windows can let further
// events in.
void TQorvMain::RunBatch(bool testMode) {
  if (Busy) return;
  // The destructor clears Busy on every way out, including the rethrow below. If it stayed set, no
  // later run would start.
  struct TBusyScope {
    bool& Busy;
    explicit TBusyScope(bool& busy) : Busy(busy) { Busy = true; }
    ~TBusyScope() { Busy = false; }
  } busy(Busy);
  TBatchRunnerGUI runner(*this);
  ++RunCount;
  runner.Items = FileMode ? &FilesList : &FoldersList;
  // Headers are renumbered before CurrentJob() is called, so the job is made from the method list
  // in its numbered state.
  MethodList.RenumberHeaders();
  runner.Job = CurrentJob();
  // Called on both the normal and the failing path, so the script result of a failed run is kept
  // as well. It has to run while the runner still exists.
  const auto keepScriptRun = [this, &runner] { LastScriptRun = runner.TakeScriptResult(); };
  try {
    runner.Run(testMode);
  } catch (...) {
    keepScriptRun();
    // Before its end the progress dialog has no button, and it is modal: it would hold the window.
    ProgressForm.reset();
    UpdateStatusBar();
    throw;
  }
  keepScriptRun();
  // Reached only after a run without an exception; a failed run leaves the command as it was.
  mniGPSValues->setEnabled(runner.NeedsGps);
}

void TQorvMain::SchedulePreview() {
  if (AutoRefresh->isChecked()) StartBatchTimer->Restart();
}

// Repaints the rows and then, if forced or if auto refresh is on, starts a test run at once or
// through the timer. Without an immediate run it updates the status bar itself.
void TQorvMain::RefreshRows(bool forceTest, bool debounce, int first, int last) {
  const int count = CurrentList->GetCount();
  if (count > 0) {
    // Bounds outside the list fall back to its ends. With 5 items, first 7 becomes 0 and last -1
    // becomes 4.
    if (first < 0 || first >= count) first = 0;
    if (last < 0 || last >= count) last = count - 1;
    ItemsHelper->RefreshRows(first, last);
    if (forceTest || AutoRefresh->isChecked()) {
      if (debounce) {
        // Restarts the timer directly: SchedulePreview would ignore a forced test while auto
        // refresh is off.
        StartBatchTimer->Restart();
      } else if (!Busy) {
        RunBatch(true);  // counts the status bar itself, once
        return;
      }
    }
  }
  // An emptied list still needs its counts.
  UpdateStatusBar();
}

void TQorvMain::ReadItemsAgain() {
  // The wait comes before the items are analysed again, so reading does not begin while ExifTool
  // is still being waited for.
  WaitForExifTool();
  CurrentList->Analyse(0, CurrentList->GetCount());
  RefreshRows(true, false, 0, -1);
}

void TQorvMain::ShowPreRenaming() {
  TPreRenaming dialog(CurrentList->GetCount(), this);
  int active = 0;
  // Active is added as 0 or 1, which makes the sum the number of methods switched on.
  for (const TBatchMethod* method : MethodList.Methods()) active += method->Active;
  dialog.AddRow(Tr(rsMethods) + ":", QString::number(active));
  dialog.AddRow(Tr(rsItems) + ":", QString::number(CurrentList->GetMarkedCount()));
  dialog.AddRow(lblBatchMode->text(), cbBatchMode->currentText());
  if (BatchMode != TBatchMode::Rename) dialog.AddRow(lblOutputFolder->text(), edtOutputFolder->text());
  // The setting is tested first, so with it on the dialog is never shown and the real batch starts
  // straight away.
  if (Config().SkipPreRenaming || GuiServices().ExecDialog(dialog) == QDialog::Accepted) RunBatch(false);
}

void TQorvMain::RemoveMarkedItems() { ItemsHelper->RemoveMarked(); }

void TQorvMain::ShowBatchResultFrame(const TPathList& successful, const TPathList& errors, const TPathList& all,
                                     const TPathList& unchanged) {
  // Only one result is kept. Deleting the old frame also takes it out of the panel's layout, so
  // the new one does not end up below it.
  delete ResultFrame;
  ResultFrame = new TBatchResultFrame(successful, errors, all, unchanged, pnlLastResult);
  pnlLastResult->layout()->addWidget(ResultFrame);
  ResultFrame->OnAddItems = [this](const TPathList& paths) { AddItems(paths); };
  ResultFrame->OnShowErrors = [this] {
    // The progress form may be gone by the time the link is used, for instance after a later run
    // failed and reset it.
    if (!ProgressForm) return;
    ProgressForm->btnSeeErrorsClick();
    GuiServices().ExecDialog(*ProgressForm);
  };
  ResultFrame->OnClose = [this] { SetLastResultVisible(false); };
  SetLastResultVisible(true);
  UpdateStatusBar();
}

void TQorvMain::SetLastResultVisible(bool visible) {
  pnlLastResult->setVisible(visible);
  // The status bar link appears with the first result and is not hidden along with the panel, so
  // that a closed result can be opened again.
  if (visible) lblStatusLastResult->show();
}

void TQorvMain::FileInfoTimerTimer() {
  // This is also called directly on a page change, so a pending timeout is cancelled to avoid
  // loading the same item twice.
  FileInfoTimer->Stop();
  TRenInfo* item = ItemsHelper->CurrentItem();
  // Only visible frames receive the item, which saves reading details nobody sees. With no current
  // item, null is passed and the frame is emptied.
  if (frmItemDetails->isVisible()) frmItemDetails->SetItem(item);
  if (frmItemPreview->isVisible()) frmItemPreview->SetItem(item);
}

}  // namespace qorv
