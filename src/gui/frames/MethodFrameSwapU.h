#pragma once
// The editor of the Swap method: the parts of the name on both sides of a separator exchanged.

#include "engine/BatchMethod_Swap.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TMethodFrameSwap : public TMethodFrameOf<TBatchMethodSwap> {
  Q_OBJECT
 public:
  explicit TMethodFrameSwap(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  QLineEdit* edtSwap;
  QComboBox* cbOccurrence;
  QComboBox* cbApplyTo;
};

}  // namespace qorv
