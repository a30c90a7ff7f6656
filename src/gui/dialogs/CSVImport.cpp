#include "gui/dialogs/CSVImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Config.h"
#include "core/Csv.h"
#include "core/Lang.h"
#include "core/ResourceStrings.h"
#include "core/StatusCodes.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/CSVImportData.h"
#include "gui/widgets/DebounceTimer.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {
const TResourceString rsCaption("tfrmcsvimport.caption", "CSV Import");
const TResourceString rsFilename("tfrmcsvimport.lblfilename.caption", "Filename:");
const TResourceString rsEncoding("tfrmcsvimport.lblencoding.caption", "File encoding:");
const TResourceString rsDelimiter("tfrmcsvimport.lblcolumnseparator.caption", "Delimiter:");
const TResourceString rsHeader("tfrmcsvimport.chkfirstlineheader.caption", "First line is header");
const TResourceString rsOriginalColumn("tfrmcsvimport.lbloriginalfilenamecolumn.caption",
                                       "Column for original filename:");
const TResourceString rsNewColumn("tfrmcsvimport.lblnewfilenamecolumn.caption", "Column for new filename: (optional)");
const TResourceString rsBaseFolder("tfrmcsvimport.lblbasefolder.caption", "Base folder for original files:");
const TResourceString rsColOriginal("tfrmcsvimport.lstcsv.column0", "Original filename");
const TResourceString rsColNew("tfrmcsvimport.lstcsv.column1", "New filename");
const TResourceString rsColStatus("tfrmcsvimport.lstcsv.column2", "Status");
const TResourceString rsImport("tfrmcsvimport.btnok.caption", "&Import");
const TResourceString rsCancel("tfrmcsvimport.btncancel.caption", "Cancel");

// Both separators count, so a list written elsewhere with backslashes still names its folders.
bool HasFolderPart(std::string_view path) { return path.find_first_of("/\\") != std::string_view::npos; }

std::string LastPart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::vector<TCsvNameRow> ParseCsvNames(const std::vector<std::string>& lines, const TCsvNameOptions& options) {
  const std::string delimiter = options.Delimiter.empty() ? ";" : options.Delimiter;
  const int original = options.OriginalColumn - 1, newName = options.NewColumn - 1;
  std::string base = options.BaseFolder;
  if (!base.empty() && !base.ends_with('/')) base += '/';
  std::vector<TCsvNameRow> rows;
  for (std::size_t i = options.Header ? 1 : 0; i < lines.size(); ++i) {
    const std::vector<std::string> fields = CsvSplitLine(lines[i], delimiter);
    const auto field = [&](int index) {
      return index >= 0 && index < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(index)]
                                                                   : std::string();
    };
    TCsvNameRow row;
    row.Original = field(original);
    row.NewName = LastPart(field(newName));
    // Without an original there is nothing to rename; the base folder alone must never become an item.
    if (!row.Original.empty()) {
      row.FullPath = HasFolderPart(row.Original) ? row.Original : base + row.Original;
      row.Checked = true;
      const bool found = options.FolderMode ? IsDirectory(row.FullPath) : IsRegularFile(row.FullPath);
      row.Status = found ? kStatusOK : kStatusSourceMissing;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

TfrmCSVImport::TfrmCSVImport(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCSVImport");
  TAppGuiHelper::SetHelpKeyword(*this, "csvimport");
  TAppGuiHelper::InstallHelpKey(*this);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  const auto label = [&](const TResourceString& text, QWidget* field) {
    auto* caption = new QLabel;
    caption->setBuddy(field);
    captions_.emplace_back(caption, &text);
    return caption;
  };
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

  lstCSV = new QTreeWidget;
  lstCSV->setObjectName("lstCSV");
  lstCSV->setRootIsDecorated(false);
  lstCSV->setColumnCount(3);
  lstCSV->header()->resizeSection(0, 375);
  lstCSV->header()->resizeSection(1, 313);
  lstCSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(lstCSV, 1);
  layout->addLayout(MakeCsvButtons(this, btnOK, btnCancel));
  MakeCsvTimers(this, LoadFileTimer, ParseFileTimer, [this] { LoadFile(); }, [this] { ParseFile(); });
  connect(btnBaseFolder, &QPushButton::clicked, this, Guarded([this] {
            const std::string folder = TAddDir::SelectBaseFolder(this, edtBaseFolder->text().toStdString());
            if (!folder.empty()) edtBaseFolder->setText(QString::fromStdString(folder));
          }));
  connect(lstCSV, &QTreeWidget::itemChanged, this, [this] {
    bool any = false;
    for (int i = 0; i < lstCSV->topLevelItemCount() && !any; ++i)
      any = lstCSV->topLevelItem(i)->checkState(0) == Qt::Checked;
    btnOK->setEnabled(any);
  });

  const TConfig& config = Config();
  edtBaseFolder->setText(QString::fromStdString(config.CsvImportBaseFolder));
  edtColumnSeparator->setText(QString::fromStdString(config.CsvImportSeparator));
  chkFirstLineHeader->setChecked(config.CsvImportHeader);
  edtOriginalFilenameColumn->setValue(config.CsvImportColumnOriginal);
  edtNewFilenameColumn->setValue(config.CsvImportColumnNew);
  cbEncoding->setCurrentIndex(std::clamp(config.CsvImportEncoding, 0, cbEncoding->count() - 1));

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

void TfrmCSVImport::retranslate() {
  setWindowTitle(Tr(rsCaption));
  for (const auto& [target, text] : captions_) {
    if (auto* box = qobject_cast<QCheckBox*>(target))
      box->setText(Tr(*text));
    else if (auto* caption = qobject_cast<QLabel*>(target))
      caption->setText(Tr(*text));
  }
  lstCSV->setHeaderLabels({Tr(rsColOriginal), Tr(rsColNew), Tr(rsColStatus)});
  btnOK->setText(Tr(rsImport));
  btnCancel->setText(Tr(rsCancel));
}

void TfrmCSVImport::SetFolderMode(bool folderMode) { folderMode_ = folderMode; }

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

void TfrmCSVImport::LoadFile() {
  LoadFileTimer->Stop();
  lines_ = ReadCsvFileLines(edtFilename->text(), cbEncoding->currentIndex());
  ParseFile();
}

void TfrmCSVImport::ParseFile() {
  ParseFileTimer->Stop();
  rows_ = ParseCsvNames(lines_, Options());
  const QSignalBlocker quiet(lstCSV);
  lstCSV->clear();
  const QColor grey(128, 128, 128);
  const QString found = QString::fromStdString(GetStatusText(kStatusOK));
  const QString missing = QString::fromStdString(GetStatusText(kStatusSourceMissing));
  bool any = false;
  for (const TCsvNameRow& row : rows_) {
    auto* entry = new QTreeWidgetItem(lstCSV);
    entry->setText(0, QString::fromStdString(row.Original));
    entry->setText(1, QString::fromStdString(row.NewName));
    if (row.Status != 0) entry->setText(2, row.Status == kStatusOK ? found : missing);
    if (row.Original.empty()) {
      entry->setFlags(entry->flags() & ~Qt::ItemIsUserCheckable);
      for (int c = 0; c < 3; ++c) entry->setForeground(c, grey);
    } else {
      entry->setCheckState(0, Qt::Checked);
      if (row.Status == kStatusSourceMissing) entry->setForeground(1, AppColors().StatusColorError);
      any = true;
    }
  }
  btnOK->setEnabled(any);
}

std::vector<std::string> TfrmCSVImport::GetOriginalFiles() const {
  std::vector<std::string> paths;
  for (int i = 0; i < lstCSV->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i)
    if (lstCSV->topLevelItem(i)->checkState(0) == Qt::Checked && !rows_[static_cast<std::size_t>(i)].FullPath.empty())
      paths.push_back(rows_[static_cast<std::size_t>(i)].FullPath);
  return paths;
}

std::vector<std::string> TfrmCSVImport::GetNewNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < lstCSV->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i)
    if (lstCSV->topLevelItem(i)->checkState(0) == Qt::Checked && !rows_[static_cast<std::size_t>(i)].FullPath.empty())
      names.push_back(rows_[static_cast<std::size_t>(i)].NewName);
  return names;
}

}  // namespace qorv
