#pragma once
// "Condition": whether a method applies, which item text it tests, how, against which pattern, and whether the
// result is inverted.

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qorv {

class TBatchMethod;

class TfrmBatchMethodCondition : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBatchMethodCondition(QWidget* parent = nullptr);
  ~TfrmBatchMethodCondition() override;

  // Runs the dialog over Method's condition through the services; on OK the condition takes the new values, prepared
  // once. True on OK.
  static bool Execute(QWidget* parent, TBatchMethod& method);
  // Pressed, and bold, exactly while Method's condition is active.
  static void UpdateConditionButton(QAbstractButton& button, const TBatchMethod& method);

  void retranslate();
  void chkActiveChange();

  QLabel* lblInfo = nullptr;
  QCheckBox* chkActive = nullptr;
  QLabel* lblField = nullptr;
  QComboBox* cbField = nullptr;
  QLabel* lblMatch = nullptr;
  QComboBox* cbMatch = nullptr;
  QLabel* lblPattern = nullptr;
  QLineEdit* edtPattern = nullptr;
  QCheckBox* chkNotMatching = nullptr;
};

}  // namespace qorv
