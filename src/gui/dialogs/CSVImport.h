#pragma once
// "CSV Import": a delimited file in which one column names existing files or folders and another their new
// names. The preview shows a status per row; the checked rows come back as two parallel lists.

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/Csv.h"
#include "base/StatusCodes.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeView;

namespace qorv {

class TDebounceTimer;

struct TCsvNameOptions {
  std::string Delimiter = ";";
  bool Header = false;
  int OriginalColumn = 1;  // 1-based
  int NewColumn = 2;       // 1-based; 0: no new names
  std::string BaseFolder;  // put before originals without a folder part
  bool FolderMode = false;  // originals are folders
};

// The preview's rows over a parsed file. A row keeps only its status and check box; its texts are read from the
// table, so that a file of millions of empty lines costs a few bytes a line.
class TCsvNames {
 public:
  TCsvNames() = default;
  // Looks each original up on disk; nullopt when Progress (told now and then) stopped it.
  static std::optional<TCsvNames> Make(TCsvTable table, const TCsvNameOptions& options,
                                       const TCsvProgress& progress = {});

  std::size_t Count() const { return rows_.size(); }
  std::string Original(std::size_t row) const;  // the field as the file gives it
  std::string NewName(std::size_t row) const;   // the new-name field's last part
  std::string FullPath(std::size_t row) const;  // where the original is looked up; "" without an original
  int Status(std::size_t row) const { return rows_[row].Status; }  // 100 found, 107 missing, 102 a zero byte, 0
  // Rows with an original and without a zero byte; they start checked.
  bool Checkable(std::size_t row) const { return Status(row) == kStatusOK || Status(row) == kStatusSourceMissing; }
  bool Checked(std::size_t row) const { return rows_[row].Checked; }
  void SetChecked(std::size_t row, bool checked);
  std::size_t CheckedCount() const { return checked_; }

 private:
  struct TRow {
    std::int16_t Status = 0;
    bool Checked = false;
  };
  std::string_view Field(std::size_t row, int column) const;
  TCsvTable table_;
  TCsvNameOptions options_;
  std::vector<TRow> rows_;
  std::size_t checked_ = 0;
};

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
