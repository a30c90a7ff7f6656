#pragma once
// The editor of the New Case method: which case, and where in the name.

#include "engine/BatchMethod_NewCase.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TTagNumberEdit;

class TMethodFrameNewCase : public TMethodFrameOf<TBatchMethodNewCase> {
  Q_OBJECT
 public:
  explicit TMethodFrameNewCase(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  QWidget* pnlClient;
  QWidget* pnlPattern;
  QWidget* pnlPosition;
  QComboBox* cbNewCase;
  QComboBox* cbLocation;
  QLineEdit* edtPattern;
  QCheckBox* chkRegularExpressions;
  TTagNumberEdit* edtPosition;
  TTagNumberEdit* edtCount;
  QComboBox* cbApplyTo;
  QToolButton* btnInsertTag;

 protected:
  void ApplyRules() override;
};

}  // namespace qorv
