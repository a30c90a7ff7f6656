#pragma once
// The editor of the Timestamp method: which times of the file change, and to what.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "engine/BatchMethod_Timestamp.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TMethodFrameTimestamp : public TMethodFrameOf<TBatchMethodTimestamp> {
  Q_OBJECT
 public:
  explicit TMethodFrameTimestamp(QWidget* parent = nullptr);

  std::string GetSummary() const override { return cbSetTo->currentText().toStdString(); }
  void retranslate() override;

  QWidget *pnlApplyTo, *pnlSetTo, *pnlDateTimeParts, *pnlPattern, *pnlMetadata;
  QCheckBox *chkApplyToCreated, *chkApplyToAccessed, *chkApplyToModified;
  QLabel *lblSetTo, *lblYear, *lblMonth, *lblDay, *lblHour, *lblMin, *lblSec, *lblPattern, *lblMetadataField;
  QComboBox* cbSetTo;
  QLineEdit *edtYear, *edtMonth, *edtDay, *edtHour, *edtMin, *edtSec, *edtPattern;
  // Editable; its list is rebuilt from the metadata keys seen so far each time it opens.
  QComboBox* cbMetadataField;

 protected:
  void FillLists() override;
  void ApplyRules() override;
};

}  // namespace qorv
