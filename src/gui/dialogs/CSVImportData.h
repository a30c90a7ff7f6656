#pragma once
// "CSV Import Data": row n of a delimited file becomes item n's list of values, which the <Csv:X> tag reads.
// Also the pieces both CSV imports share: the file row, the encoding box and the reading.

#include <QAbstractTableModel>
#include <QDialog>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "gui/widgets/DelayedProgress.h"
#include "items/CsvImport.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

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
// The 250 ms timers: a changed file or encoding reloads, any other changed setting parses again; not while a file
// is being read, which works on the text they would replace.
void MakeCsvTimers(QDialog* dialog, TDebounceTimer*& load, TDebounceTimer*& parse, const std::function<void()>& onLoad,
                   const std::function<void()>& onParse);
// The file's text in the encoding of that index; "" when the file does not exist.
std::string ReadCsvFileText(const QString& fileName, int encoding);
// A preview list that shows millions of rows without an object per row.
QTreeView* MakeCsvPreview();

// The progress of reading a file into a CSV dialog, with Cancel.
class TCsvLoadProgress : public TDelayedProgress {
 public:
  explicit TCsvLoadProgress(QWidget& owner);
  ~TCsvLoadProgress();
  // For TCsvTable::Parse and the like; false once Cancel was clicked.
  TCsvProgress Callback();
  // Whether a file is being read: events run meanwhile, and the dialogs' timers wait for the end of it.
  static bool Reading() { return reading_ > 0; }

 private:
  static inline int reading_ = 0;
};

// The data import's preview over a TCsvDataTable, read in place.
class TCsvDataModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TCsvDataModel(const TCsvDataTable& table, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Around every change of the table.
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::endResetModel;

 private:
  const TCsvDataTable& table_;
};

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
  QTreeView* lstCSV = nullptr;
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
  std::string text_;
  TCsvDataTable table_;
  TCsvDataModel* model_ = nullptr;
  QLabel* lblFilename_ = nullptr;
  QLabel* lblSeparator_ = nullptr;
  QLabel* lblEncoding_ = nullptr;
  QLabel* lblHint_ = nullptr;
};

}  // namespace qorv
