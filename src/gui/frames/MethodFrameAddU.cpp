/*
 * Builds the form for adding a text at an index and ties its fields to a TBatchMethodAdd. The
 * constructor creates and lays out the widgets first, then binds them to the method's members,
 * calls FinishBindings and sets the captions, since the later steps use the widgets made before.
 * From then on the widgets hold what is shown: GetSummary reads the text field, not the method.
 */
#include "gui/frames/MethodFrameAddU.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/widgets/TagNumberEdit.h"

namespace qorv {

namespace {

const TResourceString rsIndex("tmethodframeadd.lblindex.caption", "At index:");
const TResourceString rsAdd("tmethodframeadd.lbladd.caption", "Add:");
const TResourceString rsBackwards("tmethodframeadd.chkbackwards.caption", "Backwards");
const TResourceString rsRegex("tmethodframeadd.chkregularexpressions.caption", "Use regular expressions");

// SetCaptions gets only this table, so each key has to equal the name given to the widget or label
// row in the constructor. Renaming one side means renaming the other.
const TMethodFrame::TCaption kCaptions[] = {
    {"lblIndex", &rsIndex}, {"lblAdd", &rsAdd}, {"chkBackwards", &rsBackwards}, {"chkRegularExpressions", &rsRegex}};

}  // namespace

TMethodFrameAdd::TMethodFrameAdd(QWidget* parent) : TMethodFrameOf(parent) {
  edtIndex = MakeNumberEdit("edtIndex", "upIndex");
  edtAdd = Named(new QLineEdit(this), "edtAdd");
  chkBackwards = Named(new QCheckBox(this), "chkBackwards");
  chkRegularExpressions = Named(new QCheckBox(this), "chkRegularExpressions");
  btnInsertTagStartingIndex =
      Named(MakeInsertTagButton(*edtIndex, true, chkRegularExpressions), "btnInsertTagStartingIndex");
  btnInsertTagAdd = Named(MakeInsertTagButton(*edtAdd, true, chkRegularExpressions), "btnInsertTagAdd");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddRow(*grid, "lblIndex", edtIndex, btnInsertTagStartingIndex);
  AddRow(*grid, "lblAdd", edtAdd, btnInsertTagAdd);
  layout->addLayout(grid);
  layout->addWidget(chkBackwards);
  layout->addWidget(chkRegularExpressions);
  // The call also sets cbApplyTo, so it has to come before that combo box is bound.
  layout->addWidget(MakeApplyToPanel(cbApplyTo));

  Binder.Bind(edtIndex, &TBatchMethodAdd::Position);
  Binder.Bind(edtAdd, &TBatchMethodAdd::AddText);
  Binder.Bind(chkBackwards, &TBatchMethodAdd::Backwards);
  Binder.Bind(chkRegularExpressions, &TBatchMethodAdd::RegularExpressions);
  Binder.Bind(cbApplyTo, &TBatchMethodAdd::ApplyTo);
  FinishBindings();
  retranslate();
}

void TMethodFrameAdd::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
}

std::string TMethodFrameAdd::GetSummary() const { return edtAdd->text().toStdString(); }

// Regular expressions grey out Backwards but leave its tick alone, so the earlier choice is back
// when they are switched off.
void TMethodFrameAdd::ApplyRules() { chkBackwards->setEnabled(!chkRegularExpressions->isChecked()); }

}  // namespace qorv
