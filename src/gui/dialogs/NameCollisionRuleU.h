#pragma once
// "Name Collision Rule": the rule with its separator and pattern, for the compact menu. The caller fills the
// combo and the texts and copies them back on OK; the dialog shows the inputs that the chosen rule uses.

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qorv {

class TNameCollisionRuleManager;

class TfrmNameCollisionRule : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNameCollisionRule(QWidget* parent = nullptr);
  ~TfrmNameCollisionRule() override;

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

 private:
  std::unique_ptr<TNameCollisionRuleManager> manager_;
};

// Which inputs a rule uses: the separator unless it fails, ignores or names anew; the pattern for the pattern and
// new-name rules.
struct TRuleInputs {
  bool Separator;
  bool Pattern;
};
TRuleInputs RuleInputsOf(const TNameCollisionRuleManager& manager, int index);

}  // namespace qorv
