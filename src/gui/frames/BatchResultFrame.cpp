/*
 * Builds the result panel once from the four path lists and the batch end it is given. Those stay
 * const, so of the batch's data only state_ changes: the constructor sets it to Done or Stopped,
 * and BatchUndone later to PartlyUndone or Undone. ApplyState turns the state into visible and
 * hidden labels and ends with retranslate, which writes title, captions and tooltips. Clicks leave
 * through the On... callbacks, except the undo link, which opens the undo window here and feeds
 * its result back into BatchUndone.
 */
#include "gui/frames/BatchResultFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "gui/app/Colors.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/UndoBatchForm.h"
#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {

namespace {

// A key and its English text each; the first four are the titles, one for each TState.
const TResourceString rsLastResult("tbatchresultframe.lbllastresult.caption", "Last result");
const TResourceString rsLastResultStopped("tbatchresultframe.stopped", "Last result: batch stopped");
const TResourceString rsLastResultPartlyUndone("tbatchresultframe.partlyundone", "Last result: partly undone");
const TResourceString rsLastResultUndone("tbatchresultframe.undone", "Last result: undone");
const TResourceString rsNotDone("tbatchresultframe.lblnotdone.caption", "Not done:");
const TResourceString rsTotalFiles("tbatchresultframe.lbltotalfiles.caption", "Total number of items: ");
const TResourceString rsErrorsFound("tbatchresultframe.lblerrorsfound.caption", "Errors found:");
const TResourceString rsAddAll("tbatchresultframe.linkaddall.caption", "Add all items");
const TResourceString rsAddSuccessful("tbatchresultframe.linkaddsuccessfulitems.caption", "Add successful items");
const TResourceString rsAddErrors("tbatchresultframe.linkadderrors.caption", "Add items with errors");
const TResourceString rsAddUnchanged("tbatchresultframe.linkaddunchangeditems.caption", "Add unchanged items");
const TResourceString rsUndoBatch("tbatchresultframe.btnundobatch.caption", "Undo last batch...");
const TResourceString rsShowErrors("tbatchresultframe.btnshowerrors.caption", "Show errors...");
const TResourceString rsCloseHint("tbatchresultframe.btnclose.hint", "Close");

}  // namespace

// Takes four lists of one type, in another order than the members are declared: a swapped argument
// compiles and only shows as wrong counts and links. state_ reads end_ and not the parameter,
// which has been moved from by then; this works because end_ is declared before state_. A batch
// with NotDone 3 starts as Stopped, one with 0 as Done.
TBatchResultFrame::TBatchResultFrame(TPathList successful, TPathList errors, TPathList all, TPathList unchanged,
                                     TBatchEnd end, QWidget* parent)
    : QWidget(parent),
      AllItems(std::move(all)),
      SuccessfulItems(std::move(successful)),
      ErrorItems(std::move(errors)),
      UnchangedItems(std::move(unchanged)),
      end_(std::move(end)),
      state_(end_.NotDone > 0 ? TState::Stopped : TState::Done) {
  setObjectName("BatchResultFrame");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 4, 4, 4);
  layout->setHorizontalSpacing(16);
  // The labels and links are made without a parent; the layouts they are added to further down
  // give them one, and with it an owner.
  lblLastResult = new QLabel;
  QFont bold = lblLastResult->font();
  bold.setBold(true);
  lblLastResult->setFont(bold);
  lblTotalFiles = new QLabel;
  lblTotalNumber = new QLabel(QString::number(AllItems.size()));
  lblTotalNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblErrorsFound = new QLabel;
  lblNumberErrors = new QLabel(QString::number(ErrorItems.size()));
  lblNumberErrors->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblNotDone = new QLabel;
  lblNumberNotDone = new QLabel(QString::number(end_.NotDone));
  lblNumberNotDone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Each palette is a changed copy of the label's own, so only the text colour differs. Without
  // errors the zero keeps the normal colour.
  if (!ErrorItems.empty()) {
    for (QLabel* label : {lblErrorsFound, lblNumberErrors}) {
      QPalette p = label->palette();
      p.setColor(QPalette::WindowText, AppColors().StatusColorError);
      label->setPalette(p);
    }
  }
  auto link = [this](const char* name) {
    auto* label = new TLinkLabel;
    label->setObjectName(name);
    if (AppColors().IsDarkMode) {
      QPalette p = label->palette();
      p.setColor(QPalette::Link, Qt::white);
      label->setPalette(p);
    }
    return label;
  };
  linkAddAll = link("linkAddAll");
  linkAddSuccessfulItems = link("linkAddSuccessfulItems");
  linkAddErrors = link("linkAddErrors");
  linkAddUnchangedItems = link("linkAddUnchangedItems");
  btnUndoBatch = link("btnUndoBatch");
  btnShowErrors = link("btnShowErrors");
  btnClose = new QToolButton;
  btnClose->setObjectName("btnClose");
  btnClose->setText("X");
  btnClose->setAutoRaise(true);
  // Not among the texts that retranslate() writes, hence the resource string itself is handed
  // over.
  SetTranslatedToolTip(*btnClose, rsCloseHint);

  layout->addWidget(lblLastResult, 0, 0, 1, 2);
  layout->addWidget(lblTotalFiles, 1, 0);
  layout->addWidget(lblTotalNumber, 1, 1);
  layout->addWidget(lblErrorsFound, 2, 0);
  layout->addWidget(lblNumberErrors, 2, 1);
  layout->addWidget(lblNotDone, 3, 0);
  layout->addWidget(lblNumberNotDone, 3, 1);
  // The links flow into as many rows as the width needs, so that each shows its whole caption in any language.
  auto* links = new QWidget;
  links->setObjectName("pnlLinks");
  auto* flow = new TFlowLayout(links, 16, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  for (TLinkLabel* link :
       {linkAddAll, linkAddSuccessfulItems, linkAddErrors, linkAddUnchangedItems, btnUndoBatch, btnShowErrors})
    flow->addWidget(link);
  // Beside the three count rows, 1 to 3. Column 2 alone stretches, so the numbers stay next to
  // their captions however wide the panel is.
  layout->addWidget(links, 1, 2, 3, 1, Qt::AlignTop);
  layout->addWidget(btnClose, 0, 3, Qt::AlignRight | Qt::AlignTop);
  layout->setColumnStretch(2, 1);

  const std::pair<TLinkLabel*, const TPathList*> adds[] = {{linkAddAll, &AllItems},
                                                          {linkAddSuccessfulItems, &SuccessfulItems},
                                                          {linkAddErrors, &ErrorItems},
                                                          {linkAddUnchangedItems, &UnchangedItems}};
  for (const auto& [label, list] : adds) {
    // The captured pointer leads to a member list, so it outlives the local table. The capture has
    // an initializer because a structured binding cannot be captured by its plain name before
    // C++20. OnAddItems is looked up at the click, so the owner may set it after construction.
    connect(label, &TLinkLabel::clicked, this, Guarded([this, list = list] {
              if (OnAddItems) OnAddItems(*list);
            }));
  }
  connect(btnUndoBatch, &TLinkLabel::clicked, this, Guarded([this] { btnUndoBatchClick(); }));
  connect(btnShowErrors, &TLinkLabel::clicked, this, Guarded([this] {
            if (OnShowErrors) OnShowErrors();
          }));
  connect(btnClose, &QToolButton::clicked, this, Guarded([this] {
            if (OnClose) OnClose();
          }));
  OnLanguageChanged(this, [this] { retranslate(); });
  // Last, once every label sits in a layout: setVisible(true) on a widget that has no parent yet
  // would open it as a window of its own.
  ApplyState();
}

void TBatchResultFrame::retranslate() {
  // Indexed by TState, so the order must stay that of the enum: Done 0, Stopped 1, PartlyUndone 2,
  // Undone 3.
  const TResourceString* title[] = {&rsLastResult, &rsLastResultStopped, &rsLastResultPartlyUndone,
                                    &rsLastResultUndone};
  lblLastResult->setText(Tr(*title[static_cast<int>(state_)]));
  lblNotDone->setText(Tr(rsNotDone));
  lblTotalFiles->setText(Tr(rsTotalFiles));
  lblErrorsFound->setText(Tr(rsErrorsFound));
  linkAddAll->setText(Tr(rsAddAll));
  linkAddSuccessfulItems->setText(Tr(rsAddSuccessful));
  linkAddErrors->setText(Tr(rsAddErrors));
  linkAddUnchangedItems->setText(Tr(rsAddUnchanged));
  btnUndoBatch->setText(Tr(rsUndoBatch));
  btnShowErrors->setText(Tr(rsShowErrors));
  const std::pair<TLinkLabel*, const TPathList*> hints[] = {{linkAddAll, &AllItems},
                                                           {linkAddSuccessfulItems, &SuccessfulItems},
                                                           {linkAddErrors, &ErrorItems},
                                                           {linkAddUnchangedItems, &UnchangedItems}};
  // The count is part of a translated text, so it is built anew with each language.
  for (const auto& [label, list] : hints) label->setToolTip(TrCount(rsItemCount, list->size()));
}

// The form returns references to its own lists and lives on this stack frame, so both are used
// before the method ends. The panel's state is brought up to date first; OnItemsReverted then runs
// even when nothing was reverted, so its handler has to accept an empty list.
void TBatchResultFrame::btnUndoBatchClick() {
  TUndoBatchForm form(this);
  GuiServices().ExecDialog(form);
  BatchUndone(form.RevertedFiles());
  if (OnItemsReverted) OnItemsReverted(form.RevertedItems());
}

void TBatchResultFrame::BatchUndone(const std::vector<std::string>& revertedFiles) {
  // Reverts of other batches leave this panel alone, as does any revert when the batch wrote no
  // undo file. Names are compared as plain strings, so both sides have to spell the path alike.
  if (end_.UndoFileName.empty() ||
      std::find(revertedFiles.begin(), revertedFiles.end(), end_.UndoFileName) == revertedFiles.end())
    return;
  // A whole revert removes the undo file.
  std::error_code error;
  // A file that is still there means entries are left. A later visit to the undo window can take
  // PartlyUndone on to Undone.
  state_ = std::filesystem::exists(end_.UndoFileName, error) ? TState::PartlyUndone : TState::Undone;
  ApplyState();
}

void TBatchResultFrame::ApplyState() {
  // The paths of an undone batch name files that moved back: adding them would add what is not there.
  const bool undone = state_ == TState::PartlyUndone || state_ == TState::Undone;
  for (TLinkLabel* link : {linkAddAll, linkAddSuccessfulItems, linkAddErrors, linkAddUnchangedItems})
    link->setVisible(!undone);
  // A partly undone batch keeps this link, since the rest can still be reverted.
  btnUndoBatch->setVisible(!end_.UndoFileName.empty() && state_ != TState::Undone);
  btnShowErrors->setVisible(!ErrorItems.empty());
  // Depends on the batch alone and not on state_: a stopped batch that was undone later still
  // shows how many items it left out.
  lblNotDone->setVisible(end_.NotDone > 0);
  lblNumberNotDone->setVisible(end_.NotDone > 0);
  // The title follows state_, so a change of state has to write the texts again.
  retranslate();
}

}  // namespace qorv
