#pragma once
// The editor of the New Name method: a mask of tags, with the tag catalogue in the frame inserting into it.

#include "engine/BatchMethod_NewName.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TInsertTag;

class TMethodFrameNewName : public TMethodFrameOf<TBatchMethodNewName> {
  Q_OBJECT
 public:
  explicit TMethodFrameNewName(QWidget* parent = nullptr);

  std::string GetSummary() const override;
  void retranslate() override;
  void ApplyColorMode() override;

  // The pattern dialog for the mask; its choice lands in edtNewName.
  void btnPatternsClick();

  QWidget* pnlNewName;
  QLineEdit* edtNewName;
  QToolButton* btnPatterns;
  QWidget* pnlTags;
  TInsertTag* Tags;
  QComboBox* cbApplyTo;
};

}  // namespace qorv
