/*
 * Builds the form that edits a TBatchMethodRenumber, with one panel for absolute numbers and one
 * for relative numbers. The constructor creates the panels, sets the texts and binds the controls
 * to the method's fields. ApplyRules and GetSummary then read the method's values instead of the
 * controls, so they reflect what the bindings have stored. FillLists supplies the items of the
 * combo boxes, separately from the other texts, which retranslate sets.
 */
#include "gui/frames/MethodFrameRenumberU.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/app/GuiHelper.h"

namespace qorv {

namespace {

const TResourceString rsNumberPosition("tmethodframerenumber.lblnumberposition.caption", "Number position:");
const TResourceString rsChangeTo("tmethodframerenumber.lblchangeto.caption", "Change to:");
const TResourceString rsNewNumber("tmethodframerenumber.lblnewnumber.caption", "New number:");
const TResourceString rsSkip("tmethodframerenumber.lblskip.caption", "Skip:");
const TResourceString rsNumberDifference("tmethodframerenumber.lblnumberdifference.caption", "Number difference:");
const TResourceString rsNegative("tmethodframerenumber.chknegative.caption", "Handle negative numbers");
const TResourceString rsPadding("tmethodframerenumber.lblpadding.caption", "Zero padding:");
const TResourceString rsLength("tmethodframerenumber.lbllength.caption", "Number length:");
const TResourceString rsAbsolute("tmethodframerenumber.absolutenumber", "Absolute number");
const TResourceString rsRelative("tmethodframerenumber.relativenumber", "Relative to existing number");
const TResourceString rsAutomatic("tmethodframerenumber.automatic", "Automatic");
const TResourceString rsManual("tmethodframerenumber.manual", "Manual");
const TResourceString rsNoPadding("tmethodframerenumber.nopadding", "No padding");

}  // namespace

TMethodFrameRenumber::TMethodFrameRenumber(QWidget* parent) : TMethodFrameOf(parent) {
  auto* layout = new QVBoxLayout(this);
  // Each MakeFormPanel call points form at the new panel's layout, so the AddFormRow calls after
  // it fill that panel. AddFormRow also creates the label and the control and stores them in the
  // members passed to it.
  QFormLayout* form;
  pnlNumber = MakeFormPanel("pnlNumber", form);
  AddFormRow(*form, lblNumberPosition, "lblNumberPosition", edtNumberPosition, "edtNumberPosition");
  AddFormRow(*form, lblChangeTo, "lblChangeTo", cbChangeTo, "cbChangeTo");
  // Only one of the two number panels shows, so the relative one sits directly below pnlNumber.
  pnlRelativeNumber = MakeFormPanel("pnlRelativeNumber", form);
  AddFormRow(*form, lblNumberDifference, "lblNumberDifference", edtNumberDifference, "edtNumberDifference");
  chkNegative = new QCheckBox(pnlRelativeNumber);
  chkNegative->setObjectName("chkNegative");
  // Added without a label, the check box spans both columns of the form.
  form->addRow(chkNegative);
  pnlAbsoluteNumber = MakeFormPanel("pnlAbsoluteNumber", form);
  AddFormRow(*form, lblNewNumber, "lblNewNumber", edtNewNumber, "edtNewNumber");
  AddFormRow(*form, lblSkip, "lblSkip", edtSkip, "edtSkip");
  pnlPadding = MakeFormPanel("pnlPadding", form);
  AddFormRow(*form, lblPadding, "lblPadding", cbPadding, "cbPadding");
  AddFormRow(*form, lblLength, "lblLength", edtLength, "edtLength");
  pnlApplyTo = MakeApplyToPanel(cbApplyTo, true, &btnCondition);
  // The order of this list is the order on screen, whatever the order of creation above.
  for (QWidget* panel : {pnlNumber, pnlRelativeNumber, pnlAbsoluteNumber, pnlPadding, pnlApplyTo})
    layout->addWidget(panel);
  layout->addStretch();
  // Sets text on the labels and on chkNegative, so it can run only once the panels are complete.
  retranslate();

  Binder.Bind(edtNumberPosition, &TBatchMethodRenumber::NumberPosition);
  Binder.Bind(cbChangeTo, &TBatchMethodRenumber::Change);
  Binder.Bind(edtNewNumber, &TBatchMethodRenumber::NewNumber);
  Binder.Bind(edtSkip, &TBatchMethodRenumber::Skip);
  Binder.Bind(edtNumberDifference, &TBatchMethodRenumber::NumberDifference);
  Binder.Bind(chkNegative, &TBatchMethodRenumber::NegativeNumbers);
  Binder.Bind(cbPadding, &TBatchMethodRenumber::ZeroPad);
  Binder.Bind(edtLength, &TBatchMethodRenumber::NumberLength);
  Binder.Bind(cbApplyTo, &TBatchMethodRenumber::ApplyTo);
  FinishBindings();
}

void TMethodFrameRenumber::retranslate() {
  TMethodFrameOf::retranslate();
  lblNumberPosition->setText(Tr(rsNumberPosition));
  lblChangeTo->setText(Tr(rsChangeTo));
  lblNewNumber->setText(Tr(rsNewNumber));
  lblSkip->setText(Tr(rsSkip));
  lblNumberDifference->setText(Tr(rsNumberDifference));
  chkNegative->setText(Tr(rsNegative));
  lblPadding->setText(Tr(rsPadding));
  lblLength->setText(Tr(rsLength));
  // The panels' forms line up on the widest label.
  const auto labels = {lblNumberPosition, lblChangeTo, lblNewNumber, lblSkip, lblNumberDifference, lblPadding,
                       lblLength};
  // Each panel's form sizes its own label column, so a common minimum width is needed to align the
  // fields across panels. With labels 80, 120 and 95 wide, all get 120. Hidden labels count as
  // well, so switching panels does not move the fields sideways.
  int width = 0;
  for (QLabel* label : labels) width = std::max(width, label->sizeHint().width());
  for (QLabel* label : labels) label->setMinimumWidth(width);
}

// The count checks keep a repeated call from appending the same items again. The item order has to
// agree with TRenumberChange and TZeroPadMode, to whose fields the lists are bound.
void TMethodFrameRenumber::FillLists() {
  if (cbChangeTo->count() == 0) cbChangeTo->addItems({Tr(rsAbsolute), Tr(rsRelative)});
  if (cbPadding->count() == 0) cbPadding->addItems({Tr(rsAutomatic), Tr(rsManual), Tr(rsNoPadding)});
  TAppGuiHelper::FillApplyToItems(*cbApplyTo);
}

// Expects a method to be set, since visibility follows its Change and ZeroPad values. The length
// row appears for manual padding only, and its label and edit have to be switched together.
void TMethodFrameRenumber::ApplyRules() {
  const TBatchMethodRenumber& m = *GetMethod();
  pnlAbsoluteNumber->setVisible(m.Change == TRenumberChange::Absolute);
  pnlRelativeNumber->setVisible(m.Change == TRenumberChange::Relative);
  const bool manual = m.ZeroPad == TZeroPadMode::Manual;
  lblLength->setVisible(manual);
  edtLength->setVisible(manual);
}

std::string TMethodFrameRenumber::GetSummary() const {
  const TBatchMethodRenumber* m = GetMethod();
  if (!m) return {};
  if (m->Change == TRenumberChange::Absolute) return std::to_string(m->NewNumber);
  // std::to_string writes a sign for negative values only, so the plus is added here: 3 gives
  // "+3", 0 gives "+0" and -2 gives "-2". This tells a relative 3 from an absolute one in the
  // summary.
  return (m->NumberDifference >= 0 ? "+" : "") + std::to_string(m->NumberDifference);
}

}  // namespace qorv
