#pragma once
// "CSV Import Data": row n of a delimited file becomes item n's list of values, which the <Csv:X> tag reads.
// Also the pieces both CSV imports share: the file row, the encoding box and the reading.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qorv {

class TBatchList;
class TDebounceTimer;

// A file edit with its "..." button, which chooses a CSV file starting at the edit's text.
QWidget* MakeCsvFileRow(QLineEdit*& edit, QPushButton*& button, QWidget* dialog);
// "UTF-8", "UTF-16", "ANSI", "ASCII".
QComboBox* MakeCsvEncodingBox();
// The one-character separator edit.
QLineEdit* MakeCsvSeparatorEdit();
// "&Import" (default, disabled until there are rows) and "Cancel", right-aligned after Lead (may be null).
QHBoxLayout* MakeCsvButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, QWidget* lead = nullptr);
// The 250 ms timers: a changed file or encoding reloads, any other changed setting parses again.
void MakeCsvTimers(QDialog* dialog, TDebounceTimer*& load, TDebounceTimer*& parse, const std::function<void()>& onLoad,
                   const std::function<void()>& onParse);
// The file's lines in the encoding of that index; none when the file does not exist.
std::vector<std::string> ReadCsvFileLines(const QString& fileName, int encoding);

inline constexpr int kMaxCsvColumns = 2048;

struct TCsvDataTable {
  std::vector<std::string> Captions;             // one per column of the first line
  std::vector<std::vector<std::string>> Rows;
};

// Fills Table line by line: the first line makes the columns ("1", or "1: field" as a header). A line of more than
// kMaxCsvColumns fields raises "Too many columns"; the rows before it stay in Table.
void ParseCsvData(const std::vector<std::string>& lines, const std::string& delimiter, bool header,
                  TCsvDataTable& table);

class TfrmCSVImportData : public QDialog {
  Q_OBJECT
 public:
  TfrmCSVImportData(TBatchList& items, QWidget* parent = nullptr);
  ~TfrmCSVImportData() override;

  void LoadFile();
  void ParseFile();

  QLineEdit* edtFilename = nullptr;
  QPushButton* btnFilename = nullptr;
  QLineEdit* edtColumnSeparator = nullptr;
  QCheckBox* chkFirstLineHeader = nullptr;
  QComboBox* cbEncoding = nullptr;
  QTreeWidget* lstCSV = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  TDebounceTimer* LoadFileTimer = nullptr;
  TDebounceTimer* ParseFileTimer = nullptr;

 protected:
  // Hands each row to its item.
  void accept() override;

 private:
  void retranslate();
  void ShowTable();
  TBatchList& items_;
  std::vector<std::string> lines_;
  TCsvDataTable table_;
  QLabel* lblFilename_ = nullptr;
  QLabel* lblSeparator_ = nullptr;
  QLabel* lblEncoding_ = nullptr;
  QLabel* lblHint_ = nullptr;
};

}  // namespace qorv
