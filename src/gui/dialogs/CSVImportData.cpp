/*
 * Previews a delimited file as a table and, on OK, hands its rows to the items of a batch list; it
 * also builds the widgets, timers and reading that both CSV dialogs share. LoadFile puts the
 * file's text in text_, ParseFile turns that into table_, ShowTable brings the result on screen,
 * and accept passes it on. The model reads table_ in place, so a parse opens a model reset and
 * ShowTable closes it. A static count of running reads makes the timers of both dialogs wait,
 * since events are handled during a read.
 */
#include "gui/dialogs/CSVImportData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "items/Csv.h"
#include "base/ResourceStrings.h"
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
const TResourceString rsReading("lang.txtreadingcsvfile", "Reading the CSV file...");
constexpr int kColumnWidth = 170;
}  // namespace

// Sets the caller's edit and button through the references before it returns, so callers can use
// both right after the call. The zero margins line the row up with the plain fields of the form.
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
  // The click comes long after this call has returned, so the slot holds the pointers by value.
  // The window title is read at the click and is therefore in the current language.
  QObject::connect(button, &QPushButton::clicked, dialog, Guarded([dialog, target] {
                     const QStringList chosen =
                         GuiServices().ChooseOpenFiles(dialog, dialog->windowTitle(), target->text(), "*.csv (*.csv);;*.* (*)");
                     // An empty choice leaves the edit alone. Otherwise setText emits textChanged,
                     // and that starts the dialog's load timer.
                     if (!chosen.isEmpty()) target->setText(chosen.front());
                   }));
  return row;
}

QComboBox* MakeCsvEncodingBox() {
  auto* box = new QComboBox;
  box->setObjectName("cbEncoding");
  // The order matters: ReadCsvFileText casts the index to TCsvEncoding, and the dialogs store it
  // in the settings, so entries must not be moved.
  box->addItems({"UTF-8", "UTF-16", "ANSI", "ASCII"});
  return box;
}

QLineEdit* MakeCsvSeparatorEdit() {
  auto* edit = new QLineEdit;
  edit->setObjectName("edtColumnSeparator");
  // One UTF-16 unit, which can still be several bytes once converted with toStdString. The edit
  // may also be empty, for which ParseFile uses a semicolon.
  edit->setMaxLength(1);
  edit->setMaximumWidth(40);
  return edit;
}

// The buttons get no text here; the dialog's retranslate supplies it. Lead, or a stretch in its
// place, takes the free width and pushes the buttons to the right.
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
  // accept is virtual, so a dialog that overrides it gets its own version called from this
  // connection.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return buttons;
}

void MakeCsvTimers(QDialog* dialog, TDebounceTimer*& load, TDebounceTimer*& parse, const std::function<void()>& onLoad,
                   const std::function<void()>& onParse) {
  load = new TDebounceTimer(250, dialog);
  parse = new TDebounceTimer(250, dialog);
  // Wraps the work so that a timer firing during a read only starts itself again. With a change at
  // the start of a 600 ms read, it fires at about 250 and 500 ms in vain and does the work at
  // about 750 ms. Timer and function are captured by value, because the parameters are gone by
  // then.
  const auto unlessReading = [](TDebounceTimer* timer, const std::function<void()>& work) {
    return Guarded([timer, work] {
      if (TCsvLoadProgress::Reading())
        timer->Restart();
      else
        work();
    });
  };
  QObject::connect(load, &TDebounceTimer::timeout, dialog, unlessReading(load, onLoad));
  QObject::connect(parse, &TDebounceTimer::timeout, dialog, unlessReading(parse, onParse));
}

// An empty path, a folder or a missing file gives empty text rather than an error, since this also
// runs while a name is still being typed. The index is cast unchecked, so it has to be one of the
// encoding box.
std::string ReadCsvFileText(const QString& fileName, int encoding) {
  const std::string path = fileName.toStdString();
  if (path.empty() || !IsRegularFile(path)) return {};
  return CsvReadText(path, static_cast<TCsvEncoding>(encoding));
}

QTreeView* MakeCsvPreview() {
  auto* view = new QTreeView;
  view->setObjectName("lstCSV");
  // The rows are a flat list, so no space is kept for expand arrows.
  view->setRootIsDecorated(false);
  // Lets the view work out positions from one row height instead of measuring every row, which
  // matters with very long files.
  view->setUniformRowHeights(true);
  // Prevents text editing only; check boxes in the name preview can still be clicked.
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return view;
}

TCsvLoadProgress::TCsvLoadProgress(QWidget& owner)
    : TDelayedProgress(owner, "CsvLoadProgress", Tr(rsCancel), [] { return Tr(rsReading); }) {
  // A count instead of a flag, so that the end of one read does not hide another that is still
  // running.
  ++reading_;
}

TCsvLoadProgress::~TCsvLoadProgress() { --reading_; }

// The function holds this object's address and must not be used after it is destroyed. It passes
// on the answer of Step, which tells the parser whether to continue.
TCsvProgress TCsvLoadProgress::Callback() {
  return [this](std::size_t done, std::size_t total) { return Step(done, total); };
}

TCsvDataModel::TCsvDataModel(const TCsvDataTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int TCsvDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.RowCount);
}

// The captions decide the number of columns, so cells beyond the last caption are not shown.
int TCsvDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.Captions.size());
}

// Preview rows count from FirstRow of the parsed table: with FirstRow 1, preview row 0 shows table
// row 1.
QVariant TCsvDataModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const std::string_view cell =
      table_.Table.Cell(table_.FirstRow + static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
  // The size is passed along because a string_view need not end in a zero byte.
  return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}

QVariant TCsvDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(table_.Captions.size()))
    return {};
  return QString::fromStdString(table_.Captions[static_cast<std::size_t>(section)]);
}

// Sets up the widgets in the same order as the name import: the file row before its label, the
// model before it is used, and the stored settings before the change signals. Items is kept by
// reference and must outlive the dialog.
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
  lstCSV = MakeCsvPreview();
  model_ = new TCsvDataModel(table_, this);
  lstCSV->setModel(model_);
  layout->addWidget(lstCSV, 1);
  lblHint_ = new QLabel;
  lblHint_->setWordWrap(true);
  layout->addLayout(MakeCsvButtons(this, btnOK, btnCancel, lblHint_));
  MakeCsvTimers(this, LoadFileTimer, ParseFileTimer, [this] { LoadFile(); }, [this] { ParseFile(); });

  // These three settings are shared with the name import, so a choice made in one dialog appears
  // in the other.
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
  HoldWrappedTextAtMinimumSize(*this);
  retranslate();
}

TfrmCSVImportData::~TfrmCSVImportData() {
  // Runs after OK and Cancel alike and catches everything, as an exception must not leave a
  // destructor. The base folder and column numbers of the name import are not touched.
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

// The column headers are missing here because they come from table_ and not from the language.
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

// Cancels a pending load, reads the file anew and parses at once instead of waiting for the parse
// timer.
void TfrmCSVImportData::LoadFile() {
  LoadFileTimer->Stop();
  text_ = ReadCsvFileText(edtFilename->text(), cbEncoding->currentIndex());
  ParseFile();
}

// Opens the model reset that ShowTable closes, on success, after Cancel and on an error.
void TfrmCSVImportData::ParseFile() {
  ParseFileTimer->Stop();
  model_->beginResetModel();
  table_ = {};
  // The rows before a line with too many columns are shown; the error then goes to the error handler.
  try {
    TCsvLoadProgress progress(*this);
    std::optional<TCsvTable> parsed = TCsvTable::Parse(
        text_, edtColumnSeparator->text().isEmpty() ? ";" : edtColumnSeparator->text().toStdString(),
        progress.Callback());
    if (parsed) {
      // Fills table_ through a reference instead of returning a value, so the rows stored before
      // an exception are kept.
      ParseCsvData(std::move(*parsed), chkFirstLineHeader->isChecked(), table_);
    } else {
      text_.clear();  // cancelled: nothing is read again until the file is chosen anew
    }
  } catch (...) {
    // Called before rethrowing, so that the reset is closed and the Import button follows the rows
    // that were read.
    ShowTable();
    throw;
  }
  ShowTable();
}

// Must follow exactly one beginResetModel. The widths are set after the reset, when the header has
// the new columns, whose number can differ from parse to parse.
void TfrmCSVImportData::ShowTable() {
  model_->endResetModel();
  for (int c = 0; c < model_->columnCount(); ++c) lstCSV->header()->resizeSection(c, kColumnWidth);
  btnOK->setEnabled(table_.RowCount > 0 && !table_.Captions.empty());
}

// The rows are assigned before the dialog closes: if that throws, QDialog::accept is not reached
// and the dialog stays open. Cancel goes through reject and leaves the items as they were.
void TfrmCSVImportData::accept() {
  AssignCsvData(items_.Items(), table_);
  QDialog::accept();
}

}  // namespace qorv
