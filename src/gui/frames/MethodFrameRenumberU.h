#pragma once
// The editor of the Renumber method: absolute or relative numbers, padding and the part of the name.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "engine/BatchMethod_Renumber.h"
#include "gui/frames/MethodFrame.h"

class QToolButton;

namespace qorv {

class TMethodFrameRenumber : public TMethodFrameOf<TBatchMethodRenumber> {
  Q_OBJECT
 public:
  explicit TMethodFrameRenumber(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  QWidget *pnlNumber, *pnlAbsoluteNumber, *pnlRelativeNumber, *pnlPadding, *pnlApplyTo;
  QLabel *lblNumberPosition, *lblChangeTo, *lblNewNumber, *lblSkip, *lblNumberDifference, *lblPadding, *lblLength;
  QLineEdit *edtNumberPosition, *edtNewNumber, *edtSkip, *edtNumberDifference, *edtLength;
  QComboBox *cbChangeTo, *cbPadding, *cbApplyTo;
  QCheckBox* chkNegative;
  QToolButton* btnCondition;

 protected:
  void FillLists() override;
  void ApplyRules() override;
};

}  // namespace qorv
