#pragma once
// The editor of the Move method: a run of characters moved to another position.

#include "engine/BatchMethod_Move.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TTagNumberEdit;

class TMethodFrameMove : public TMethodFrameOf<TBatchMethodMove> {
  Q_OBJECT
 public:
  explicit TMethodFrameMove(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  TTagNumberEdit* edtMoveFrom;
  TTagNumberEdit* edtMoveCount;
  TTagNumberEdit* edtMoveTo;
  QCheckBox* chkRelative;
  QCheckBox* chkBackwards;
  QCheckBox* chkRegularExpressions;
  QComboBox* cbApplyTo;
  QToolButton* btnInsertTagMoveFrom;
  QToolButton* btnInsertTagMoveCount;
  QToolButton* btnInsertTagMoveTo;

 protected:
  void ApplyRules() override;
};

}  // namespace qorv
