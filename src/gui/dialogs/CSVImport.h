#pragma once
// "CSV Import": a delimited file in which one column names existing files or folders and another their new
// names. The preview shows a status per row; the checked rows come back as two parallel lists.

#include <QDialog>
#include <string>
#include <vector>

#include "items/CsvImport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;

namespace qorv {

class TDebounceTimer;

class TCsvNamesModel;

class TfrmCSVImport : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCSVImport(QWidget* parent = nullptr);
  ~TfrmCSVImport() override;

  void SetFolderMode(bool folderMode);
  // The checked rows' full paths and their new names, in list order.
  std::vector<std::string> GetOriginalFiles() const;
  std::vector<std::string> GetNewNames() const;

  void LoadFile();
  void ParseFile();
  TCsvNameOptions Options() const;

  QLineEdit* edtFilename = nullptr;
  QPushButton* btnFilename = nullptr;
  QComboBox* cbEncoding = nullptr;
  QLineEdit* edtColumnSeparator = nullptr;
  QCheckBox* chkFirstLineHeader = nullptr;
  QSpinBox* edtOriginalFilenameColumn = nullptr;
  QSpinBox* edtNewFilenameColumn = nullptr;
  QLineEdit* edtBaseFolder = nullptr;
  QPushButton* btnBaseFolder = nullptr;
  QTreeView* lstCSV = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  TDebounceTimer* LoadFileTimer = nullptr;
  TDebounceTimer* ParseFileTimer = nullptr;

 private:
  void retranslate();
  std::string text_;
  TCsvNames names_;
  TCsvNamesModel* model_ = nullptr;
  bool folderMode_ = false;
  std::vector<std::pair<QObject*, const class TResourceString*>> captions_;
};

}  // namespace qorv
