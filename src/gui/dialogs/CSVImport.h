#pragma once
// "CSV Import": a delimited file in which one column names existing files or folders and another their new
// names. The preview shows a status per row; the checked rows come back as two parallel lists.

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace qorv {

class TDebounceTimer;

struct TCsvNameRow {
  std::string Original;  // the field as the file gives it
  std::string NewName;   // the new-name field's last part
  std::string FullPath;  // where the original is looked up; "" without an original
  bool Checked = false;  // only rows with an original
  int Status = 0;        // 100 found, 107 missing, 0 without an original
};

struct TCsvNameOptions {
  std::string Delimiter = ";";
  bool Header = false;
  int OriginalColumn = 1;  // 1-based
  int NewColumn = 2;       // 1-based; 0: no new names
  std::string BaseFolder;  // put before originals without a folder part
  bool FolderMode = false;  // originals are folders
};

// The preview's rows; looks each original up on disk.
std::vector<TCsvNameRow> ParseCsvNames(const std::vector<std::string>& lines, const TCsvNameOptions& options);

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
  QTreeWidget* lstCSV = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  TDebounceTimer* LoadFileTimer = nullptr;
  TDebounceTimer* ParseFileTimer = nullptr;

 private:
  void retranslate();
  std::vector<std::string> lines_;
  std::vector<TCsvNameRow> rows_;
  bool folderMode_ = false;
  std::vector<std::pair<QObject*, const class TResourceString*>> captions_;
};

}  // namespace qorv
