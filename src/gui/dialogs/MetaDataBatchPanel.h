#pragma once
// One row of the metadata batch write: the item's name, the field's current and new value, an "Action" button
// that copies this row's new value to other rows, and a status.

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace qorv {

class TRenInfo;

class TMetaDataBatchPanel : public QWidget {
  Q_OBJECT
 public:
  // Panels: the form's rows in order, this one among them.
  TMetaDataBatchPanel(TRenInfo& item, std::vector<TMetaDataBatchPanel*>& panels, QWidget* parent = nullptr);

  void retranslate();

  TRenInfo& Item;
  std::string FieldName;

  // The name; with a field both values show the item's ExifTool value of it, without one both are empty.
  void ShowItem();
  std::string GetCurrentValue() const;
  // Trimmed of blanks and control characters at both ends.
  std::string GetNewValue() const;
  void DisableControls();
  void SetStatusText(const QString& text);
  void SetStatusOK(const QString& text);
  void SetStatusError(const QString& text);
  // The row's position among the panels; raises Exception when it is not there.
  int GetIndex() const;
  // This row's new value into the rows First..Last.
  void CopyValueTo(int first, int last);

  QLineEdit *edtFileName, *edtCurrentValue, *edtNewValue;
  QPushButton* btnAction;
  QLabel* lblStatus;
  QMenu* mnuAction;

 private:
  void SetStatus(const QString& text, const QColor& color);

  std::vector<TMetaDataBatchPanel*>& panels_;
};

}  // namespace qorv
