/*
 * Builds the form that edits a TBatchMethodRemove, where the chosen remove type decides which
 * other controls are on view. The constructor groups the controls into panels and binds each
 * control to a field of the method. ApplyRules then shows the panels that belong to the current
 * type, and GetSummary picks the text that describes it. Both cast the index of cbRemoveType to
 * TRemoveType, so the order of that list and the enumeration have to stay in step.
 */
#include "gui/frames/MethodFrameRemoveU.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/widgets/TagNumberEdit.h"

namespace qorv {

namespace {

const TResourceString rsRemoveType("tmethodframeremove.lblremovetype.caption", "Remove type:");
const TResourceString rsStartingAt("tmethodframeremove.lblstartingat.caption", "Starting at:");
const TResourceString rsCount("tmethodframeremove.lblremovecount.caption", "Count:");
const TResourceString rsBackwards("tmethodframeremove.chkbackwards.caption", "Backwards");
const TResourceString rsPattern("tmethodframeremove.lblpattern.caption", "Pattern:");
const TResourceString rsCharList("tmethodframeremove.lblcharlist.caption", "Character list:");
const TResourceString rsCaseSensitive("tmethodframeremove.chkcasesensitive.caption", "Case sensitive");
const TResourceString rsRegex("tmethodframeremove.chkregularexpressions.caption", "Use regular expressions");

const TResourceString rsPosition("tmethodframeremove.txtposition", "Position");
const TResourceString rsTypePattern("tmethodframeremove.txtpattern", "Pattern");
const TResourceString rsAccents("tmethodframeremove.txtaccents", "Accents and special marks");
const TResourceString rsWordChars("tmethodframeremove.txtwordchars", "Word characters");
const TResourceString rsNonWordChars("tmethodframeremove.txtnonwordchars", "Non-word characters");
const TResourceString rsUpper("tmethodframeremove.txtuppercase", "Upper case");
const TResourceString rsLower("tmethodframeremove.txtlowercase", "Lower case");
const TResourceString rsTypeCharList("tmethodframeremove.txtcharlist", "Character list");
const TResourceString rsNumbers("tmethodframeremove.txtnumbers", "Numbers");

// The item index is the remove type.
const TResourceString* const kRemoveTypes[] = {&rsPosition, &rsTypePattern, &rsAccents, &rsWordChars, &rsNonWordChars,
                                               &rsUpper,    &rsLower,       &rsTypeCharList, &rsNumbers};

const TMethodFrame::TCaption kCaptions[] = {
    {"lblRemoveType", &rsRemoveType},       {"lblStartingAt", &rsStartingAt}, {"lblRemoveCount", &rsCount},
    {"chkBackwards", &rsBackwards},         {"lblPattern", &rsPattern},       {"lblCharList", &rsCharList},
    {"chkCaseSensitive", &rsCaseSensitive}, {"chkRegularExpressions", &rsRegex}};
}  // namespace

// The controls start as children of the frame. Adding them to a panel's grid makes them children
// of that panel, which is why ApplyRules can hide a whole group through its panel alone.
TMethodFrameRemove::TMethodFrameRemove(QWidget* parent) : TMethodFrameOf(parent) {
  cbRemoveType = Named(new QComboBox(this), "cbRemoveType");
  edtStartingAt = MakeNumberEdit("edtStartingAt", "upStartingAt");
  edtRemoveCount = MakeNumberEdit("edtRemoveCount", "upRemoveCount");
  chkBackwards = Named(new QCheckBox(this), "chkBackwards");
  edtPattern = Named(new QLineEdit(this), "edtPattern");
  edtCharList = Named(new QLineEdit(this), "edtCharList");
  chkCaseSensitive = Named(new QCheckBox(this), "chkCaseSensitive");
  chkRegularExpressions = Named(new QCheckBox(this), "chkRegularExpressions");
  // The three tag buttons take the regular expression box as well as their edit, so the box has to
  // exist before the first of them is made.
  btnInsertTagStartingAt =
      Named(MakeInsertTagButton(*edtStartingAt, true, chkRegularExpressions), "btnInsertTagStartingAt");
  btnInsertTagRemoveCount =
      Named(MakeInsertTagButton(*edtRemoveCount, true, chkRegularExpressions), "btnInsertTagRemoveCount");
  btnInsertTagPattern = Named(MakeInsertTagButton(*edtPattern, true, chkRegularExpressions), "btnInsertTagPattern");

  auto* layout = new QVBoxLayout(this);
  QGridLayout* grid = nullptr;
  // MakePanel points grid at the new panel's grid, so AddRow fills the panel made last. A row
  // moved across a MakePanel line lands in another panel and follows that panel's visibility.
  layout->addWidget(pnlRemove = MakePanel("pnlRemove", grid));
  AddRow(*grid, "lblRemoveType", cbRemoveType);
  layout->addWidget(pnlPosition = MakePanel("pnlPosition", grid));
  AddRow(*grid, "lblStartingAt", edtStartingAt, btnInsertTagStartingAt);
  AddRow(*grid, "lblRemoveCount", edtRemoveCount, btnInsertTagRemoveCount);
  // rowCount() is the index just past the existing rows, so the box goes below both number rows,
  // spanning three columns.
  grid->addWidget(chkBackwards, grid->rowCount(), 0, 1, 3);
  layout->addWidget(pnlPattern = MakePanel("pnlPattern", grid));
  AddRow(*grid, "lblPattern", edtPattern, btnInsertTagPattern);
  layout->addWidget(pnlCharList = MakePanel("pnlCharList", grid));
  AddRow(*grid, "lblCharList", edtCharList);
  layout->addWidget(pnlPatternOptions = MakePanel("pnlPatternOptions", grid));
  grid->addWidget(chkCaseSensitive, 0, 0);
  grid->addWidget(chkRegularExpressions, 1, 0);
  layout->addWidget(MakeApplyToPanel(cbApplyTo));
  // The stretch takes up the height left by hidden panels, so the visible ones stay together at
  // the top.
  layout->addStretch();

  Binder.Bind(cbRemoveType, &TBatchMethodRemove::RemoveType);
  Binder.Bind(edtStartingAt, &TBatchMethodRemove::Start);
  Binder.Bind(edtRemoveCount, &TBatchMethodRemove::Count);
  Binder.Bind(chkBackwards, &TBatchMethodRemove::Backwards);
  Binder.Bind(edtPattern, &TBatchMethodRemove::Pattern);
  Binder.Bind(edtCharList, &TBatchMethodRemove::CharList);
  Binder.Bind(chkCaseSensitive, &TBatchMethodRemove::CaseSensitive);
  Binder.Bind(chkRegularExpressions, &TBatchMethodRemove::RegularExpressions);
  Binder.Bind(cbApplyTo, &TBatchMethodRemove::ApplyTo);
  FinishBindings();
  retranslate();
}

void TMethodFrameRemove::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
  // A text inserted in the middle of kRemoveTypes would shift the type of the items after it;
  // Character list, for instance, has to stay at index 7.
  SetComboItems(*cbRemoveType, kRemoveTypes);
}

// Reads the controls, not the method, so it works without one. A start of 1 and a count of 3 give
// "1, 3"; types without a value of their own, such as Numbers, give their translated list text.
std::string TMethodFrameRemove::GetSummary() const {
  switch (static_cast<TRemoveType>(cbRemoveType->currentIndex())) {
    case TRemoveType::Position: return (edtStartingAt->text() + ", " + edtRemoveCount->text()).toStdString();
    case TRemoveType::Pattern: return edtPattern->text().toStdString();
    case TRemoveType::CharList: return edtCharList->text().toStdString();
    default: return cbRemoveType->currentText().toStdString();
  }
}

void TMethodFrameRemove::ApplyRules() {
  const auto type = static_cast<TRemoveType>(cbRemoveType->currentIndex());
  const bool position = type == TRemoveType::Position, pattern = type == TRemoveType::Pattern;
  pnlPosition->setVisible(position);
  pnlPattern->setVisible(pattern);
  pnlCharList->setVisible(type == TRemoveType::CharList);
  // A character list uses the options panel too, but only for case sensitivity: the next line
  // greys out the regular expression box for it.
  pnlPatternOptions->setVisible(position || pattern || type == TRemoveType::CharList);
  chkRegularExpressions->setEnabled(position || pattern);
  // Backwards depends on the check mark alone, which a disabled box keeps.
  chkBackwards->setEnabled(!chkRegularExpressions->isChecked());
}
}  // namespace qorv
