/*
 * Exports an item list as CSV text and asks for the format in a modal dialog first. SaveListToCSV
 * drives the flow: file name, dialog, then the getters feed one format value that the header and
 * item rows share, and the finished text is encoded and written in one call. The dialog fills its
 * controls from the shared configuration when constructed and copies them back when destroyed, so
 * its lifetime decides when settings change.
 */
#include "gui/dialogs/CSVSettingsU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "items/BatchList.h"
#include "items/Column.h"
#include "settings/Config.h"
#include "items/Csv.h"
#include "items/RenInfo.h"
#include "platform/AtomicFile.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tfrmcsvsettings.caption", "CSV Settings");
const TResourceString rsEncoding("tfrmcsvsettings.lblencoding.caption", "Encoding:");
const TResourceString rsDelimiter("tfrmcsvsettings.lbldelimiter.caption", "Delimiter:");
const TResourceString rsQuote("tfrmcsvsettings.lblquote.caption", "Quotation character:");
const TResourceString rsHeaderRow("tfrmcsvsettings.chkheaderrow.caption", "Header row");
const TResourceString rsQuoteAll("tfrmcsvsettings.chkquoteall.caption", "Quote all cells");
const TResourceString rsOk("tfrmcsvsettings.btnok.caption", "OK");
const TResourceString rsCancel("tfrmcsvsettings.btncancel.caption", "Cancel");

// The first code point of Text as UTF-8; Fallback for an empty text.
std::string FirstChar(const QString& text, const char* fallback) {
  // Splitting into code points rather than QChar units keeps a surrogate pair whole. The text "é;"
  // gives the two UTF-8 bytes of "é".
  const QList<uint> points = text.toUcs4();
  if (points.isEmpty()) return fallback;
  const char32_t first = points.first();
  return QString::fromUcs4(&first, 1).toStdString();
}

}  // namespace

TfrmCSVSettings::TfrmCSVSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCSVSettings");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  cbEncoding = new QComboBox(this);
  cbEncoding->setObjectName("cbEncoding");
  // The configuration stores the row number, not the enum value held as item data, so the order
  // here is part of the saved setting: a stored 1 means UTF-16. New encodings belong at the end.
  const std::pair<const char*, TTextEncoding> encodings[] = {{"UTF-8", TTextEncoding::Utf8},
                                                             {"UTF-16", TTextEncoding::Utf16LE},
                                                             {"ANSI", TTextEncoding::Ansi},
                                                             {"ASCII", TTextEncoding::Ascii}};
  for (const auto& [name, encoding] : encodings) cbEncoding->addItem(name, static_cast<int>(encoding));
  edtDelimiter = new QLineEdit(this);
  edtDelimiter->setObjectName("edtDelimiter");
  edtDelimiter->setMaxLength(1);
  edtQuote = new QLineEdit(this);
  edtQuote->setObjectName("edtQuote");
  edtQuote->setMaxLength(1);
  chkHeaderRow = new QCheckBox(this);
  chkHeaderRow->setObjectName("chkHeaderRow");
  chkQuoteAll = new QCheckBox(this);
  chkQuoteAll->setObjectName("chkQuoteAll");
  btnOK = new QPushButton(this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  lblEncoding = new QLabel(this);
  lblDelimiter = new QLabel(this);
  lblQuote = new QLabel(this);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(lblEncoding, cbEncoding);
  form->addRow(lblDelimiter, edtDelimiter);
  form->addRow(lblQuote, edtQuote);
  form->addRow(QString(), chkHeaderRow);
  form->addRow(QString(), chkQuoteAll);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // The dialog keeps to its size hint, so it follows the captions when a language change makes
  // them longer or shorter.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  edtDelimiter->setFixedWidth(40);
  edtQuote->setFixedWidth(40);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  const TConfig& config = Config();
  // Rows 0 to 3 are accepted. A stored 7 or -1 leaves nothing selected, and GetEncoding settles
  // that later.
  cbEncoding->setCurrentIndex(config.CsvSettingsEncoding >= 0 && config.CsvSettingsEncoding < cbEncoding->count()
                                  ? config.CsvSettingsEncoding
                                  : -1);
  edtDelimiter->setText(QString::fromStdString(config.CsvSettingsSeparator));
  edtQuote->setText(QString::fromStdString(config.CsvSettingsQuote));
  chkHeaderRow->setChecked(config.CsvSettingsHeader);
  chkQuoteAll->setChecked(config.CsvSettingsQuoteAll);
  // The labels, check boxes and buttons are created without text; retranslate is what gives them
  // their captions.
  OnLanguageChanged(this, [this] { retranslate(); });
  TAppGuiHelper::RestoreFormPlacement(*this);
}

// The child controls are still alive here, because the QWidget base destructor deletes them after
// this body. In SaveListToCSV this runs when the function is left, so the values are stored after
// the file is written, or straight after a Cancel.
TfrmCSVSettings::~TfrmCSVSettings() {
  TConfig& config = Config();
  config.CsvSettingsEncoding = cbEncoding->currentIndex();
  config.CsvSettingsSeparator = edtDelimiter->text().toStdString();
  config.CsvSettingsQuote = edtQuote->text().toStdString();
  config.CsvSettingsHeader = chkHeaderRow->isChecked();
  config.CsvSettingsQuoteAll = chkQuoteAll->isChecked();
}

void TfrmCSVSettings::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblEncoding->setText(Tr(rsEncoding));
  lblDelimiter->setText(Tr(rsDelimiter));
  lblQuote->setText(Tr(rsQuote));
  chkHeaderRow->setText(Tr(rsHeaderRow));
  chkQuoteAll->setText(Tr(rsQuoteAll));
  btnOK->setText(Tr(rsOk));
  btnCancel->setText(Tr(rsCancel));
}

TTextEncoding TfrmCSVSettings::GetEncoding() {
  // Changing the selection here is why this getter is not const. The destructor then stores row 0
  // instead of -1.
  if (cbEncoding->currentIndex() < 0) cbEncoding->setCurrentIndex(0);
  return static_cast<TTextEncoding>(cbEncoding->currentData().toInt());
}

std::string TfrmCSVSettings::GetDelimiter() const { return FirstChar(edtDelimiter->text(), ";"); }
std::string TfrmCSVSettings::GetQuoteChar() const { return FirstChar(edtQuote->text(), ""); }
bool TfrmCSVSettings::GetHeaderRow() const { return chkHeaderRow->isChecked(); }
bool TfrmCSVSettings::GetQuoteAll() const { return chkQuoteAll->isChecked(); }

void TfrmCSVSettings::done(int result) {
  // Both accept and reject end in done, so the placement is saved either way.
  TAppGuiHelper::SaveFormPlacement(*this);
  QDialog::done(result);
}

void SaveListToCSV(QWidget* owner, const TColumnList& columns, const TBatchList& items) {
  const QString file =
      GuiServices().ChooseSaveFile(owner, QString(), QString(), "CSV File (*.csv)|*.csv|All (*.*)|*.*", "csv");
  if (file.isEmpty()) return;
  // Constructed only once a file is chosen: cancelling the chooser leaves the CSV settings
  // untouched.
  TfrmCSVSettings settings(owner);
  if (GuiServices().ExecDialog(settings) != QDialog::Accepted) return;
  const TCsvFormat format{settings.GetDelimiter(), settings.GetQuoteChar(), settings.GetQuoteAll()};
  std::string text;
  std::vector<std::string> cells;
  if (settings.GetHeaderRow()) {
    for (const auto& column : columns) cells.push_back(column->Caption());
    text += CsvFormatRow(cells, format) + '\n';
  }
  for (const TRenInfo* item : items.Items()) {
    // The vector is shared with the header row, so without clearing, the captions would lead the
    // first item's line.
    cells.clear();
    for (const auto& column : columns) cells.push_back(column->GetValue(*item));
    text += CsvFormatRow(cells, format) + '\n';
  }
  // With no items and no header row the text is empty, and the file is still written.
  WriteFileAtomic(file.toStdString(), EncodeText(text, settings.GetEncoding()));
}

}  // namespace qorv
