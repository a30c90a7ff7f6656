#pragma once
// The editor of the Remove method: a position range, a pattern, a character list or a class of characters.

#include "engine/BatchMethod_Remove.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TTagNumberEdit;

class TMethodFrameRemove : public TMethodFrameOf<TBatchMethodRemove> {
  Q_OBJECT
 public:
  explicit TMethodFrameRemove(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;

  QWidget* pnlRemove;
  QWidget* pnlPosition;
  QWidget* pnlPattern;
  QWidget* pnlCharList;
  QWidget* pnlPatternOptions;
  QComboBox* cbRemoveType;
  TTagNumberEdit* edtStartingAt;
  TTagNumberEdit* edtRemoveCount;
  QCheckBox* chkBackwards;
  QLineEdit* edtPattern;
  QLineEdit* edtCharList;
  QCheckBox* chkCaseSensitive;
  QCheckBox* chkRegularExpressions;
  QComboBox* cbApplyTo;
  QToolButton* btnInsertTagStartingAt;
  QToolButton* btnInsertTagRemoveCount;
  QToolButton* btnInsertTagPattern;

 protected:
  void ApplyRules() override;
};

}  // namespace qorv
