/*
 * Builds the form for moving characters, with number fields for start, count and target, and ties
 * it to a TBatchMethodMove. The constructor makes the widgets, arranges them, binds them and calls
 * FinishBindings, then sets the captions through retranslate. After that ApplyRules switches two
 * options off and on with the regular expression box, and GetSummary describes the move from what
 * the fields show.
 */
#include "gui/frames/MethodFrameMoveU.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/widgets/TagNumberEdit.h"

namespace qorv {

namespace {

const TResourceString rsMoveFrom("tmethodframemove.lblmovefrom.caption", "Move from:");
const TResourceString rsMoveCount("tmethodframemove.lblmovecount.caption", "Move count:");
const TResourceString rsMoveTo("tmethodframemove.lblmoveto.caption", "Move to:");
const TResourceString rsRelative("tmethodframemove.chkrelative.caption", "Move relative");
const TResourceString rsBackwards("tmethodframemove.chkbackwards.caption", "Backwards");
const TResourceString rsRegex("tmethodframemove.chkregularexpressions.caption", "Use regular expressions");

// The keys are the object names and row names used in the constructor; SetCaptions has nothing
// else to find the widgets by, so both places have to agree.
const TMethodFrame::TCaption kCaptions[] = {
    {"lblMoveFrom", &rsMoveFrom},   {"lblMoveCount", &rsMoveCount},   {"lblMoveTo", &rsMoveTo},
    {"chkRelative", &rsRelative},   {"chkBackwards", &rsBackwards},   {"chkRegularExpressions", &rsRegex}};

}  // namespace

TMethodFrameMove::TMethodFrameMove(QWidget* parent) : TMethodFrameOf(parent) {
  chkRelative = Named(new QCheckBox(this), "chkRelative");
  chkBackwards = Named(new QCheckBox(this), "chkBackwards");
  chkRegularExpressions = Named(new QCheckBox(this), "chkRegularExpressions");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edtMoveFrom = MakeNumberEdit("edtMoveFrom", "upMoveFrom");
  edtMoveCount = MakeNumberEdit("edtMoveCount", "upMoveCount");
  edtMoveTo = MakeNumberEdit("edtMoveTo", "upMoveTo");
  // Each tag button gets its edit by reference and the check box as a pointer, so
  // chkRegularExpressions and the three edits are created before this point.
  btnInsertTagMoveFrom = Named(MakeInsertTagButton(*edtMoveFrom, true, chkRegularExpressions), "btnInsertTagMoveFrom");
  btnInsertTagMoveCount =
      Named(MakeInsertTagButton(*edtMoveCount, true, chkRegularExpressions), "btnInsertTagMoveCount");
  btnInsertTagMoveTo = Named(MakeInsertTagButton(*edtMoveTo, true, chkRegularExpressions), "btnInsertTagMoveTo");
  AddRow(*grid, "lblMoveFrom", edtMoveFrom, btnInsertTagMoveFrom);
  AddRow(*grid, "lblMoveCount", edtMoveCount, btnInsertTagMoveCount);
  AddRow(*grid, "lblMoveTo", edtMoveTo, btnInsertTagMoveTo);
  layout->addLayout(grid);
  layout->addWidget(chkRelative);
  layout->addWidget(chkBackwards);
  layout->addWidget(chkRegularExpressions);
  // Besides giving the panel, this sets cbApplyTo, which the last binding below needs.
  layout->addWidget(MakeApplyToPanel(cbApplyTo));

  Binder.Bind(edtMoveFrom, &TBatchMethodMove::MoveFrom);
  Binder.Bind(edtMoveCount, &TBatchMethodMove::MoveCount);
  Binder.Bind(edtMoveTo, &TBatchMethodMove::MoveTo);
  Binder.Bind(chkRelative, &TBatchMethodMove::Relative);
  Binder.Bind(chkBackwards, &TBatchMethodMove::Backwards);
  Binder.Bind(chkRegularExpressions, &TBatchMethodMove::RegularExpressions);
  Binder.Bind(cbApplyTo, &TBatchMethodMove::ApplyTo);
  FinishBindings();
  retranslate();
}

void TMethodFrameMove::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
}

// Uses the text as typed, so a tag appears as written and not as a number. Start 3 and target 10
// give "3, 10"; the count is left out.
std::string TMethodFrameMove::GetSummary() const {
  return (edtMoveFrom->text() + ", " + edtMoveTo->text()).toStdString();
}

// Backwards and Move relative can be used only without regular expressions. Only their enabled
// state changes: the ticks stay, and so do the bound values they stand for.
void TMethodFrameMove::ApplyRules() {
  const bool plain = !chkRegularExpressions->isChecked();
  chkBackwards->setEnabled(plain);
  chkRelative->setEnabled(plain);
}

}  // namespace qorv
