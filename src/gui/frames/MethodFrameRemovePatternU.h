#pragma once
// The editor of the Remove pattern method: texts or patterns removed from the name.

#include "engine/BatchMethod_RemovePattern.h"
#include "gui/frames/MethodFrame.h"

class QLabel;

namespace qorv {

class TMethodFrameRemovePattern : public TMethodFrameOf<TBatchMethodRemovePattern> {
  Q_OBJECT
 public:
  explicit TMethodFrameRemovePattern(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  QLineEdit* edtPattern;
  QCheckBox* chkCaseSensitive;
  QCheckBox* chkRegularExpressions;
  QLabel* lblDescription;
  QComboBox* cbApplyTo;
  QToolButton* btnInsertTagPattern;

 protected:
  void ApplyRules() override;
};

}  // namespace qorv
