/*
 * Shows a three-row form and keeps visible just the inputs that the selected rule uses. A change
 * of the combo's index and each showing of the dialog both run mnNameCollisionRuleChange, which
 * takes two flags from RuleInputsOf and applies each to a label together with its edit box.
 */
#include "gui/dialogs/NameCollisionRuleU.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tfrmnamecollisionrule.caption", "Name Collision Rule");
const TResourceString rsRule("tfrmnamecollisionrule.lblnamecollisionrule.caption", "Name Collision Rule:");
const TResourceString rsSeparator("tfrmnamecollisionrule.lblnamecollisionruleseparator.caption", "Separator:");
const TResourceString rsPattern("tfrmnamecollisionrule.lblnamecollisionrulepattern.caption", "Pattern:");

}  // namespace

TNameCollisionRuleInputs RuleInputsOf(int index) {
  // A combo without a selection reports -1, which must not reach the table. Other indexes are
  // passed on unchanged, so the combo has to list the rules in the table's order.
  if (index < 0) return {};
  return TNameCollisionRuleManager::GetInfo(index).Inputs;
}

TfrmNameCollisionRule::TfrmNameCollisionRule(QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmNameCollisionRule");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The pointers go in by reference because the members are still null here and AddFormRow sets
  // them; auto*& lets one lambda serve the combo and the edit boxes.
  auto row = [&](QLabel*& label, const char* labelName, auto*& control, const char* name) {
    AddFormRow(*form, label, labelName, control, name);
  };
  row(lblNameCollisionRule, "lblNameCollisionRule", mnNameCollisionRule, "mnNameCollisionRule");
  row(lblNameCollisionRuleSeparator, "lblNameCollisionRuleSeparator", mnuNameCollisionRuleSeparator,
      "mnuNameCollisionRuleSeparator");
  row(lblNameCollisionRulePattern, "lblNameCollisionRulePattern", mnuNameCollisionRulePattern,
      "mnuNameCollisionRulePattern");
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addWidget(TAppGuiHelper::MakeOkCancel(*this));
  connect(mnNameCollisionRule, &QComboBox::currentIndexChanged, this, Guarded([this] { mnNameCollisionRuleChange(); }));
  OnLanguageChanged(this, [this] { retranslate(); });
  setMinimumWidth(340);
}

void TfrmNameCollisionRule::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblNameCollisionRule->setText(Tr(rsRule));
  lblNameCollisionRuleSeparator->setText(Tr(rsSeparator));
  lblNameCollisionRulePattern->setText(Tr(rsPattern));
}

void TfrmNameCollisionRule::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // currentIndexChanged is not emitted when the index stays as it was, so a combo without a
  // selection would show both inputs without this call.
  mnNameCollisionRuleChange();
}

void TfrmNameCollisionRule::mnNameCollisionRuleChange() {
  const TNameCollisionRuleInputs inputs = RuleInputsOf(mnNameCollisionRule->currentIndex());
  lblNameCollisionRuleSeparator->setVisible(inputs.Separator);
  mnuNameCollisionRuleSeparator->setVisible(inputs.Separator);
  lblNameCollisionRulePattern->setVisible(inputs.Pattern);
  mnuNameCollisionRulePattern->setVisible(inputs.Pattern);
}

}  // namespace qorv
