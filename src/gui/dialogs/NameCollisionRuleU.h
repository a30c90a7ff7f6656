#pragma once
// "Name Collision Rule": the rule with its separator and pattern, for the compact menu. The caller fills the
// combo and the texts and copies them back on OK; the dialog shows the inputs that the chosen rule uses.

#include <QDialog>

#include "engine/NameCollisionRule.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qorv {

class TfrmNameCollisionRule : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNameCollisionRule(QWidget* parent = nullptr);

  void retranslate();
  // The separator and pattern inputs for the selected rule.
  void mnNameCollisionRuleChange();

  QLabel* lblNameCollisionRule = nullptr;
  QComboBox* mnNameCollisionRule = nullptr;
  QLabel* lblNameCollisionRuleSeparator = nullptr;
  QLineEdit* mnuNameCollisionRuleSeparator = nullptr;
  QLabel* lblNameCollisionRulePattern = nullptr;
  QLineEdit* mnuNameCollisionRulePattern = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The inputs of the rule at Index in the rule table; none without one (-1).
TNameCollisionRuleInputs RuleInputsOf(int index);

}  // namespace qorv
