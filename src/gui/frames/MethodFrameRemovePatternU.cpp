/*
 * Builds the form that edits a TBatchMethodRemovePattern and ties its controls to the method's
 * fields through Binder. The constructor creates the controls, lays them out, binds them and then
 * sets their texts through retranslate, which can be called again to renew them. The regular
 * expression box also steers the form itself: ApplyRules shows or hides the separator hint by its
 * state.
 */
#include "gui/frames/MethodFrameRemovePatternU.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qorv {

namespace {

const TResourceString rsPattern("tmethodframeremovepattern.lblpattern.caption", "Pattern:");
const TResourceString rsCaseSensitive("tmethodframeremovepattern.chkcasesensitive.caption", "Case sensitive");
const TResourceString rsRegex("tmethodframeremovepattern.chkregularexpressions.caption", "Use regular expressions");
const TResourceString rsDescription("tmethodframeremovepattern.lbldescription.caption",
                                    "To remove more than one pattern use \\ or / to separate the different patterns.");

// The names have to match the object names given to Named and AddRow in the constructor, since the
// table refers to the controls by name only.
const TMethodFrame::TCaption kCaptions[] = {{"lblPattern", &rsPattern},
                                            {"chkCaseSensitive", &rsCaseSensitive},
                                            {"chkRegularExpressions", &rsRegex},
                                            {"lblDescription", &rsDescription}};

}  // namespace

TMethodFrameRemovePattern::TMethodFrameRemovePattern(QWidget* parent) : TMethodFrameOf(parent) {
  edtPattern = Named(new QLineEdit(this), "edtPattern");
  chkCaseSensitive = Named(new QCheckBox(this), "chkCaseSensitive");
  chkRegularExpressions = Named(new QCheckBox(this), "chkRegularExpressions");
  lblDescription = Named(new QLabel(this), "lblDescription");
  lblDescription->setWordWrap(true);
  btnInsertTagPattern = Named(MakeInsertTagButton(*edtPattern, false, chkRegularExpressions), "btnInsertTagPattern");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddRow(*grid, "lblPattern", edtPattern, btnInsertTagPattern);
  layout->addLayout(grid);
  layout->addWidget(chkCaseSensitive);
  layout->addWidget(chkRegularExpressions);
  layout->addWidget(lblDescription);
  layout->addWidget(MakeApplyToPanel(cbApplyTo));

  Binder.Bind(edtPattern, &TBatchMethodRemovePattern::Pattern);
  Binder.Bind(chkCaseSensitive, &TBatchMethodRemovePattern::CaseSensitive);
  Binder.Bind(chkRegularExpressions, &TBatchMethodRemovePattern::RegularExpressions);
  // cbApplyTo is filled in by MakeApplyToPanel above, so this binding has to come after the layout
  // is built.
  Binder.Bind(cbApplyTo, &TBatchMethodRemovePattern::ApplyTo);
  FinishBindings();
  retranslate();
}

void TMethodFrameRemovePattern::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
}

std::string TMethodFrameRemovePattern::GetSummary() const { return edtPattern->text().toStdString(); }

void TMethodFrameRemovePattern::ApplyRules() { lblDescription->setVisible(!chkRegularExpressions->isChecked()); }

}  // namespace qorv
