#pragma once
// The editor of the Trim method: characters trimmed from the ends of the name, or from all of it.

#include "engine/BatchMethod_Trim.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TMethodFrameTrim : public TMethodFrameOf<TBatchMethodTrim> {
  Q_OBJECT
 public:
  explicit TMethodFrameTrim(QWidget* parent = nullptr);

  void retranslate() override;

  QLineEdit* edtTrim;
  QComboBox* cbLocation;
  QCheckBox* chkCaseSensitive;
  QCheckBox* chkInverseMatch;
  QComboBox* cbApplyTo;
};

}  // namespace qorv
