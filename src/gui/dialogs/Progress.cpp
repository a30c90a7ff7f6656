/*
 * Follows a batch, sorts its items into result lists and hands one of these on at the end. Start
 * sets the total, ItemDone then files each item, and ShowBatchResult sets ended_ and switches to
 * the final look. Until ended_ is set, closeEvent and reject refuse to close, and btnStopClick
 * merely leaves a request that the runner reads through StopRequested. Closing after the end
 * passes the group chosen in cbAddFiles to OnAddItems, at most once. Start resets the two counters
 * but not the lists or flags, so each batch needs a dialog of its own.
 */
#include "gui/dialogs/Progress.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <fmt/printf.h>

#include "settings/Config.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/ReportView.h"

namespace qorv {

const TResourceString rsNone("lang.txtnone", "None");
const TResourceString rsAllItems("lang.txtallitems", "All items");
const TResourceString rsWithErrors("lang.txtwitherrors", "Items with errors");
const TResourceString rsWithoutErrors("lang.txtwithouterrors", "Items without errors");
const TResourceString rsUnchangedItems("lang.txtunchangeditems", "Unchanged items");

namespace {

const TResourceString rsCaption("tprogress.caption", "Progress");
const TResourceString rsPleaseWait("tprogress.lblpleasewait.caption", "Please wait while performing batch...");
const TResourceString rsTotalFiles("tprogress.lbltotalfiles.caption", "Total number of files: ");
const TResourceString rsErrorsFound("tprogress.lblerrorsfound.caption", "Errors found:");
const TResourceString rsDone("tprogress.lbldone.caption", "Done:");
const TResourceString rsDoneOf("tprogress.lbldonevalue.caption", "%d of %d");
const TResourceString rsStop("tprogress.btnstop.caption", "Stop");
const TResourceString rsStopped("tprogress.stopped", "Stopped: %d item was not done.",
                                "Stopped: %d items were not done.");
const TResourceString rsSeeErrors("tprogress.btnseeerrors.caption", "See Errors");
const TResourceString rsColFilename("tprogress.listview1.columns[0].caption", "Filename");
const TResourceString rsColErrorCode("tprogress.listview1.columns[1].caption", "Error code");
const TResourceString rsColErrorDesc("tprogress.listview1.columns[2].caption", "Error description");
const TResourceString rsPanelTotal("tprogress.statusbar1.panels[0].text", "Total files:");
const TResourceString rsPanelSuccessful("tprogress.statusbar1.panels[1].text", "Successful:");
const TResourceString rsPanelErrors("tprogress.statusbar1.panels[2].text", "Errors:");
const TResourceString rsAddFiles("tprogress.lbladdfiles.caption", "Add files:");
const TResourceString rsNeverAskAgain("tprogress.chkneveraskagain.caption", "Never ask again");
const TResourceString rsOkButton("tprogress.btnok.caption", "OK");

// Lies outside the combo's indexes 0 to 4, so it cannot be taken for a stored choice. With this
// setting ShowBatchResult leaves the dialog open even when nothing failed.
constexpr int kAskAfterBatch = 100;

void SetErrorColour(QLabel* label, bool error) {
  QPalette p = label->palette();
  // The normal colour comes from the application's palette, since the label's own may still hold
  // the error colour of an earlier call.
  p.setColor(QPalette::WindowText, error ? AppColors().StatusColorError : QApplication::palette().color(QPalette::WindowText));
  label->setPalette(p);
}

}  // namespace

TProgress::TProgress(QWidget* parent) : QDialog(parent) {
  setObjectName("Progress");
  setWindowModality(Qt::ApplicationModal);
  setCursor(Qt::WaitCursor);
  auto* layout = new QVBoxLayout(this);

  pnlProgress = new QWidget;
  pnlProgress->setObjectName("pnlProgress");
  auto* progress = new QGridLayout(pnlProgress);
  lblPleaseWait = new QLabel;
  lblTotalFiles = new QLabel;
  lblTotalFilesValue = new QLabel("0");
  lblTotalFilesValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblDone = new QLabel;
  lblDoneValue = new QLabel;
  lblDoneValue->setObjectName("lblDoneValue");
  lblDoneValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblErrorsFound = new QLabel;
  lblErrorsFoundValue = new QLabel("0");
  lblErrorsFoundValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setTextVisible(false);
  btnSeeErrors = new QPushButton;
  btnSeeErrors->setObjectName("btnSeeErrors");
  btnSeeErrors->setAutoDefault(false);
  btnSeeErrors->hide();
  btnStop = new QPushButton;
  btnStop->setObjectName("btnStop");
  btnStop->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnStop);
  buttons->addWidget(btnSeeErrors);
  progress->addWidget(lblPleaseWait, 0, 0, 1, 2);
  progress->addWidget(lblTotalFiles, 1, 0);
  progress->addWidget(lblTotalFilesValue, 1, 1);
  progress->addWidget(lblDone, 2, 0);
  progress->addWidget(lblDoneValue, 2, 1);
  progress->addWidget(lblErrorsFound, 3, 0);
  progress->addWidget(lblErrorsFoundValue, 3, 1);
  progress->addWidget(ProgressBar1, 4, 0, 1, 2);
  progress->addLayout(buttons, 5, 0, 1, 2);
  progress->setColumnMinimumWidth(0, 260);

  pnlErrors = new QWidget;
  pnlErrors->setObjectName("pnlErrors");
  auto* errors = new QVBoxLayout(pnlErrors);
  errors->setContentsMargins(0, 0, 0, 0);
  ListView1 = NewReportView("ListView1", {250, 75, 0});
  StatusBar1 = new QStatusBar;
  StatusBar1->setSizeGripEnabled(false);
  // Holds the addresses of the members, so that the loop can assign the new labels to them.
  for (QLabel** panel : {&panelTotal_, &panelSuccessful_, &panelErrors_}) {
    *panel = new QLabel;
    (*panel)->setMinimumWidth(150);
    StatusBar1->addWidget(*panel);
  }
  errors->addWidget(ListView1, 1);
  errors->addWidget(StatusBar1);
  pnlErrors->hide();

  Panel1 = new QWidget;
  Panel1->setObjectName("Panel1");
  // The check box has a row of its own, so that a long caption does not squeeze the choices.
  auto* bottom = new QGridLayout(Panel1);
  bottom->setContentsMargins(0, 0, 0, 0);
  lblAddFiles = new QLabel;
  cbAddFiles = new QComboBox;
  cbAddFiles->setObjectName("cbAddFiles");
  chkNeverAskAgain = new QCheckBox;
  chkNeverAskAgain->setObjectName("chkNeverAskAgain");
  btnOK = new QPushButton;
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  bottom->addWidget(lblAddFiles, 0, 0);
  bottom->addWidget(cbAddFiles, 0, 1, 1, 2);
  bottom->addWidget(chkNeverAskAgain, 1, 0, 1, 2);
  bottom->addWidget(btnOK, 1, 2, Qt::AlignRight);
  bottom->setColumnStretch(1, 1);
  Panel1->hide();

  layout->addWidget(pnlProgress, 1);
  layout->addWidget(pnlErrors, 1);
  layout->addWidget(Panel1);

  connect(btnStop, &QPushButton::clicked, this, Guarded([this] { btnStopClick(); }));
  connect(btnSeeErrors, &QPushButton::clicked, this, Guarded([this] { btnSeeErrorsClick(); }));
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  // Has to follow the creation of the widgets, because retranslate uses them without null checks.
  OnLanguageChanged(this, [this] { retranslate(); });
  // The first fill must be made here: retranslate refills the combo only when it already has
  // entries. The lists are still empty, so no counts are shown.
  FillAddChoices(false);
  const int choice = Config().AddFilesAfterBatch;
  // Preselects a stored group: 3 gives "Items without errors", while 0 and kAskAfterBatch both
  // give "None".
  cbAddFiles->setCurrentIndex(choice >= 1 && choice <= 4 ? choice : 0);
  FitSize(QSize(420, 240), true);
}

void TProgress::FitSize(QSize least, bool fixed) {
  // At least what the texts of the language need.
  const QSize size = layout()->totalMinimumSize().expandedTo(least);
  // expandedTo takes the larger value of each dimension: a layout minimum of 450 x 200 with a
  // least size of 420 x 240 gives 450 x 240. Equal minimum and maximum then pin the dialog, and
  // QWIDGETSIZE_MAX lifts an earlier pin.
  setMinimumSize(size);
  setMaximumSize(fixed ? size : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  resize(size);
}

void TProgress::retranslate() {
  setWindowTitle(Tr(rsCaption));
  // The label has two uses: notDone_ is 0 until a stopped batch reports its leftovers, and from
  // then on the text tells how many there are.
  lblPleaseWait->setText(notDone_ > 0 ? TrCount(rsStopped, notDone_) : Tr(rsPleaseWait));
  lblTotalFiles->setText(Tr(rsTotalFiles));
  lblDone->setText(Tr(rsDone));
  ShowCounts();
  btnStop->setText(Tr(rsStop));
  lblErrorsFound->setText(Tr(rsErrorsFound));
  btnSeeErrors->setText(Tr(rsSeeErrors));
  ListView1->setHeaderLabels({Tr(rsColFilename), Tr(rsColErrorCode), Tr(rsColErrorDesc)});
  lblAddFiles->setText(Tr(rsAddFiles));
  chkNeverAskAgain->setText(Tr(rsNeverAskAgain));
  btnOK->setText(Tr(rsOkButton));
  // While the batch runs the lists are still growing, so a change of language in between shows the
  // captions without figures.
  const bool counts = ended_;
  panelTotal_->setText(Tr(rsPanelTotal) + (counts ? QString(" %1").arg(AllItems.size()) : QString()));
  panelSuccessful_->setText(Tr(rsPanelSuccessful) + (counts ? QString(" %1").arg(SuccessfulItems.size()) : QString()));
  panelErrors_->setText(Tr(rsPanelErrors) + (counts ? QString(" %1").arg(ErrorItems.size()) : QString()));
  if (cbAddFiles->count() > 0) FillAddChoices(counts);
}

void TProgress::FillAddChoices(bool withCounts) {
  // Read before clear(), which resets the index; the user's choice thus survives a refill.
  int selected = cbAddFiles->currentIndex();
  if (selected < 0 || selected > 4) selected = 0;
  auto entry = [withCounts](const TResourceString& text, const TPathList& list) {
    return withCounts ? QString("%1 (%2)").arg(Tr(text)).arg(list.size()) : Tr(text);
  };
  cbAddFiles->clear();
  // The order is a contract: closeEvent turns these indexes into lists and the setting stores them
  // as numbers. A further entry also means raising the limit of 4 here, in the constructor and in
  // closeEvent.
  cbAddFiles->addItems({Tr(rsNone), entry(rsAllItems, AllItems), entry(rsWithErrors, ErrorItems),
                        entry(rsWithoutErrors, SuccessfulItems), entry(rsUnchangedItems, UnchangedItems)});
  cbAddFiles->setCurrentIndex(selected);
}

void TProgress::Start(int count) {
  total_ = count;
  done_ = 0;
  // With a count of 0 the bar's minimum and maximum are both 0, which Qt draws as a busy
  // indicator.
  ProgressBar1->setMaximum(count);
  lblTotalFilesValue->setText(QString::number(count));
  ShowCounts();
}

void TProgress::ShowCounts() {
  // QProgressBar ignores values beyond its maximum, hence the cap: at 12 done of 10 the bar stands
  // at 10 while the label says "12 of 10".
  ProgressBar1->setValue(std::min(done_, total_));
  lblDoneValue->setText(QString::fromStdString(fmt::sprintf(ResStr(rsDoneOf), done_, total_)));
  lblErrorsFoundValue->setText(QString::number(ErrorItems.size()));
  // Restarts the clock that ItemDone reads. Start also comes through here, so the timer is running
  // before the first item is reported.
  shown_.start();
}

void TProgress::ItemDone(const TRenInfo& item) {
  // Each item goes into AllItems and into either SuccessfulItems or ErrorItems; UnchangedItems
  // repeats some of the successful ones. Ten items with two failures and three unchanged give 10,
  // 8, 2 and 3.
  ++done_;
  if (IsStatusOK(item.ErrorCode())) {
    // An ignored duplicate was not touched: it is still at its original path.
    AllItems.push_back(item.ErrorCode() == kStatusIgnoredDuplicate ? item.Filename() : item.GetNewFullPath());
    // Reuses the path chosen above, so both lists name the same place for an ignored duplicate.
    SuccessfulItems.push_back(AllItems.back());
    if (!item.IsChanged()) UnchangedItems.push_back(item.Filename());
  } else {
    // A failed item is listed under Filename() and not under its new path.
    AllItems.push_back(item.Filename());
    ErrorItems.push_back(item.Filename());
    auto* row = new QTreeWidgetItem(ListView1, {QString::fromStdString(item.Filename()),
                                                QString::number(item.ErrorCode()),
                                                QString::fromStdString(item.GetStatusText())});
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The column may be too narrow for a long path, so the tooltip repeats it in full.
    row->setToolTip(0, row->text(0));
  }
  // Labels cost a layout each: a batch of many fast items shows its counts by time, not per item.
  if (shown_.elapsed() >= kShowEveryMs) ShowCounts();
}

void TProgress::btnStopClick() {
  stopRequested_ = true;
  btnStop->setEnabled(false);
}

void TProgress::ShowBatchResult(int notDone) {
  // Must come first: retranslate shows the counts only once this is set, and the btnOKClick at the
  // end would otherwise have its close refused.
  ended_ = true;
  notDone_ = notDone;
  ShowCounts();
  Panel1->show();
  // Without leftovers the label would still ask the user to wait, so it is hidden.
  lblPleaseWait->setVisible(notDone > 0);
  btnStop->hide();
  btnSeeErrors->show();
  unsetCursor();
  retranslate();
  // The counts widen the choices.
  cbAddFiles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Measured after retranslate, when the longer texts with their counts are in place. The size is
  // no longer fixed, so the user can enlarge the dialog.
  FitSize(QSize(480, 210), false);
  SetErrorColour(lblErrorsFound, !ErrorItems.empty());
  SetErrorColour(lblErrorsFoundValue, !ErrorItems.empty());
  // A stop keeps the dialog open: it says what was left undone.
  if (ErrorItems.empty() && notDone == 0 && Config().AddFilesAfterBatch != kAskAfterBatch) btnOKClick();
}

void TProgress::btnSeeErrorsClick() {
  pnlErrors->show();
  pnlProgress->hide();
  // Lifts the bounds that FitSize set for the progress page, which is now hidden.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(600, 400);
}

// Also run by ShowBatchResult without a click; the group preselected from the setting then
// applies.
void TProgress::btnOKClick() {
  if (chkNeverAskAgain->isChecked()) {
    // Stores an index from 0 to 4 in place of kAskAfterBatch, so the next batch without errors or
    // leftovers closes by itself and uses this choice.
    Config().AddFilesAfterBatch = cbAddFiles->currentIndex();
    Config().Save();
  }
  // Leads to closeEvent, which does the adding.
  close();
}

void TProgress::closeEvent(QCloseEvent* event) {
  if (!ended_) {
    event->ignore();
    return;
  }
  event->accept();
  // Same order as the entries in FillAddChoices, with errors before successes. Index 0 stands for
  // "None" and has no list; the test for choice > 0 keeps the null pointer from being used.
  const TPathList* lists[] = {nullptr, &AllItems, &ErrorItems, &SuccessfulItems, &UnchangedItems};
  const int choice = cbAddFiles->currentIndex();
  // Added once: a later showing of the error list closes again without adding the same paths twice.
  if (choice > 0 && choice <= 4 && OnAddItems && !added_) {
    // Set before the call, so that a close caused from within OnAddItems does not add the paths a
    // second time.
    added_ = true;
    OnAddItems(*lists[choice]);
  }
}

// Escape arrives here. It is ignored while the batch runs; afterwards it goes through close(), so
// that closeEvent handles the chosen group as it does for OK.
void TProgress::reject() {
  if (ended_) close();
}

}  // namespace qorv
