#pragma once
// The editor of the Replace method: texts or patterns replaced, all of them or one occurrence.

#include "engine/BatchMethod_Replace.h"
#include "gui/frames/MethodFrame.h"

class QLabel;

namespace qorv {

class TMethodFrameReplace : public TMethodFrameOf<TBatchMethodReplace> {
  Q_OBJECT
 public:
  explicit TMethodFrameReplace(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  QLineEdit* edtReplace;
  QLineEdit* edtReplaceWith;
  QComboBox* cbOccurrence;
  QCheckBox* chkCaseSensitive;
  QCheckBox* chkRegularExpressions;
  QLabel* lblDescription;
  QComboBox* cbApplyTo;
  QToolButton* btnInsertTagReplace;
  QToolButton* btnInsertTagReplaceWith;

 protected:
  void ApplyRules() override;
};

}  // namespace qorv
