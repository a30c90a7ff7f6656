#include "gui/dialogs/CSVImportData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "core/BatchList.h"
#include "core/Config.h"
#include "core/Csv.h"
#include "core/Errors.h"
#include "core/ResourceStrings.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/DebounceTimer.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {
const TResourceString rsCaption("tfrmcsvimportdata.caption", "CSV Import Data");
const TResourceString rsFilename("tfrmcsvimportdata.lblfilename.caption", "Filename:");
const TResourceString rsSeparator("tfrmcsvimportdata.lblcolumnseparator.caption", "Column separator:");
const TResourceString rsHeader("tfrmcsvimportdata.chkfirstlineheader.caption", "First line is header");
const TResourceString rsEncoding("tfrmcsvimportdata.lblencoding.caption", "File encoding:");
const TResourceString rsHint("tfrmcsvimportdata.lblhint.caption",
                             "After import the values will be available through the <Csv:X> tag");
const TResourceString rsImport("tfrmcsvimportdata.btnok.caption", "&Import");
const TResourceString rsCancel("tfrmcsvimportdata.btncancel.caption", "Cancel");
constexpr int kColumnWidth = 170;
}  // namespace

QWidget* MakeCsvFileRow(QLineEdit*& edit, QPushButton*& button, QWidget* dialog) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  edit = new QLineEdit;
  edit->setObjectName("edtFilename");
  button = new QPushButton("...");
  button->setObjectName("btnFilename");
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addWidget(edit, 1);
  layout->addWidget(button);
  QLineEdit* target = edit;
  QObject::connect(button, &QPushButton::clicked, dialog, Guarded([dialog, target] {
                     const QStringList chosen =
                         GuiServices().ChooseOpenFiles(dialog, dialog->windowTitle(), target->text(), "*.csv (*.csv);;*.* (*)");
                     if (!chosen.isEmpty()) target->setText(chosen.front());
                   }));
  return row;
}

QComboBox* MakeCsvEncodingBox() {
  auto* box = new QComboBox;
  box->setObjectName("cbEncoding");
  box->addItems({"UTF-8", "UTF-16", "ANSI", "ASCII"});
  return box;
}

QLineEdit* MakeCsvSeparatorEdit() {
  auto* edit = new QLineEdit;
  edit->setObjectName("edtColumnSeparator");
  edit->setMaxLength(1);
  edit->setMaximumWidth(40);
  return edit;
}

QHBoxLayout* MakeCsvButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, QWidget* lead) {
  auto* buttons = new QHBoxLayout;
  ok = new QPushButton;
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  ok->setEnabled(false);
  cancel = new QPushButton;
  cancel->setObjectName("btnCancel");
  if (lead)
    buttons->addWidget(lead, 1);
  else
    buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return buttons;
}

void MakeCsvTimers(QDialog* dialog, TDebounceTimer*& load, TDebounceTimer*& parse, const std::function<void()>& onLoad,
                   const std::function<void()>& onParse) {
  load = new TDebounceTimer(250, dialog);
  parse = new TDebounceTimer(250, dialog);
  QObject::connect(load, &TDebounceTimer::timeout, dialog, Guarded(onLoad));
  QObject::connect(parse, &TDebounceTimer::timeout, dialog, Guarded(onParse));
}

std::vector<std::string> ReadCsvFileLines(const QString& fileName, int encoding) {
  const std::string path = fileName.toStdString();
  if (path.empty() || !IsRegularFile(path)) return {};
  return CsvReadLines(path, static_cast<TCsvEncoding>(encoding));
}

void ParseCsvData(const std::vector<std::string>& lines, const std::string& delimiter, bool header,
                  TCsvDataTable& table) {
  table = {};
  const std::string separator = delimiter.empty() ? ";" : delimiter;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> fields = CsvSplitLine(lines[i], separator);
    if (fields.size() > kMaxCsvColumns)
      throw Exception(fmt::format("Too many columns: {}. Maximum is {}", fields.size(), kMaxCsvColumns));
    if (i == 0)
      for (std::size_t c = 0; c < fields.size(); ++c)
        table.Captions.push_back(header ? fmt::format("{}: {}", c + 1, fields[c]) : std::to_string(c + 1));
    if (i == 0 && header) continue;
    table.Rows.push_back(std::move(fields));
  }
}

TfrmCSVImportData::TfrmCSVImportData(TBatchList& items, QWidget* parent) : QDialog(parent), items_(items) {
  setObjectName("frmCSVImportData");
  TAppGuiHelper::SetHelpKeyword(*this, "csvimportdata");
  TAppGuiHelper::InstallHelpKey(*this);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  QWidget* fileRow = MakeCsvFileRow(edtFilename, btnFilename, this);
  lblFilename_ = new QLabel;
  lblFilename_->setBuddy(edtFilename);
  form->addRow(lblFilename_, fileRow);
  edtColumnSeparator = MakeCsvSeparatorEdit();
  lblSeparator_ = new QLabel;
  lblSeparator_->setBuddy(edtColumnSeparator);
  form->addRow(lblSeparator_, edtColumnSeparator);
  chkFirstLineHeader = new QCheckBox;
  chkFirstLineHeader->setObjectName("chkFirstLineHeader");
  form->addRow(QString(), chkFirstLineHeader);
  cbEncoding = MakeCsvEncodingBox();
  lblEncoding_ = new QLabel;
  lblEncoding_->setBuddy(cbEncoding);
  form->addRow(lblEncoding_, cbEncoding);
  layout->addLayout(form);
  lstCSV = new QTreeWidget;
  lstCSV->setObjectName("lstCSV");
  lstCSV->setRootIsDecorated(false);
  lstCSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstCSV->setColumnCount(0);
  layout->addWidget(lstCSV, 1);
  lblHint_ = new QLabel;
  lblHint_->setWordWrap(true);
  layout->addLayout(MakeCsvButtons(this, btnOK, btnCancel, lblHint_));
  MakeCsvTimers(this, LoadFileTimer, ParseFileTimer, [this] { LoadFile(); }, [this] { ParseFile(); });

  const TConfig& config = Config();
  edtColumnSeparator->setText(QString::fromStdString(config.CsvImportSeparator));
  chkFirstLineHeader->setChecked(config.CsvImportHeader);
  cbEncoding->setCurrentIndex(std::clamp(config.CsvImportEncoding, 0, cbEncoding->count() - 1));
  connect(edtFilename, &QLineEdit::textChanged, this, [this] { LoadFileTimer->Restart(); });
  connect(cbEncoding, &QComboBox::currentIndexChanged, this, [this] { LoadFileTimer->Restart(); });
  connect(edtColumnSeparator, &QLineEdit::textChanged, this, [this] { ParseFileTimer->Restart(); });
  connect(chkFirstLineHeader, &QCheckBox::toggled, this, [this] { ParseFileTimer->Restart(); });

  resize(760, 480);
  TAppGuiHelper::RestoreFormPlacement(*this);
  OnLanguageChanged(this, [this] { retranslate(); });
  retranslate();
}

TfrmCSVImportData::~TfrmCSVImportData() {
  try {
    TAppGuiHelper::SaveFormPlacement(*this);
    TConfig& config = Config();
    config.CsvImportSeparator = edtColumnSeparator->text().toStdString();
    config.CsvImportHeader = chkFirstLineHeader->isChecked();
    config.CsvImportEncoding = cbEncoding->currentIndex();
    config.Save();
  } catch (...) {
    ShowCurrentException();
  }
}

void TfrmCSVImportData::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblFilename_->setText(Tr(rsFilename));
  lblSeparator_->setText(Tr(rsSeparator));
  chkFirstLineHeader->setText(Tr(rsHeader));
  lblEncoding_->setText(Tr(rsEncoding));
  lblHint_->setText(Tr(rsHint));
  btnOK->setText(Tr(rsImport));
  btnCancel->setText(Tr(rsCancel));
}

void TfrmCSVImportData::LoadFile() {
  LoadFileTimer->Stop();
  lines_ = ReadCsvFileLines(edtFilename->text(), cbEncoding->currentIndex());
  ParseFile();
}

void TfrmCSVImportData::ParseFile() {
  ParseFileTimer->Stop();
  // The rows before a line with too many columns are shown; the error then goes to the error handler.
  try {
    ParseCsvData(lines_, edtColumnSeparator->text().toStdString(), chkFirstLineHeader->isChecked(), table_);
  } catch (...) {
    ShowTable();
    throw;
  }
  ShowTable();
}

void TfrmCSVImportData::ShowTable() {
  lstCSV->clear();
  lstCSV->setColumnCount(static_cast<int>(table_.Captions.size()));
  QStringList captions;
  for (const std::string& caption : table_.Captions) captions << QString::fromStdString(caption);
  lstCSV->setHeaderLabels(captions);
  for (int c = 0; c < lstCSV->columnCount(); ++c) lstCSV->header()->resizeSection(c, kColumnWidth);
  for (const std::vector<std::string>& row : table_.Rows) {
    auto* entry = new QTreeWidgetItem(lstCSV);
    for (std::size_t c = 0; c < row.size() && c < table_.Captions.size(); ++c)
      entry->setText(static_cast<int>(c), QString::fromStdString(row[c]));
  }
  btnOK->setEnabled(!table_.Rows.empty() && !table_.Captions.empty());
}

void TfrmCSVImportData::accept() {
  const int count = std::min(items_.GetCount(), static_cast<int>(table_.Rows.size()));
  for (int n = 0; n < count; ++n) items_.GetItem(n).Extra().ListValues = table_.Rows[static_cast<std::size_t>(n)];
  QDialog::accept();
}

}  // namespace qorv
