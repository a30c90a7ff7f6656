/*
 * Builds the form that chooses a letter case and the part of the name it applies to, and ties it
 * to a TBatchMethodNewCase. The fields sit in separate panels, so that ApplyRules can show the
 * pattern or position fields only when the chosen location uses them. The combo boxes stand for
 * enumerations by item index, which makes the order of the caption tables part of the data. Those
 * items are filled by retranslate, so a change of language replaces their texts too.
 */
#include "gui/frames/MethodFrameNewCaseU.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/widgets/TagNumberEdit.h"

namespace qorv {

namespace {

const TResourceString rsNewCase("tmethodframenewcase.lblnewcase.caption", "New case:");
const TResourceString rsLocation("tmethodframenewcase.lbllocation.caption", "Location:");
const TResourceString rsPattern("tmethodframenewcase.lblpattern.caption", "Pattern:");
const TResourceString rsRegex("tmethodframenewcase.chkregularexpressions.caption", "Use regular expressions");
const TResourceString rsPosition("tmethodframenewcase.lblposition.caption", "Position:");
const TResourceString rsCount("tmethodframenewcase.lblcount.caption", "Count:");

const TResourceString rsLower("tmethodframenewcase.txtlowercase", "Lower case");
const TResourceString rsUpper("tmethodframenewcase.txtuppercase", "Upper case");
const TResourceString rsInverted("tmethodframenewcase.txtinvertedcase", "Inverted case");
const TResourceString rsTitle("tmethodframenewcase.txttitlecase", "Title case");
const TResourceString rsAll("tmethodframenewcase.txtall", "All");
const TResourceString rsFirstLetter("tmethodframenewcase.txtfirstletter", "First letter");
const TResourceString rsFirstLetterWord("tmethodframenewcase.txtfirstletterword", "First letter in every word");
const TResourceString rsAtPattern("tmethodframenewcase.txtpattern", "Pattern");
const TResourceString rsAtPosition("tmethodframenewcase.txtposition", "Position");

// The item indexes are the enumeration values.
const TResourceString* const kCases[] = {&rsLower, &rsUpper, &rsInverted, &rsTitle};
// ApplyRules casts the index back to TNewCaseLocation: index 3 shows the pattern panel and index 4
// the position panel. A new entry has to take the same place here as in the enumeration, or a
// stored choice would show under another caption.
const TResourceString* const kLocations[] = {&rsAll, &rsFirstLetter, &rsFirstLetterWord, &rsAtPattern,
                                             &rsAtPosition};

// Keys have to match the names given to Named and AddRow; the combo box items are not in this
// table and are set separately in retranslate.
const TMethodFrame::TCaption kCaptions[] = {
    {"lblNewCase", &rsNewCase},           {"lblLocation", &rsLocation}, {"lblPattern", &rsPattern},
    {"chkRegularExpressions", &rsRegex}, {"lblPosition", &rsPosition}, {"lblCount", &rsCount}};

}  // namespace

TMethodFrameNewCase::TMethodFrameNewCase(QWidget* parent) : TMethodFrameOf(parent) {
  cbNewCase = Named(new QComboBox(this), "cbNewCase");
  cbLocation = Named(new QComboBox(this), "cbLocation");
  edtPattern = Named(new QLineEdit(this), "edtPattern");
  chkRegularExpressions = Named(new QCheckBox(this), "chkRegularExpressions");
  edtPosition = MakeNumberEdit("edtPosition", "upPosition");
  edtCount = MakeNumberEdit("edtCount", "upCount");
  btnInsertTag = Named(MakeInsertTagButton(*edtPattern, false, chkRegularExpressions), "btnInsertTag");

  auto* layout = new QVBoxLayout(this);
  // MakePanel points this variable at the grid of the panel it makes, so the rows of one panel
  // have to be added before the next call.
  QGridLayout* grid = nullptr;
  layout->addWidget(pnlClient = MakePanel("pnlClient", grid));
  AddRow(*grid, "lblNewCase", cbNewCase);
  AddRow(*grid, "lblLocation", cbLocation);
  layout->addWidget(pnlPattern = MakePanel("pnlPattern", grid));
  AddRow(*grid, "lblPattern", edtPattern, btnInsertTag);
  // rowCount() is the first row below those in use, so the check box lands under the pattern
  // field, across all three columns. Being inside pnlPattern, it is hidden together with that
  // field.
  grid->addWidget(chkRegularExpressions, grid->rowCount(), 0, 1, 3);
  layout->addWidget(pnlPosition = MakePanel("pnlPosition", grid));
  AddRow(*grid, "lblPosition", edtPosition);
  AddRow(*grid, "lblCount", edtCount);
  layout->addWidget(MakeApplyToPanel(cbApplyTo));
  // Takes up the spare height, so the panels stay together at the top when one of them is hidden.
  layout->addStretch();

  Binder.Bind(cbNewCase, &TBatchMethodNewCase::NewCaseType);
  Binder.Bind(cbLocation, &TBatchMethodNewCase::NewCaseLocation);
  Binder.Bind(edtPattern, &TBatchMethodNewCase::Pattern);
  Binder.Bind(chkRegularExpressions, &TBatchMethodNewCase::RegularExpressions);
  Binder.Bind(edtPosition, &TBatchMethodNewCase::PosStart);
  Binder.Bind(edtCount, &TBatchMethodNewCase::PosCount);
  Binder.Bind(cbApplyTo, &TBatchMethodNewCase::ApplyTo);
  FinishBindings();
  retranslate();
}

void TMethodFrameNewCase::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
  // The same tables are used for each language, so an index keeps its meaning when the texts
  // change.
  SetComboItems(*cbNewCase, kCases);
  SetComboItems(*cbLocation, kLocations);
}

// Joins the two visible choices in the current language, for example "Upper case, First letter".
// Pattern, position and count are left out.
std::string TMethodFrameNewCase::GetSummary() const {
  return (cbNewCase->currentText() + ", " + cbLocation->currentText()).toStdString();
}

// Sets both panels each time, so choosing one location also hides the fields of the one before.
// For indexes 0 to 2, and for -1 when nothing is selected, both are hidden. Hidden fields keep
// their contents, which show again when the location is chosen again.
void TMethodFrameNewCase::ApplyRules() {
  const auto location = static_cast<TNewCaseLocation>(cbLocation->currentIndex());
  pnlPattern->setVisible(location == TNewCaseLocation::Pattern);
  pnlPosition->setVisible(location == TNewCaseLocation::Position);
}

}  // namespace qorv
