/*
 * Lets the user enter the characters to trim, choose where in the name they are trimmed, and set
 * two matching options. The constructor creates and names the controls, lays them out, binds each
 * to its field of TBatchMethodTrim and calls retranslate last. That call supplies the captions and
 * the location items, so neither is set while the controls are built.
 */
#include "gui/frames/MethodFrameTrimU.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace qorv {

namespace {

const TResourceString rsTrim("tmethodframetrim.lbltrim.caption", "Trim characters:");
const TResourceString rsLocation("tmethodframetrim.lbllocation.caption", "Location:");
const TResourceString rsCaseSensitive("tmethodframetrim.chkcasesensitive.caption", "Case sensitive");
const TResourceString rsInverseMatch("tmethodframetrim.chkinversematch.caption", "Inverse match");

const TResourceString rsStartAndEnd("tmethodframetrim.txtstartandend", "Start and end");
const TResourceString rsStart("tmethodframetrim.txtstart", "Start");
const TResourceString rsEnd("tmethodframetrim.txtend", "End");
const TResourceString rsAll("tmethodframetrim.txtall", "All");

// The item index is the location.
const TResourceString* const kLocations[] = {&rsStartAndEnd, &rsStart, &rsEnd, &rsAll};

// The names must equal those given to AddRow and Named in the constructor, since the captions are
// matched to their widgets by name.
const TMethodFrame::TCaption kCaptions[] = {{"lblTrim", &rsTrim},
                                            {"lblLocation", &rsLocation},
                                            {"chkCaseSensitive", &rsCaseSensitive},
                                            {"chkInverseMatch", &rsInverseMatch}};

}  // namespace

TMethodFrameTrim::TMethodFrameTrim(QWidget* parent) : TMethodFrameOf(parent) {
  edtTrim = Named(new QLineEdit(this), "edtTrim");
  cbLocation = Named(new QComboBox(this), "cbLocation");
  chkCaseSensitive = Named(new QCheckBox(this), "chkCaseSensitive");
  chkInverseMatch = Named(new QCheckBox(this), "chkInverseMatch");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddRow(*grid, "lblTrim", edtTrim);
  AddRow(*grid, "lblLocation", cbLocation);
  layout->addLayout(grid);
  layout->addWidget(chkCaseSensitive);
  layout->addWidget(chkInverseMatch);
  layout->addWidget(MakeApplyToPanel(cbApplyTo));

  Binder.Bind(edtTrim, &TBatchMethodTrim::Characters);
  // The row is the stored value, so "End", third in kLocations, is location 2; reordering that
  // table would change what a choice means.
  Binder.Bind(cbLocation, &TBatchMethodTrim::Location);
  Binder.Bind(chkCaseSensitive, &TBatchMethodTrim::CaseSensitive);
  Binder.Bind(chkInverseMatch, &TBatchMethodTrim::InverseMatch);
  Binder.Bind(cbApplyTo, &TBatchMethodTrim::ApplyTo);
  FinishBindings();
  retranslate();
}

// Also called at the end of the constructor, where it gives cbLocation its first items; the
// controls must exist by then.
void TMethodFrameTrim::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
  SetComboItems(*cbLocation, kLocations);
}

}  // namespace qorv
