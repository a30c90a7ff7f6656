#include "gui/main/PreviewPresenter.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/BatchMethod_Script.h"
#include "engine/BatchUseCase.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/PreRenaming.h"
#include "gui/frames/BatchResultFrame.h"
#include "gui/frames/ItemDetails.h"
#include "gui/frames/ItemPreview.h"
#include "gui/main/BatchRunnerGUI.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"
#include "gui/main/MainHost.h"
#include "gui/main/MainTexts.h"
#include "gui/main/MethodsPresenter.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {

namespace {

const TResourceString rsMethods("tqorvmain.prerenaming.methods", "Methods");
const TResourceString rsLastResult("tqorvmain.lblstatuslastresult.caption", "Last result");
const TResourceString rsStartBatch("tqorvmain.btnstartbatch.caption", "Start batch");
const TResourceString rsStartBatchKey("tqorvmain.btnstartbatch.shortcut", " (F9)");

constexpr int kPreviewDelayMs = 400;
constexpr int kFileInfoDelayMs = 200;

}  // namespace

TPreviewPresenter::TPreviewPresenter(QMainWindow& window, TMainHost& host, TMethodsPresenter& methods,
                                     const TPreviewWidgets& widgets)
    : window_(window), host_(host), methods_(methods), widgets_(widgets) {
  SetupPreviewTimers();
  SetupPreview();
}

TPreviewPresenter::~TPreviewPresenter() = default;

void TPreviewPresenter::SetupPreviewTimers() {
  StartBatchTimer = new TDebounceTimer(kPreviewDelayMs, &window_);
  StartBatchTimer->setObjectName("StartBatchTimer");
  // A change made before the window shows waits for it, and one made while the list is filled waits for the
  // filling: the timer fires again until then.
  connect(StartBatchTimer, &TDebounceTimer::timeout, this, Guarded([this] {
            if (window_.isVisible() && !held_)
              RunBatch(true);
            else
              StartBatchTimer->Restart();
          }));
  rowsTimer_ = new QTimer(this);
  rowsTimer_->setSingleShot(true);
  rowsTimer_->setInterval(0);
  connect(rowsTimer_, &QTimer::timeout, this, Guarded([this] { ShowRowsInView(); }));
  FileInfoTimer = new TDebounceTimer(kFileInfoDelayMs, &window_);
  FileInfoTimer->setObjectName("FileInfoTimer");
  connect(FileInfoTimer, &TDebounceTimer::timeout, this, Guarded([this] { FileInfoTimerTimer(); }));
}

void TPreviewPresenter::SetupPreview() {
  auto& lstItems = host_.ListHelper().Grid();
  QPushButton* btnStartBatch = widgets_.StartBatch;
  connect(btnStartBatch, &QPushButton::clicked, this, Guarded([this] { ShowPreRenaming(); }));
  connect(lstItems.selectionModel(), &QItemSelectionModel::currentChanged, this,
          Guarded([this] { FileInfoTimer->Restart(); }));

  auto* startKey = new QShortcut(QKeySequence(Qt::Key_F9), &window_);
  connect(startKey, &QShortcut::activated, this, Guarded([this] { ShowPreRenaming(); }));
  OnLanguageChanged(btnStartBatch, [btnStartBatch] { btnStartBatch->setText(Tr(rsStartBatch) + Tr(rsStartBatchKey)); });

  pnlLastResult = new QWidget;
  pnlLastResult->setObjectName("pnlLastResult");
  auto* lastLayout = new QVBoxLayout(pnlLastResult);
  lastLayout->setContentsMargins(0, 0, 0, 0);
  pnlLastResult->hide();
  widgets_.ListPanel->addWidget(pnlLastResult);
  lblStatusLastResult = new TLinkLabel;
  lblStatusLastResult->setObjectName("lblStatusLastResult");
  lblStatusLastResult->hide();
  window_.statusBar()->addPermanentWidget(lblStatusLastResult);
  OnLanguageChanged(lblStatusLastResult, [label = lblStatusLastResult] { label->setText(Tr(rsLastResult)); });
  connect(lblStatusLastResult, &TLinkLabel::clicked, this,
          Guarded([this] { SetLastResultVisible(!pnlLastResult->isVisible()); }));

  // Each frame takes its page's place holder below the title.
  auto place = [](QWidget* page, QWidget* frame) {
    auto* layout = static_cast<QBoxLayout*>(page->layout());
    delete layout->takeAt(layout->count() - 1);
    layout->addWidget(frame, 1);
  };
  frmItemDetails = new TfrmItemDetails;
  place(widgets_.DetailsPage, frmItemDetails);
  frmItemPreview = new TfrmItemPreview;
  place(widgets_.PreviewPage, frmItemPreview);
  connect(widgets_.LeftPages, &QStackedWidget::currentChanged, this, Guarded([this] { FileInfoTimerTimer(); }));
  // The details keep a pointer to their item: they let go before the list frees any item, not when the timer
  // fires, so that a new item at a reused address never passes for the old one.
  auto forget = [this] {
    frmItemDetails->SetItem(nullptr);
    FileInfoTimer->Restart();
  };
  connect(&host_.ListHelper().Model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
  connect(&host_.ListHelper().Model(), &QAbstractItemModel::modelAboutToBeReset, this, forget);
  // A test run lets the user work on the list; what it runs over must not change under it.
  TItemsModel& model = host_.ListHelper().Model();
  const auto abandon = [this] { AbandonTestRun(); };
  connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, abandon);
  connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, abandon);
  connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, this, abandon);
  connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, abandon);
  connect(&model, &TItemsModel::checkboxChanged, this, abandon);
}

void TPreviewPresenter::RunBatch(bool testMode) {
  if (busy_) return;
  bool abandoned = false;
  {
    struct TBusyScope {
      bool& Busy;
      explicit TBusyScope(bool& busy) : Busy(busy) { Busy = true; }
      ~TBusyScope() { Busy = false; }
    } busy(busy_);
    testRun_ = testMode;
    abandon_ = false;
    struct TInputWatch {
      QObject* Filter;
      explicit TInputWatch(QObject* filter) : Filter(filter) {
        if (Filter) QCoreApplication::instance()->installEventFilter(Filter);
      }
      ~TInputWatch() {
        if (Filter) QCoreApplication::instance()->removeEventFilter(Filter);
      }
    } watch(testMode ? this : nullptr);
    // A test run covers every change scheduled before it; a change during it ends it and schedules anew.
    if (testMode) StartBatchTimer->Stop();
    TBatchRunnerGUI runner(*this);
    TBatchUseCase batch(runner, host_.ShownList());
    ++runCount_;
    stoppedNotDone_.reset();
    methods_.MethodList().RenumberHeaders();
    batch.SetJob(methods_.CurrentJob());
    const auto keepScriptRun = [this, &runner] { lastScriptRun_ = runner.TakeScriptResult(); };
    try {
      batch.Run(testMode);
    } catch (const TRunAbandoned&) {
      abandoned = true;
    } catch (...) {
      keepScriptRun();
      // Before its end the progress dialog has no button, and it is modal: it would hold the window.
      progressForm_.reset();
      UpdateStatusBar();
      throw;
    }
    if (!abandoned) {
      keepScriptRun();
      widgets_.GPSValues->setEnabled(runner.NeedsGps);
    }
  }
  if (abandoned) {
    ++abandonedCount_;
    // The items hold part of a run: the change that ended it gets a whole one after the debounce.
    StartBatchTimer->Restart();
    if (rowsPending_) ShowRowsInView();
    return;
  }
  // The whole run has left nothing for the rows in view.
  rowsPending_ = false;
  rowsTimer_->stop();
}

void TPreviewPresenter::AbandonTestRun() {
  if (busy_ && testRun_) abandon_ = true;
}

bool TPreviewPresenter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Shortcut:
      AbandonTestRun();
      break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop: {
      // Looking through the list (scrolling, selecting) leaves the run alone; what changes items reaches
      // AbandonTestRun through the model. The window's own events come to its widgets as well.
      auto* widget = qobject_cast<QWidget*>(watched);
      QWidget& grid = host_.ListHelper().Grid();
      if (widget && widget != &grid && !grid.isAncestorOf(widget)) AbandonTestRun();
      break;
    }
    default:
      break;
  }
  return false;
}

void TPreviewPresenter::SchedulePreview() {
  AbandonTestRun();
  if (!autoTest_) return;
  StartBatchTimer->Restart();
  rowsTimer_->start();
}

void TPreviewPresenter::SetAutoTest(bool on) {
  autoTest_ = on;
  if (on)
    RunBatch(true);
  else
    CancelScheduledPreview();
}

void TPreviewPresenter::CancelScheduledPreview() {
  StartBatchTimer->Stop();
  rowsTimer_->stop();
}

void TPreviewPresenter::ShowRowsInView() {
  if (busy_ || held_) {
    rowsPending_ = true;
    return;
  }
  rowsPending_ = false;
  TBatchList& list = host_.ShownList();
  TItemsGrid& grid = host_.ListHelper().Grid();
  if (!window_.isVisible() || list.GetCount() == 0) return;
  const int first = grid.rowAt(0);
  if (first < 0) return;
  int last = grid.rowAt(grid.viewport()->height() - 1);
  if (last < 0) last = list.GetCount() - 1;
  // The names of the rows in view need the methods over every row above them: deep in a long list that is most of
  // a whole run, which the debounced test run does anyway.
  constexpr int kRowsInViewReach = 5000;
  if (last >= kRowsInViewReach) return;
  TBatchRunner runner;
  runner.Items = &list;
  runner.Job = methods_.CurrentJob();
  // A script may take up to its time limit: typing into one waits for the debounced run, not each key.
  for (const auto& method : runner.Job.Methods)
    if (method->Active && method->GetMethodName() == TBatchMethodScript::kMethodId) return;
  ++rowsInViewCount_;
  try {
    runner.RunNames(last + 1);
  } catch (const std::exception&) {
    // The test run that follows meets the same error and reports it.
  }
  host_.ListHelper().RefreshRows(first, last);
}

void TPreviewPresenter::RefreshRows(bool forceTest, bool debounce, int first, int last) {
  AbandonTestRun();
  const int count = host_.ShownList().GetCount();
  if (count > 0) {
    if (first < 0 || first >= count) first = 0;
    if (last < 0 || last >= count) last = count - 1;
    host_.ListHelper().RefreshRows(first, last);
    if (forceTest || autoTest_) {
      if (debounce) {
        StartBatchTimer->Restart();
      } else if (!busy_) {
        RunBatch(true);  // counts the status bar itself, once
        return;
      }
    }
  }
  // An emptied list still needs its counts.
  UpdateStatusBar();
}

void TPreviewPresenter::ShowPreRenaming() {
  if (busy_ && testRun_) {
    // The user's batch waits for the test run in progress to stop rather than being refused by it.
    AbandonTestRun();
    QTimer::singleShot(0, this, Guarded([this] { ShowPreRenaming(); }));
    return;
  }
  TBatchList& list = host_.ShownList();
  TPreRenaming dialog(list.GetCount(), &window_);
  int active = 0;
  for (const auto& method : methods_.MethodList().Methods()) active += method->Active;
  dialog.AddRow(Tr(rsMethods) + ":", QString::number(active));
  dialog.AddRow(Tr(rsItems) + ":", QString::number(list.GetMarkedCount()));
  dialog.AddRow(Tr(rsBatchModeLabel), methods_.BatchModeCaption());
  if (methods_.BatchMode() != TBatchMode::Rename)
    dialog.AddRow(Tr(rsOutputFolderLabel), QString::fromStdString(methods_.OutputFolderMethod().OutputFolder));
  if (Config().SkipPreRenaming || GuiServices().ExecDialog(dialog) == QDialog::Accepted) RunBatch(false);
}

void TPreviewPresenter::ShowBatchResultFrame(const TPathList& successful, const TPathList& errors, const TPathList& all,
                                     const TPathList& unchanged, const TBatchEnd& end) {
  delete resultFrame_;
  resultFrame_ = new TBatchResultFrame(successful, errors, all, unchanged, end, pnlLastResult);
  pnlLastResult->layout()->addWidget(resultFrame_);
  resultFrame_->OnAddItems = [this](const TPathList& paths) { host_.AddItems(paths); };
  resultFrame_->OnShowErrors = [this] {
    if (!progressForm_) return;
    progressForm_->btnSeeErrorsClick();
    GuiServices().ExecDialog(*progressForm_);
  };
  resultFrame_->OnClose = [this] { SetLastResultVisible(false); };
  resultFrame_->OnItemsReverted = [this](const std::vector<TUndoItem>& reverted) { host_.ItemsReverted(reverted); };
  SetLastResultVisible(true);
  UpdateStatusBar();
}

void TPreviewPresenter::UndoWindowClosed(const std::vector<std::string>& revertedFiles,
                                         const std::vector<TUndoItem>& reverted) {
  if (resultFrame_) resultFrame_->BatchUndone(revertedFiles);
  host_.ItemsReverted(reverted);
}

void TPreviewPresenter::SetLastResultVisible(bool visible) {
  pnlLastResult->setVisible(visible);
  if (visible) lblStatusLastResult->show();
}

void TPreviewPresenter::FileInfoTimerTimer() {
  FileInfoTimer->Stop();
  TRenInfo* item = host_.ListHelper().CurrentItem();
  if (frmItemDetails->isVisible()) frmItemDetails->SetItem(item);
  if (frmItemPreview->isVisible()) frmItemPreview->SetItem(item);
}

QWidget& TPreviewPresenter::DialogParent() { return window_; }

void TPreviewPresenter::UpdateStatusBar() { host_.UpdateStatusBar(); }

void TPreviewPresenter::ShowRunStatus(const QString& text) { host_.ShowRunStatus(text); }

TProgress& TPreviewPresenter::StartProgress(int count) {
  progressForm_ = std::make_unique<TProgress>(&window_);
  // The dialog outlives the runner.
  progressForm_->OnAddItems = [this](const TPathList& paths) { host_.AddItems(paths); };
  progressForm_->Start(count);
  progressForm_->show();
  return *progressForm_;
}

void TPreviewPresenter::RefreshItemRows(int first, int last) { host_.ListHelper().RefreshRows(first, last); }

void TPreviewPresenter::BatchStopped() {
  progressForm_.reset();
  stoppedNotDone_ = host_.ShownList().GetMarkedCount();
  host_.ListHelper().RefreshRows(0, host_.ShownList().GetCount() - 1);
  UpdateStatusBar();
}

void TPreviewPresenter::BatchDone(const TBatchRunner& run) {
  TProgress& progress = *progressForm_;
  // The checked items that took part leave the shown list; those a stop left stay checked for another start.
  host_.ListHelper().RemoveMarked(run.FirstNotDone);
  if (run.NotDoneCount > 0) stoppedNotDone_ = run.NotDoneCount;
  RefreshRows(true, false, 0, -1);
  ShowBatchResultFrame(progress.SuccessfulItems, progress.ErrorItems, progress.AllItems, progress.UnchangedItems,
                       {run.NotDoneCount, run.UndoFileName});
  progress.ShowBatchResult(run.NotDoneCount);
}

}  // namespace qorv
