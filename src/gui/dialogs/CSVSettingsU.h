#pragma once
// The options of the item list's export to CSV: encoding, delimiter, quotation character, header row and quoting
// of all cells. Closing the dialog, by OK or Cancel, copies the controls back into the settings in memory.

#include <QDialog>
#include <string>

#include "platform/TextEncoding.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorv {

class TBatchList;
class TColumnList;

class TfrmCSVSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCSVSettings(QWidget* parent = nullptr);
  ~TfrmCSVSettings() override;

  void retranslate();

  // The selected item's encoding; with none selected, the first is selected and used.
  TTextEncoding GetEncoding();
  // The first character (as UTF-8) of the delimiter, ";" when it is empty.
  std::string GetDelimiter() const;
  // The first character of the quotation text; "" when it is empty.
  std::string GetQuoteChar() const;
  bool GetHeaderRow() const;
  bool GetQuoteAll() const;

  QComboBox* cbEncoding;
  QLineEdit *edtDelimiter, *edtQuote;
  QCheckBox *chkHeaderRow, *chkQuoteAll;
  QPushButton *btnOK, *btnCancel;

 protected:
  void done(int result) override;

 private:
  QLabel *lblEncoding, *lblDelimiter, *lblQuote;
};

// The list's export to CSV: a file chooser, then the CSV settings dialog (either cancelled: nothing), then a line
// of the column captions when a header row is wanted and one line per item of the values that Columns show,
// written atomically in the chosen encoding.
void SaveListToCSV(QWidget* owner, const TColumnList& columns, const TBatchList& items);

}  // namespace qorv
