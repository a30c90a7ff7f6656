/*
 * Builds the form that edits a TBatchMethodReplace: the text to find, its replacement, which
 * occurrence to replace and the matching options. The constructor creates and binds the controls
 * and ends with retranslate, which sets the captions and fills the occurrence list. ApplyRules
 * ties the separator hint to the regular expression box.
 */
#include "gui/frames/MethodFrameReplaceU.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qorv {

namespace {

const TResourceString rsReplace("tmethodframereplace.lblreplace.caption", "Replace:");
const TResourceString rsReplaceWith("tmethodframereplace.lblreplacewith.caption", "Replace with:");
const TResourceString rsOccurrence("tmethodframereplace.lbloccurrence.caption", "Occurrence:");
const TResourceString rsCaseSensitive("tmethodframereplace.chkcasesensitive.caption", "Case sensitive");
const TResourceString rsRegex("tmethodframereplace.chkregularexpressions.caption", "Use regular expressions");
const TResourceString rsDescription("tmethodframereplace.lbldescription.caption",
                                    "To replace more than one pattern use \\ or / to separate the different patterns.");
const TResourceString rsAll("tmethodframereplace.txtall", "All");

// Captions are matched to controls by object name, so renaming a control in the constructor means
// changing its entry here too.
const TMethodFrame::TCaption kCaptions[] = {
    {"lblReplace", &rsReplace},           {"lblReplaceWith", &rsReplaceWith},   {"lblOccurrence", &rsOccurrence},
    {"chkCaseSensitive", &rsCaseSensitive}, {"chkRegularExpressions", &rsRegex}, {"lblDescription", &rsDescription}};

}  // namespace

TMethodFrameReplace::TMethodFrameReplace(QWidget* parent) : TMethodFrameOf(parent) {
  edtReplace = Named(new QLineEdit(this), "edtReplace");
  edtReplaceWith = Named(new QLineEdit(this), "edtReplaceWith");
  cbOccurrence = Named(new QComboBox(this), "cbOccurrence");
  chkCaseSensitive = Named(new QCheckBox(this), "chkCaseSensitive");
  chkRegularExpressions = Named(new QCheckBox(this), "chkRegularExpressions");
  lblDescription = Named(new QLabel(this), "lblDescription");
  // Without wrapping, the long hint would force the frame to be at least as wide as the whole
  // sentence.
  lblDescription->setWordWrap(true);
  // Both tag buttons refer to the regular expression box, which therefore has to be created before
  // them.
  btnInsertTagReplace = Named(MakeInsertTagButton(*edtReplace, false, chkRegularExpressions), "btnInsertTagReplace");
  btnInsertTagReplaceWith =
      Named(MakeInsertTagButton(*edtReplaceWith, false, chkRegularExpressions), "btnInsertTagReplaceWith");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddRow(*grid, "lblReplace", edtReplace, btnInsertTagReplace);
  AddRow(*grid, "lblReplaceWith", edtReplaceWith, btnInsertTagReplaceWith);
  AddRow(*grid, "lblOccurrence", cbOccurrence);
  layout->addLayout(grid);
  layout->addWidget(chkCaseSensitive);
  layout->addWidget(chkRegularExpressions);
  layout->addWidget(lblDescription);
  layout->addWidget(MakeApplyToPanel(cbApplyTo));

  Binder.Bind(edtReplace, &TBatchMethodReplace::ReplaceText);
  Binder.Bind(edtReplaceWith, &TBatchMethodReplace::ReplaceWith);
  Binder.Bind(cbOccurrence, &TBatchMethodReplace::Occurrence, 0);
  Binder.Bind(chkCaseSensitive, &TBatchMethodReplace::CaseSensitive);
  Binder.Bind(chkRegularExpressions, &TBatchMethodReplace::RegularExpressions);
  Binder.Bind(cbApplyTo, &TBatchMethodReplace::ApplyTo);
  FinishBindings();
  retranslate();
}

void TMethodFrameReplace::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
  // All takes index 0, so the texts from OrdinalTexts follow from index 1: the first ordinal is
  // item 1, the second item 2. Putting another text in front would shift every occurrence by one.
  std::vector<const TResourceString*> items{&rsAll};
  for (const TResourceString* ordinal : OrdinalTexts()) items.push_back(ordinal);
  SetComboItems(*cbOccurrence, items);
}

// Only the searched text is given; replacing "a" with "b" is summed up as "a".
std::string TMethodFrameReplace::GetSummary() const { return edtReplace->text().toStdString(); }

// The separator hint is on view only while regular expressions are off, since a backslash has its
// own meaning in them.
void TMethodFrameReplace::ApplyRules() { lblDescription->setVisible(!chkRegularExpressions->isChecked()); }

}  // namespace qorv
