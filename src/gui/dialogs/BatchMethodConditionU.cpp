/*
 * Edits the condition of one batch method in a modal dialog. Execute is the entry point: it copies
 * the condition into the controls, runs the dialog and, on OK alone, writes the values back. The
 * combo boxes carry no data of their own; their item positions stand for the enum values, so
 * filling, loading and storing all depend on the same order. A separate static function makes a
 * button show whether a method's condition is active.
 */
#include "gui/dialogs/BatchMethodConditionU.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

#include "engine/BatchMethod.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tfrmbatchmethodcondition.caption", "Condition");
const TResourceString rsInfo("tfrmbatchmethodcondition.lblinfo.caption",
                             "Any item not matching the condition below will be ignored. Comparison is case "
                             "insensitive. ");
const TResourceString rsActive("tfrmbatchmethodcondition.chkactive.caption", "Apply condition");
const TResourceString rsField("tfrmbatchmethodcondition.lblfield.caption", "Field:");
const TResourceString rsMatch("tfrmbatchmethodcondition.lblmatch.caption", "Match:");
const TResourceString rsPattern("tfrmbatchmethodcondition.lblpattern.caption", "Pattern:");
const TResourceString rsNotMatching("tfrmbatchmethodcondition.chknotmatching.caption", "Not matching");

const TResourceString rsNewName("lang.txtnewname", "New name");
const TResourceString rsNewExtension("lang.txtnewextension", "New extension");
const TResourceString rsPath("lang.txtpath", "Path");
const TResourceString rsPathAndName("lang.txtpathandname", "Path and name");
const TResourceString rsNewPathAndName("lang.txtnewpathandname", "New path and name");
const TResourceString rsContains("lang.txtcontains", "Contains");
const TResourceString rsStartsWith("lang.txtstartswith", "Starts with");
const TResourceString rsEndsWith("lang.txtendswith", "Ends with");
const TResourceString rsEquals("lang.txtequals", "Equals");
const TResourceString rsRegex("lang.txtregularexpression", "Regular expression");
const TResourceString rsShorter("lang.txtlengthshorter", "Length shorter than");
const TResourceString rsLonger("lang.txtlengthlonger", "Length longer than");

// In the order of TConditionField and TConditionMatchType: the item index is the value.
const TResourceString* const kFields[] = {&rsApplyToName, &rsNewName,     &rsApplyToExtension, &rsNewExtension,
                                          &rsPath,        &rsPathAndName, &rsNewPathAndName};
// For example, "Equals" is the fourth entry, so choosing it gives index 3, which Execute casts to
// TConditionMatchType. An entry moved here without the enum would store a different match type.
const TResourceString* const kMatches[] = {&rsContains, &rsStartsWith, &rsEndsWith, &rsEquals,
                                           &rsRegex,    &rsShorter,    &rsLonger};

// Refills a combo box with translated texts and keeps its selection, so a language change does not
// alter the choice.
void FillCombo(QComboBox& combo, std::span<const TResourceString* const> texts) {
  // Must be read before clear, which resets the index to -1. A box that is still empty also
  // reports -1, which becomes 0, the first entry.
  const int index = std::max(0, combo.currentIndex());
  combo.clear();
  for (const TResourceString* text : texts) combo.addItem(Tr(*text));
  combo.setCurrentIndex(index);
}

}  // namespace

TfrmBatchMethodCondition::TfrmBatchMethodCondition(QWidget* parent) : QDialog(parent) {
  setObjectName("frmBatchMethodCondition");
  TAppGuiHelper::SetHelpKeyword(*this, "batchmethod_condition");
  TAppGuiHelper::InstallHelpKey(*this);
  auto* layout = new QVBoxLayout(this);
  lblInfo = new QLabel;
  lblInfo->setObjectName("lblInfo");
  lblInfo->setWordWrap(true);
  layout->addWidget(lblInfo);
  auto* form = new QFormLayout;
  chkActive = new QCheckBox;
  chkActive->setObjectName("chkActive");
  form->addRow(chkActive);
  // The control is a generic pointer reference, so the same lambda serves combo boxes and the line
  // edit, and the fields of the dialog can be set through it.
  auto row = [&](QLabel*& label, const char* labelName, auto*& control, const char* name) {
    AddFormRow(*form, label, labelName, control, name);
  };
  row(lblField, "lblField", cbField, "cbField");
  row(lblMatch, "lblMatch", cbMatch, "cbMatch");
  row(lblPattern, "lblPattern", edtPattern, "edtPattern");
  chkNotMatching = new QCheckBox;
  chkNotMatching->setObjectName("chkNotMatching");
  // The empty label puts the box in the field column, under the pattern.
  form->addRow(QString(), chkNotMatching);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addWidget(TAppGuiHelper::MakeOkCancel(*this));
  connect(chkActive, &QCheckBox::toggled, this, Guarded([this] { chkActiveChange(); }));
  OnLanguageChanged(this, [this] { retranslate(); });
  cbField->setCurrentIndex(0);
  cbMatch->setCurrentIndex(0);
  setMinimumWidth(380);
  HoldWrappedTextAtMinimumSize(*this);
  TAppGuiHelper::RestoreFormPlacement(*this);
  // The new check box is unticked and has emitted no toggled yet, so the controls are disabled
  // here by hand.
  chkActiveChange();
}

// Runs after OK and cancel alike, so the placement is kept either way.
TfrmBatchMethodCondition::~TfrmBatchMethodCondition() { TAppGuiHelper::SaveFormPlacement(*this); }

void TfrmBatchMethodCondition::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblInfo->setText(Tr(rsInfo));
  chkActive->setText(Tr(rsActive));
  lblField->setText(Tr(rsField));
  lblMatch->setText(Tr(rsMatch));
  lblPattern->setText(Tr(rsPattern));
  chkNotMatching->setText(Tr(rsNotMatching));
  // The combo entries are translated texts too, so they are rebuilt along with the labels.
  FillCombo(*cbField, kFields);
  FillCombo(*cbMatch, kMatches);
}

// Disabling leaves the values in place, so unticking and ticking the box again brings back the
// same condition.
void TfrmBatchMethodCondition::chkActiveChange() {
  const bool on = chkActive->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblField, cbField, cbMatch, lblPattern, edtPattern, chkNotMatching})
    w->setEnabled(on);
}

// Returns true after OK, even when no value was changed, and false after a cancel, which leaves
// the method untouched. The dialog lives on the stack and is gone when the function returns.
bool TfrmBatchMethodCondition::Execute(QWidget* parent, TBatchMethod& method) {
  TfrmBatchMethodCondition dialog(parent);
  TBatchMethodCondition& condition = method.Condition;
  dialog.chkActive->setChecked(condition.Active());
  // The enum value serves directly as the item index, the reverse of the casts after OK.
  dialog.cbField->setCurrentIndex(static_cast<int>(condition.Field));
  dialog.cbMatch->setCurrentIndex(static_cast<int>(condition.MatchType()));
  dialog.edtPattern->setText(QString::fromStdString(condition.Pattern()));
  dialog.chkNotMatching->setChecked(condition.NotMatching);
  dialog.chkActiveChange();
  if (GuiServices().ExecDialog(dialog) != QDialog::Accepted) return false;
  // Inactive while the values change, so that the condition is prepared once, with all of them.
  condition.SetActive(false);
  // A combo box without a selection reports -1, which is no enum value, so it is raised to 0, the
  // first entry.
  condition.Field = static_cast<TConditionField>(std::max(0, dialog.cbField->currentIndex()));
  condition.SetMatchType(static_cast<TConditionMatchType>(std::max(0, dialog.cbMatch->currentIndex())));
  condition.SetPattern(dialog.edtPattern->text().toStdString());
  condition.NotMatching = dialog.chkNotMatching->isChecked();
  // Comes last, when field, match type, pattern and inversion are all set. With the box unticked
  // those values are still handed over, and the condition just stays inactive.
  condition.SetActive(dialog.chkActive->isChecked());
  return true;
}

// Shows the active state twice, as the button's checked state and as bold text. setChecked works
// on checkable buttons alone, and a click flips those by itself, so a call after Execute brings
// the button back in line even when the dialog was cancelled.
void TfrmBatchMethodCondition::UpdateConditionButton(QAbstractButton& button, const TBatchMethod& method) {
  const bool on = method.Condition.Active();
  button.setChecked(on);
  // Changes a copy of the button's own font, so family and size stay as they are.
  QFont font = button.font();
  font.setBold(on);
  button.setFont(font);
}

}  // namespace qorv
