/*
 * Turns a delimited file into a checkable list of existing paths with optional new names and hands
 * the checked rows to the caller as two parallel lists. A changed file name or encoding leads
 * through a timer to LoadFile, which refills text_ and goes on to ParseFile; the other settings
 * restart only the parse, which rebuilds names_ from the text already in memory. The model keeps
 * no rows of its own but reads names_ in place, so ParseFile replaces names_ only between
 * beginResetModel and endResetModel. The folder mode is read when parsing starts, so it has to be
 * set before that.
 */
#include "gui/dialogs/CSVImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractTableModel>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include "settings/Config.h"
#include "items/Csv.h"
#include "items/Lang.h"
#include "base/ResourceStrings.h"
#include "base/StatusCodes.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/CSVImportData.h"
#include "gui/widgets/DebounceTimer.h"

namespace qorv {

namespace {
const TResourceString rsCaption("tfrmcsvimport.caption", "CSV Import");
const TResourceString rsFilename("tfrmcsvimport.lblfilename.caption", "Filename:");
const TResourceString rsEncoding("tfrmcsvimport.lblencoding.caption", "File encoding:");
const TResourceString rsDelimiter("tfrmcsvimport.lblcolumnseparator.caption", "Delimiter:");
const TResourceString rsHeader("tfrmcsvimport.chkfirstlineheader.caption", "First line is header");
const TResourceString rsOriginalColumn("tfrmcsvimport.lbloriginalfilenamecolumn.caption",
                                       "Column for original filename:");
const TResourceString rsNewColumn("tfrmcsvimport.lblnewfilenamecolumn.caption", "Column for new filename (optional):");
const TResourceString rsBaseFolder("tfrmcsvimport.lblbasefolder.caption", "Base folder for original files:");
const TResourceString rsColOriginal("tfrmcsvimport.lstcsv.column0", "Original filename");
const TResourceString rsColNew("tfrmcsvimport.lstcsv.column1", "New filename");
const TResourceString rsColStatus("tfrmcsvimport.lstcsv.column2", "Status");
const TResourceString rsImport("tfrmcsvimport.btnok.caption", "&Import");
const TResourceString rsCancel("tfrmcsvimport.btncancel.caption", "Cancel");
}  // namespace

// The preview over the dialog's TCsvNames, read in place: original, new name and status.
class TCsvNamesModel : public QAbstractTableModel {
 public:
  // Holds a reference, not a copy: the dialog assigns new contents to the same names_ object, and
  // the model sees them at once.
  TCsvNamesModel(TCsvNames& names, QObject* parent) : QAbstractTableModel(parent), names_(names) {}
  // Rows have no children. Without the zero for a valid parent, the tree view would find the whole
  // list again below every row.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(names_.Count());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
  // An invalid index has column -1, so the column test also keeps Row from turning a negative row
  // into a huge unsigned one.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == 0 && names_.Checkable(Row(index))) flags |= Qt::ItemIsUserCheckable;
    return flags;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const std::size_t row = Row(index);
    switch (role) {
      case Qt::DisplayRole:
        if (index.column() == 0) return QString::fromStdString(names_.Original(row));
        if (index.column() == 1) return QString::fromStdString(names_.NewName(row));
        // Status 0 shows as an empty cell; other codes show their text.
        return names_.Status(row) == 0 ? QString() : QString::fromStdString(GetStatusText(names_.Status(row)));
      case Qt::CheckStateRole:
        if (index.column() != 0 || !names_.Checkable(row)) return {};
        return names_.Checked(row) ? Qt::Checked : Qt::Unchecked;
      case Qt::ForegroundRole:
        // The unchecked test comes first, so grey wins: an unchecked row with a missing source is
        // grey in all columns, while a checked one has the error colour in column 1 only.
        if (!names_.Checked(row)) return QColor(128, 128, 128);
        if (index.column() == 1 && names_.Status(row) == kStatusSourceMissing) return AppColors().StatusColorError;
        return {};
      default:
        return {};
    }
  }
  // Accepts only a tick in column 0 of a checkable row. The signal covers columns 0 to 2 because
  // the tick changes the text colour of the whole row; the dialog also listens to it to update the
  // Import button.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || index.column() != 0 || !names_.Checkable(Row(index))) return false;
    names_.SetChecked(Row(index), value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
    return true;
  }
  // The bound is the size of Captions, which is empty until the dialog's first retranslate, so an
  // early request gets an empty value instead of reading past the end.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Captions.size()) return {};
    return Captions[section];
  }
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::endResetModel;
  QStringList Captions;

 private:
  static std::size_t Row(const QModelIndex& index) { return static_cast<std::size_t>(index.row()); }
  TCsvNames& names_;
};

// Builds the widgets, fills them from the stored settings, and only then connects their change
// signals. The final retranslate needs captions_, the model and both buttons to exist, as it gives
// them their texts.
TfrmCSVImport::TfrmCSVImport(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCSVImport");
  TAppGuiHelper::SetHelpKeyword(*this, "csvimport");
  TAppGuiHelper::InstallHelpKey(*this);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Creates a caption whose shortcut leads to its field and notes it for retranslate. Only the
  // address of the text is kept, which works because the resource strings above live as long as
  // the program.
  const auto label = [&](const TResourceString& text, QWidget* field) {
    auto* caption = new QLabel;
    caption->setBuddy(field);
    captions_.emplace_back(caption, &text);
    return caption;
  };
  // Has to run before the label is made: it sets edtFilename, which the label takes as its buddy.
  QWidget* fileRow = MakeCsvFileRow(edtFilename, btnFilename, this);
  form->addRow(label(rsFilename, edtFilename), fileRow);
  cbEncoding = MakeCsvEncodingBox();
  form->addRow(label(rsEncoding, cbEncoding), cbEncoding);
  edtColumnSeparator = MakeCsvSeparatorEdit();
  form->addRow(label(rsDelimiter, edtColumnSeparator), edtColumnSeparator);
  chkFirstLineHeader = new QCheckBox;
  chkFirstLineHeader->setObjectName("chkFirstLineHeader");
  captions_.emplace_back(chkFirstLineHeader, &rsHeader);
  form->addRow(QString(), chkFirstLineHeader);
  edtOriginalFilenameColumn = new QSpinBox;
  edtOriginalFilenameColumn->setObjectName("edtOriginalFilenameColumn");
  // Columns count from 1 here; the new name column below also accepts 0, because it is optional.
  edtOriginalFilenameColumn->setRange(1, 2048);
  form->addRow(label(rsOriginalColumn, edtOriginalFilenameColumn), edtOriginalFilenameColumn);
  edtNewFilenameColumn = new QSpinBox;
  edtNewFilenameColumn->setObjectName("edtNewFilenameColumn");
  edtNewFilenameColumn->setRange(0, 2048);
  form->addRow(label(rsNewColumn, edtNewFilenameColumn), edtNewFilenameColumn);
  auto* baseRow = new QHBoxLayout;
  edtBaseFolder = new QLineEdit;
  edtBaseFolder->setObjectName("edtBaseFolder");
  btnBaseFolder = new QPushButton("...");
  btnBaseFolder->setObjectName("btnBaseFolder");
  btnBaseFolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  baseRow->addWidget(edtBaseFolder, 1);
  baseRow->addWidget(btnBaseFolder);
  form->addRow(label(rsBaseFolder, edtBaseFolder), baseRow);
  layout->addLayout(form);

  lstCSV = MakeCsvPreview();
  model_ = new TCsvNamesModel(names_, this);
  lstCSV->setModel(model_);
  // The header has sections only once the model is set, so the widths come after setModel.
  lstCSV->header()->resizeSection(0, 375);
  lstCSV->header()->resizeSection(1, 313);
  layout->addWidget(lstCSV, 1);
  layout->addLayout(MakeCsvButtons(this, btnOK, btnCancel));
  MakeCsvTimers(this, LoadFileTimer, ParseFileTimer, [this] { LoadFile(); }, [this] { ParseFile(); });
  connect(btnBaseFolder, &QPushButton::clicked, this, Guarded([this] {
            const std::string folder = TAddDir::SelectBaseFolder(this, edtBaseFolder->text().toStdString());
            if (!folder.empty()) edtBaseFolder->setText(QString::fromStdString(folder));
          }));
  // Ticking a row is the only change that comes this way. A model reset does not emit dataChanged,
  // so ParseFile sets the button itself.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { btnOK->setEnabled(names_.CheckedCount() > 0); });

  // Done before the signals below are connected, so that restoring the settings does not start the
  // timers.
  const TConfig& config = Config();
  edtBaseFolder->setText(QString::fromStdString(config.CsvImportBaseFolder));
  edtColumnSeparator->setText(QString::fromStdString(config.CsvImportSeparator));
  chkFirstLineHeader->setChecked(config.CsvImportHeader);
  edtOriginalFilenameColumn->setValue(config.CsvImportColumnOriginal);
  edtNewFilenameColumn->setValue(config.CsvImportColumnNew);
  // A stored index outside the list is pulled to the nearest entry: with four encodings, 7 becomes
  // 3 and -1 becomes 0.
  cbEncoding->setCurrentIndex(std::clamp(config.CsvImportEncoding, 0, cbEncoding->count() - 1));

  // Restarting on every change makes a burst of keystrokes end in one run after the last of them.
  const auto restartLoad = [this] { LoadFileTimer->Restart(); };
  const auto restartParse = [this] { ParseFileTimer->Restart(); };
  connect(edtFilename, &QLineEdit::textChanged, this, restartLoad);
  connect(cbEncoding, &QComboBox::currentIndexChanged, this, restartLoad);
  connect(edtColumnSeparator, &QLineEdit::textChanged, this, restartParse);
  connect(chkFirstLineHeader, &QCheckBox::toggled, this, restartParse);
  connect(edtOriginalFilenameColumn, &QSpinBox::valueChanged, this, restartParse);
  connect(edtNewFilenameColumn, &QSpinBox::valueChanged, this, restartParse);
  connect(edtBaseFolder, &QLineEdit::textChanged, this, restartParse);

  resize(860, 560);
  TAppGuiHelper::RestoreFormPlacement(*this);
  OnLanguageChanged(this, [this] { retranslate(); });
  retranslate();
}

// Every way out stores the settings, Cancel included.
TfrmCSVImport::~TfrmCSVImport() {
  // An exception leaving a destructor would end the program, so it is shown here instead. The
  // edits can still be read, because the QWidget base deletes its children only after this body.
  try {
    TAppGuiHelper::SaveFormPlacement(*this);
    TConfig& config = Config();
    config.CsvImportBaseFolder = edtBaseFolder->text().toStdString();
    config.CsvImportSeparator = edtColumnSeparator->text().toStdString();
    config.CsvImportHeader = chkFirstLineHeader->isChecked();
    config.CsvImportColumnOriginal = edtOriginalFilenameColumn->value();
    config.CsvImportColumnNew = edtNewFilenameColumn->value();
    config.CsvImportEncoding = cbEncoding->currentIndex();
    config.Save();
  } catch (...) {
    ShowCurrentException();
  }
}

// Also the first source of the texts, since the widgets are created without any. The captions_
// list mixes labels and check boxes, so the cast finds out which setText to call.
void TfrmCSVImport::retranslate() {
  setWindowTitle(Tr(rsCaption));
  for (const auto& [target, text] : captions_) {
    if (auto* box = qobject_cast<QCheckBox*>(target))
      box->setText(Tr(*text));
    else if (auto* caption = qobject_cast<QLabel*>(target))
      caption->setText(Tr(*text));
  }
  // The captions are replaced before the signal, because the view asks for them again in answer to
  // it.
  model_->Captions = {Tr(rsColOriginal), Tr(rsColNew), Tr(rsColStatus)};
  emit model_->headerDataChanged(Qt::Horizontal, 0, 2);
  btnOK->setText(Tr(rsImport));
  btnCancel->setText(Tr(rsCancel));
}

// Only stores the flag; a list that was already parsed does not change until the next ParseFile.
void TfrmCSVImport::SetFolderMode(bool folderMode) { folderMode_ = folderMode; }

// A snapshot of the current settings. The delimiter may be empty here; ParseFile puts a semicolon
// in its place for splitting.
TCsvNameOptions TfrmCSVImport::Options() const {
  TCsvNameOptions options;
  options.Delimiter = edtColumnSeparator->text().toStdString();
  options.Header = chkFirstLineHeader->isChecked();
  options.OriginalColumn = edtOriginalFilenameColumn->value();
  options.NewColumn = edtNewFilenameColumn->value();
  options.BaseFolder = edtBaseFolder->text().toStdString();
  options.FolderMode = folderMode_;
  return options;
}

// Stopping the timer drops a load that is still pending, so a direct call is not followed by a
// second one. If reading throws, text_ and the preview stay as they were.
void TfrmCSVImport::LoadFile() {
  LoadFileTimer->Stop();
  text_ = ReadCsvFileText(edtFilename->text(), cbEncoding->currentIndex());
  ParseFile();
}

// Rebuilds the list from text_ without touching the file. Outcomes are a filled list, an empty one
// after Cancel, or an empty one and a rethrown exception.
void TfrmCSVImport::ParseFile() {
  ParseFileTimer->Stop();
  const TCsvNameOptions options = Options();
  model_->beginResetModel();
  // Dropping the old rows first means that neither Cancel nor an error leaves rows on show that
  // belong to earlier settings.
  names_ = {};
  try {
    // Lives only inside the try block, so on success and on an exception alike the reading has
    // ended before the model reset is closed.
    TCsvLoadProgress progress(*this);
    std::optional<TCsvTable> table =
        TCsvTable::Parse(text_, options.Delimiter.empty() ? ";" : options.Delimiter, progress.Callback());
    std::optional<TCsvNames> names;
    // Both steps can be cancelled and then return nothing; names_ is assigned only when both came
    // through.
    if (table) names = TCsvNames::Make(std::move(*table), options, progress.Callback());
    if (names)
      names_ = std::move(*names);
    else
      text_.clear();  // cancelled: nothing is read again until the file is chosen anew
  } catch (...) {
    // The reset must be closed on this path too, or the view would stay in the middle of it. The
    // exception then goes on to the caller.
    model_->endResetModel();
    btnOK->setEnabled(false);
    throw;
  }
  model_->endResetModel();
  btnOK->setEnabled(names_.CheckedCount() > 0);
}

// Uses the same loop and the same test as GetNewNames, which keeps the two lists parallel: with
// rows 0 to 2 and row 1 unchecked, both have two entries, and entry 1 of both comes from row 2.
std::vector<std::string> TfrmCSVImport::GetOriginalFiles() const {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < names_.Count(); ++i)
    if (names_.Checked(i)) paths.push_back(names_.FullPath(i));
  return paths;
}

// Adds an entry for a checked row even when its new name is empty; skipping it would shift the
// later names against their files.
std::vector<std::string> TfrmCSVImport::GetNewNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < names_.Count(); ++i)
    if (names_.Checked(i)) names.push_back(names_.NewName(i));
  return names;
}

}  // namespace qorv
