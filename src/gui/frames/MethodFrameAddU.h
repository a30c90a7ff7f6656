#pragma once
// The editor of the Add method: a text inserted at a position, a searched text or a regular expression.

#include "engine/BatchMethod_Add.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TTagNumberEdit;

class TMethodFrameAdd : public TMethodFrameOf<TBatchMethodAdd> {
  Q_OBJECT
 public:
  explicit TMethodFrameAdd(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  TTagNumberEdit* edtIndex;
  QLineEdit* edtAdd;
  QCheckBox* chkBackwards;
  QCheckBox* chkRegularExpressions;
  QComboBox* cbApplyTo;
  QToolButton* btnInsertTagStartingIndex;
  QToolButton* btnInsertTagAdd;

 protected:
  void ApplyRules() override;
};

}  // namespace qorv
