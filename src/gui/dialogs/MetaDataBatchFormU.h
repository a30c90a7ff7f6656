#pragma once
// Sets one metadata field in many files at once through ExifTool: one row per item with the field's current value
// and an editable new value; the batch writes, row by row, each value that changed and reads it back to verify.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace qorv {

class TExifToolUtil;
class TMetaDataBatchPanel;
class TRenInfo;

class TMetaDataBatchForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMetaDataBatchForm(std::vector<TRenInfo*> items, QWidget* parent = nullptr);
  ~TMetaDataBatchForm() override;

  void retranslate();

  // Reads the items' ExifTool values (those not loaded yet, in one run), makes one row per item and fills the
  // field list with the writable fields that at least one item has. Runs at the first showing.
  void Fill();
  // FieldName := the chosen field; every row shows it.
  void SelectField(const QString& field);
  // Writes every changed row in order until Cancelled; then the summary. An ExifTool error ends the batch at its
  // row and is raised without a summary.
  void StartBatch();

  const std::vector<TMetaDataBatchPanel*>& Panels() const { return panels_; }
  bool Cancelled = false;

  QLabel *lblMetadataField, *lblDesc;
  QComboBox* cbMetaDataField;
  QPushButton *btnStart, *btnCancelBatch, *btnClose;
  QScrollArea* ScrollBox1;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::vector<TRenInfo*> items_;
  std::vector<TMetaDataBatchPanel*> panels_;
  std::unique_ptr<TExifToolUtil> exifTool_;
  std::string fieldName_;
  std::vector<QLabel*> headers_;
  bool filled_ = false;
  bool running_ = false;
  bool closeAfterBatch_ = false;
};

}  // namespace qorv
