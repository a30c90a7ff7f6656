#pragma once
// "Add folder": when folders reach the list, whether the folders themselves become items or the files inside
// them, and with which filters. Made for each use; closing it stores every choice.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qorv {

class TfrmAddFolderChoice : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAddFolderChoice(QWidget* parent = nullptr);
  ~TfrmAddFolderChoice() override;

  QRadioButton* rbAddFiles = nullptr;
  QRadioButton* rbAddFolders = nullptr;
  QCheckBox* chkIncludeSubfolders = nullptr;
  QLabel* lblMask = nullptr;
  QLineEdit* edtMask = nullptr;
  QLabel* lblRegEx = nullptr;
  QLineEdit* edtRegEx = nullptr;
  QCheckBox* chkNotMatching = nullptr;
  QCheckBox* chkAddRootFolders = nullptr;
  QCheckBox* chkAddSubfolders = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  // Refuses OK for folders without either folder box ticked.
  void accept() override;

 private:
  void retranslate();
  void UpdateEnabled();
  void UpdateNotMatching();
  void StoreSettings();
};

}  // namespace qorv
