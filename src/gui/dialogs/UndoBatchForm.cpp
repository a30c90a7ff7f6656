#include "gui/dialogs/UndoBatchForm.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/printf.h>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "settings/Config.h"
#include "items/Lang.h"
#include "base/Paths.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Dates.h"
#include "base/Stuff_Text.h"
#include "items/UndoRevert.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/DelayedProgress.h"
#include "gui/widgets/ReportView.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tundobatchform.caption", "Undo");
const TResourceString rsSelectJob("tundobatchform.lblselectundojob.caption", "Select an undo job in the list to the left");
const TResourceString rsDescription("tundobatchform.lblundodesciption.caption",
                                   "Choose a batch from within the last 30 days to the left and click the button "
                                   "\"Undo this list\" to roll back the batch job.");
const TResourceString rsUndoList("tundobatchform.btnundolist.caption", "Undo this list");
const TResourceString rsClose("tundobatchform.btnclose.caption", "Close");
const TResourceString rsDelete("tundobatchform.mnideleteundojob.caption", "Delete...");
const TResourceString rsCheckAll("tundobatchform.checkall1.caption", "Check all");
const TResourceString rsUncheckAll("tundobatchform.uncheckall1.caption", "Uncheck all");
const TResourceString rsUncheckErroneous("tundobatchform.mniuncheckerroneousitems.caption", "Uncheck &erroneous items");
const TResourceString rsColOriginal("tundobatchform.listundofiles.columns[0].caption", "Original Item");
const TResourceString rsColError("tundobatchform.listundofiles.columns[2].caption", "Error");
const TResourceString rsColOriginalFolder("tundobatchform.listundofiles.columns[3].caption", "Original Folder");
const TResourceString rsRenamedItem("undobatchu.renameditem", "Renamed item");
const TResourceString rsMovedItem("undobatchu.moveditem", "Moved item");
const TResourceString rsCopiedItem("undobatchu.copieditem", "Copied item");
const TResourceString rsRenamedPath("undobatchu.renameditempath", "Renamed item path");
const TResourceString rsMovedPath("undobatchu.moveditempath", "Moved item path");
const TResourceString rsCopiedPath("undobatchu.copieditempath", "Copied item path");
const TResourceString rsRenamedFileGone("undobatchu.renamedfilenotfound", "Renamed file could not be found");
const TResourceString rsMovedFileGone("undobatchu.movedfilenotfound", "Moved file could not be found");
const TResourceString rsCopiedFileGone("undobatchu.copiedfilenotfound", "Copied file could not be found");
const TResourceString rsRenamedFolderGone("undobatchu.renamedfoldernotfound", "Renamed folder could not be found");
const TResourceString rsMovedFolderGone("undobatchu.movedfoldernotfound", "Moved folder could not be found");
const TResourceString rsCopiedFolderGone("undobatchu.copiedfoldernotfound", "Copied folder could not be found");
const TResourceString rsOriginalFileExists("undobatchu.originalfilestillexists", "Original file still exists");
const TResourceString rsOriginalFolderExists("undobatchu.originalfolderstillexists", "Original folder still exists");
const TResourceString rsOriginalFileMissing("undobatchu.originalfilenotfound", "Original file not found");
const TResourceString rsOriginalFolderMissing("undobatchu.originalfoldernotfound", "Original folder not found");
const TResourceString rsOnlyCopyLeft("undobatchu.copyistheonlyoneleft",
                                     "Original gone or changed; its copy is the only one left");
const TResourceString rsReverted("lang.txtitemrevertedok", "Item reverted OK");
const TResourceString rsNotReverted("undobatchu.couldnotrevertitem", "Could not revert item");
const TResourceString rsNoList("undobatchu.noundolistselected", "No undo list has been selected.");
const TResourceString rsEndedWithErrors("undobatchu.undoendedwitherrors", "Undo batch has ended with %d error.",
                                        "Undo batch has ended with %d errors.");
const TResourceString rsReverted2("undobatchu.batchreverted", "The batch has been successfully reverted.");
const TResourceString rsRevertProgress("undobatchu.revertprogress", "%d of %d items processed, %d errors");
const TResourceString rsStopRevert("undobatchu.stoprevert", "Stop");

constexpr int kColumns = 5;
constexpr int kStatusColumn = 2;

// The wait cursor on the form for long work, restored on every way out.
class TWaitCursor {
 public:
  explicit TWaitCursor(QWidget& form) : form_(form) { form_.setCursor(Qt::WaitCursor); }
  ~TWaitCursor() { form_.unsetCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  QWidget& form_;
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A page of lines in outline, tinted, so that it reads on light and dark lists alike; at the size lists draw
// their icons in.
QIcon JobIcon() {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 3, 3);
  for (int y : {7, 10, 13, 16}) painter.fillRect(QRectF(7, y, 10, 1.5), Qt::black);
  return TintedIcon(QIcon(pixmap));
}

// Whether a pair can be reverted, or why not; what the revert made of it.
enum class TPairStatus : std::uint8_t {
  Unknown,  // not looked at yet
  Ok,
  NewGone,
  OldExists,
  OldMissing,
  Changed,
  OnlyCopyLeft,
  Reverted,
  NotReverted,
};

// The status of a pair that the revert refuses, or may do (OK), by the revert's status.
TPairStatus RefusalStatus(int status) {
  switch (status) {
    case kStatusOK: return TPairStatus::Ok;
    case kStatusChangedSinceBatch: return TPairStatus::Changed;
    case kStatusSourceMissing: return TPairStatus::OnlyCopyLeft;
    default: return TPairStatus::NotReverted;
  }
}

TPairStatus PairStatus(const TUndoList& list, std::size_t index) {
  const TRevertResult check = CheckRevert(list, index);
  // By a revert that was cut off before it could drop the pair from the file.
  if (check.Reverted) return TPairStatus::Reverted;
  const TUndoItem& item = list.GetItem(index);
  const bool files = list.UndoType == TUndoType::Files;
  const bool copy = list.BatchMode == TBatchMode::Copy;
  const auto exists = [files](const std::string& path) { return files ? IsRegularFile(path) : IsDirectory(path); };
  if (!exists(item.NewFileName)) return TPairStatus::NewGone;
  // A rename that changed only the letter case on a case-insensitive mount leaves one inode under both names.
  if (!copy && exists(item.OldFileName) && item.OldFileName != item.NewFileName &&
      !SameFile(item.OldFileName, item.NewFileName))
    return TPairStatus::OldExists;
  if (copy && !exists(item.OldFileName)) return TPairStatus::OldMissing;
  return RefusalStatus(check.Status);
}

}  // namespace

// The pairs of the chosen job, read in place from its undo list as loaded; a row keeps only its check and status.
// A row's status is looked at when the row is first shown or asked for, so that a job of any size opens at once.
class TUndoFilesModel : public QAbstractTableModel {
 public:
  explicit TUndoFilesModel(QObject* parent) : QAbstractTableModel(parent) { SetTexts(); }

  // Raises the reader's error, with no rows left.
  void Load(const std::string& fileName) {
    beginResetModel();
    rows_.clear();
    tips_.clear();
    try {
      list_.LoadFromFile(fileName);
    } catch (...) {
      endResetModel();
      throw;
    }
    rows_.assign(list_.GetCount(), TRow{});
    SetTexts();
    endResetModel();
  }
  void Clear() {
    beginResetModel();
    list_.Clear();
    rows_.clear();
    tips_.clear();
    endResetModel();
  }
  const TUndoList& List() const { return list_; }
  // The file as the revert left it, for the next revert of the rows still shown.
  void KeepFileState(const std::optional<TFileIdentity>& state) { list_.FileState = state; }
  bool IsChecked(int row) const { return rows_[static_cast<std::size_t>(row)].Checked; }

  void SetAllChecked(bool checked) {
    for (TRow& row : rows_) row.Checked = checked;
    Changed(0, rowCount() - 1, {Qt::CheckStateRole});
  }
  void UncheckErroneous() {
    for (int row = 0; row < rowCount(); ++row)
      if (!IsOk(row)) rows_[static_cast<std::size_t>(row)].Checked = false;
    Changed(0, rowCount() - 1, {Qt::CheckStateRole});
  }
  // Results of a revert of the entries that Rows names, by their position there.
  void ShowResults(const std::vector<TRevertResult>& results, const std::vector<int>& rows) {
    int first = rowCount(), last = -1;
    for (const TRevertResult& result : results) {
      const int row = rows[result.Index];
      TRow& state = rows_[static_cast<std::size_t>(row)];
      if (result.Reverted) {
        state.Status = TPairStatus::Reverted;
        state.Checked = false;
        tips_.erase(row);
      } else {
        state.Status = RefusalStatus(result.Status);
        tips_[row] = Q(result.Message);
      }
      first = std::min(first, row);
      last = std::max(last, row);
    }
    Changed(first, last, {});
  }

  void Retranslate() {
    SetTexts();
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
    Changed(0, rowCount() - 1, {Qt::DisplayRole});
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
      case Qt::DisplayRole: {
        const TUndoItem& item = list_.GetItem(static_cast<std::size_t>(row));
        switch (column) {
          case 0: return Q(ExtractFileName(item.OldFileName));
          case 1: return Q(ExtractFileName(item.NewFileName));
          case kStatusColumn: return texts_[static_cast<std::size_t>(Status(row))];
          case 3: return Q(ExtractFilePath(item.OldFileName));
          default: return Q(ExtractFilePath(item.NewFileName));
        }
      }
      case Qt::CheckStateRole:
        if (column == 0) return IsChecked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::ForegroundRole:
        if (!IsOk(row)) return AppColors().StatusColorError;
        if (column == kStatusColumn) return AppColors().StatusColorOK;
        return {};
      case Qt::ToolTipRole:
        if (const auto tip = tips_.find(row); column == kStatusColumn && tip != tips_.end()) return tip->second;
        return {};
      default:
        return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
    rows_[static_cast<std::size_t>(index.row())].Checked = value.value<Qt::CheckState>() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | (index.column() == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
      return captions_[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  struct TRow {
    TPairStatus Status = TPairStatus::Unknown;
    bool Checked = true;
  };

  // The texts of the statuses and captions, for the language and the job's batch mode.
  void SetTexts() {
    const auto mode = std::min<std::size_t>(static_cast<std::size_t>(list_.BatchMode), 2);
    const bool files = list_.UndoType == TUndoType::Files;
    const TResourceString* item[] = {&rsRenamedItem, &rsMovedItem, &rsCopiedItem};
    const TResourceString* path[] = {&rsRenamedPath, &rsMovedPath, &rsCopiedPath};
    const TResourceString* fileGone[] = {&rsRenamedFileGone, &rsMovedFileGone, &rsCopiedFileGone};
    const TResourceString* folderGone[] = {&rsRenamedFolderGone, &rsMovedFolderGone, &rsCopiedFolderGone};
    captions_ = {Tr(rsColOriginal), Tr(*item[mode]), Tr(rsColError), Tr(rsColOriginalFolder), Tr(*path[mode])};
    const auto at = [this](TPairStatus status) -> QString& { return texts_[static_cast<std::size_t>(status)]; };
    at(TPairStatus::Ok) = Tr(rsTxtOk);
    at(TPairStatus::NewGone) = Tr(files ? *fileGone[mode] : *folderGone[mode]);
    at(TPairStatus::OldExists) = Tr(files ? rsOriginalFileExists : rsOriginalFolderExists);
    at(TPairStatus::OldMissing) = Tr(files ? rsOriginalFileMissing : rsOriginalFolderMissing);
    at(TPairStatus::Changed) = Q(GetStatusText(kStatusChangedSinceBatch));
    at(TPairStatus::OnlyCopyLeft) = Tr(rsOnlyCopyLeft);
    at(TPairStatus::Reverted) = Tr(rsReverted);
    at(TPairStatus::NotReverted) = Tr(rsNotReverted);
  }
  TPairStatus Status(int row) const {
    TPairStatus& status = rows_[static_cast<std::size_t>(row)].Status;
    if (status == TPairStatus::Unknown) status = PairStatus(list_, static_cast<std::size_t>(row));
    return status;
  }
  bool IsOk(int row) const {
    const TPairStatus status = Status(row);
    return status == TPairStatus::Ok || status == TPairStatus::Reverted;
  }
  void Changed(int first, int last, const QList<int>& roles) {
    if (first <= last) emit dataChanged(index(first, 0), index(last, kColumns - 1), roles);
  }

  TUndoList list_;
  mutable std::vector<TRow> rows_;
  std::unordered_map<int, QString> tips_;
  std::array<QString, static_cast<std::size_t>(TPairStatus::NotReverted) + 1> texts_;
  std::array<QString, kColumns> captions_;
};

TUndoBatchForm::TUndoBatchForm(QWidget* parent) : QDialog(parent) {
  setObjectName("UndoBatchForm");
  TAppGuiHelper::SetHelpKeyword(*this, "undo");
  TAppGuiHelper::InstallHelpKey(*this);
  auto* layout = new QGridLayout(this);
  listUndoJobs = new QListWidget;
  listUndoJobs->setObjectName("listUndoJobs");
  listUndoJobs->setSelectionBehavior(QAbstractItemView::SelectRows);
  listUndoJobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listUndoJobs->setContextMenuPolicy(Qt::ActionsContextMenu);
  listUndoJobs->setFixedWidth(190);
  mniDeleteUndoJob = new QAction(listUndoJobs);
  mniDeleteUndoJob->setObjectName("mniDeleteUndoJob");
  listUndoJobs->addAction(mniDeleteUndoJob);

  files_ = new TUndoFilesModel(this);
  listUndoFiles = NewReportView("listUndoFiles", *files_, {188, 188, 150, 188, 188});
  listUndoFiles->header()->setStretchLastSection(false);
  // Every row is one line: the view then places a row without measuring those above it, once per change.
  listUndoFiles->setUniformRowHeights(true);
  listUndoFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto action = [this](QAction*& target, const char* name) {
    target = new QAction(listUndoFiles);
    target->setObjectName(name);
    listUndoFiles->addAction(target);
  };
  action(Checkall1, "Checkall1");
  action(Uncheckall1, "Uncheckall1");
  action(mniUncheckerroneousitems, "mniUncheckerroneousitems");

  lblSelectUndoJob = new QLabel;
  lblSelectUndoJob->setObjectName("lblSelectUndoJob");
  lblSelectUndoJob->setAlignment(Qt::AlignCenter);
  lblUndoDesciption = new QLabel;
  lblUndoDesciption->setWordWrap(true);
  btnUndoList = new QPushButton;
  btnUndoList->setObjectName("btnUndoList");
  btnClose = new QPushButton;
  btnClose->setObjectName("btnClose");
  btnClose->setAutoDefault(false);
  auto* right = new QVBoxLayout;
  right->addWidget(lblSelectUndoJob, 1);
  right->addWidget(listUndoFiles, 1);
  // The description wraps across the whole width, not in what the buttons leave of it.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnUndoList);
  buttons->addWidget(btnClose);
  layout->addWidget(listUndoJobs, 0, 0);
  layout->addLayout(right, 0, 1);
  layout->addWidget(lblUndoDesciption, 1, 0, 1, 2);
  layout->addLayout(buttons, 2, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  resize(1000, 480);
  TAppGuiHelper::RestoreFormPlacement(*this);

  // Widths as stored (Qt scales for the screen), only a full set, each inside the list.
  const QStringList widths = QString::fromStdString(Config().UndoListViewColumnsWidth).split(',');
  if (widths.size() == kColumns) {
    layout->activate();
    for (int column = 0; column < kColumns; ++column) {
      bool ok = false;
      const int width = widths[column].toInt(&ok);
      if (ok && width > 0 && width < listUndoFiles->width()) listUndoFiles->setColumnWidth(column, width);
    }
  }

  // The selection, not the current row, chooses the job: a list that takes the focus makes its first row current
  // without choosing it. That row is let go, so that the window opens with no job that even looks chosen.
  connect(listUndoJobs, &QListWidget::itemSelectionChanged, this, Guarded([this] {
            if (const int row = SelectedJobRow(); row >= 0)
              SelectJob(row);
            else
              ShowNoJob();
          }));
  QItemSelectionModel* jobSelection = listUndoJobs->selectionModel();
  connect(jobSelection, &QItemSelectionModel::currentChanged, this, [jobSelection](const QModelIndex& current) {
    if (current.isValid() && !jobSelection->isSelected(current))
      jobSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  });
  connect(btnUndoList, &QPushButton::clicked, this, Guarded([this] { btnUndoListClick(); }));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(mniDeleteUndoJob, &QAction::triggered, this, Guarded([this] { DeleteSelectedJob(); }));
  connect(Checkall1, &QAction::triggered, this, Guarded([this] { SetAllChecked(true); }));
  connect(Uncheckall1, &QAction::triggered, this, Guarded([this] { SetAllChecked(false); }));
  connect(mniUncheckerroneousitems, &QAction::triggered, this, Guarded([this] { UncheckErroneous(); }));
  OnLanguageChanged(this, [this] { retranslate(); });
  HoldWrappedTextAtMinimumSize(*this);
  FillJobs();
}

TUndoBatchForm::~TUndoBatchForm() {
  try {
    TAppGuiHelper::SaveFormPlacement(*this);
    SaveColumnWidths();
    Config().Save();
  } catch (...) {
    ShowCurrentException();
  }
}

void TUndoBatchForm::SaveColumnWidths() const {
  std::string widths;
  for (int column = 0; column < kColumns; ++column) {
    if (column > 0) widths += ',';
    widths += std::to_string(listUndoFiles->columnWidth(column));
  }
  Config().UndoListViewColumnsWidth = widths;
}

void TUndoBatchForm::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblSelectUndoJob->setText(Tr(rsSelectJob));
  lblUndoDesciption->setText(Tr(rsDescription));
  btnUndoList->setText(Tr(rsUndoList));
  btnClose->setText(Tr(rsClose));
  mniDeleteUndoJob->setText(Tr(rsDelete));
  Checkall1->setText(Tr(rsCheckAll));
  Uncheckall1->setText(Tr(rsUncheckAll));
  mniUncheckerroneousitems->setText(Tr(rsUncheckErroneous));
  files_->Retranslate();
}

int TUndoBatchForm::SelectedJobRow() const {
  const QList<QListWidgetItem*> selected = listUndoJobs->selectedItems();
  return selected.isEmpty() ? -1 : listUndoJobs->row(selected.front());
}

void TUndoBatchForm::ShowNoJob() {
  lblSelectUndoJob->show();
  listUndoFiles->hide();
  files_->Clear();
  entryRows_.clear();
  btnUndoList->setEnabled(false);
  mniDeleteUndoJob->setEnabled(false);
  for (QAction* a : {Checkall1, Uncheckall1, mniUncheckerroneousitems}) a->setEnabled(false);
}

void TUndoBatchForm::FillJobs() {
  const QSignalBlocker block(listUndoJobs);
  listUndoJobs->clear();
  ShowNoJob();
  jobs_.LoadAll();
  const QIcon icon = JobIcon();
  for (const TUndoJob& job : jobs_) new QListWidgetItem(icon, Q(FormatDateTimeISO(job.DateTime)), listUndoJobs);
}

void TUndoBatchForm::SelectJob(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= jobs_.Count()) return;
  lblSelectUndoJob->hide();
  listUndoFiles->show();
  btnUndoList->setEnabled(true);
  mniDeleteUndoJob->setEnabled(true);
  entryRows_.clear();
  try {
    const std::string& fileName = jobs_[static_cast<std::size_t>(row)].FileName;
    {
      // A batch still running goes on writing its list: it is shown once the batch has ended.
      TFileLock held;
      HoldUndoFile(held, fileName);
    }
    files_->Load(fileName);
  } catch (...) {
    ShowNoJob();
    mniDeleteUndoJob->setEnabled(true);
    throw;
  }
  entryRows_.resize(static_cast<std::size_t>(files_->rowCount()));
  std::iota(entryRows_.begin(), entryRows_.end(), 0);
  for (QAction* a : {Checkall1, Uncheckall1, mniUncheckerroneousitems}) a->setEnabled(files_->rowCount() > 0);
}

void TUndoBatchForm::btnUndoListClick() {
  const TUndoList& shown = files_->List();
  if (shown.FileName.empty() || entryRows_.empty()) {
    GuiServices().ShowError(this, Tr(rsNoList));
    return;
  }
  const TWaitCursor wait(*this);
  // What the undo file still holds; the rows keep showing the pairs that the revert takes out of it.
  TUndoList pending;
  pending.FileName = shown.FileName;
  pending.UndoType = shown.UndoType;
  pending.BatchMode = shown.BatchMode;
  pending.FileState = shown.FileState;
  std::vector<bool> selected(entryRows_.size());
  for (std::size_t i = 0; i < entryRows_.size(); ++i) {
    pending.Add(shown.GetItem(static_cast<std::size_t>(entryRows_[i])));
    selected[i] = files_->IsChecked(entryRows_[i]);
  }
  std::vector<TRevertResult> results;
  bool stopped = false;
  {
    std::size_t tried = 0, failed = 0, total = 0;
    TDelayedProgress progress(*this, "RevertProgress", Tr(rsStopRevert), [&] {
      return Q(fmt::sprintf(ResStr(rsRevertProgress), tried, total, failed));
    });
    try {
      results = RevertUndoList(pending, selected, [&](std::size_t t, std::size_t f, std::size_t n) {
        tried = t;
        failed = f;
        total = n;
        return progress.Step(t, n);
      });
    } catch (const EUndoFileChanged&) {
      // The rows shown are not the file's any more.
      FillJobs();
      throw;
    }
    stopped = progress.Stopped();
  }
  if (std::any_of(results.begin(), results.end(), [](const TRevertResult& r) { return r.Reverted; }) &&
      std::find(revertedFiles_.begin(), revertedFiles_.end(), shown.FileName) == revertedFiles_.end())
    revertedFiles_.push_back(shown.FileName);
  // A revert may move on an item that an earlier one moved back (the undo of two batches): the item keeps one pair,
  // from the path it had when the window opened to the one it has now. The pairs of one revert move at once, as
  // in a swap, so they look only at the pairs of earlier reverts, as those were.
  const std::size_t earlier = revertedItems_.size();
  std::vector<std::pair<std::size_t, std::string>> movedOn;
  for (const TRevertResult& result : results) {
    if (!result.Reverted) continue;
    const TUndoItem& pair = shown.GetItem(static_cast<std::size_t>(entryRows_[result.Index]));
    std::size_t at = 0;
    while (at < earlier && revertedItems_[at].OldFileName != pair.NewFileName) ++at;
    if (at < earlier)
      movedOn.emplace_back(at, pair.OldFileName);
    else
      revertedItems_.push_back(pair);
  }
  for (auto& [index, path] : movedOn) revertedItems_[index].OldFileName = std::move(path);
  const auto errors = std::ranges::count(results, false, &TRevertResult::Reverted);
  // A revert that leaves nothing of the job listed, or only rows the user left unchecked, ends with the job list;
  // the rows it would mark are going anyway. The revert forgets the file's name once it has emptied it.
  if ((errors == 0 && !stopped) || pending.FileName.empty()) {
    GuiServices().ShowInfo(this, Tr(rsReverted2));
    FillJobs();
    return;
  }
  files_->ShowResults(results, entryRows_);
  files_->KeepFileState(pending.FileState);
  // The undo file kept the entries not reverted, in their order.
  std::vector<bool> reverted(entryRows_.size());
  for (const TRevertResult& result : results) reverted[result.Index] = result.Reverted;
  std::vector<int> rows;
  for (std::size_t i = 0; i < entryRows_.size(); ++i)
    if (!reverted[i]) rows.push_back(entryRows_[i]);
  entryRows_ = std::move(rows);
  if (errors > 0)
    GuiServices().ShowInfo(this, TrCount(rsEndedWithErrors, errors));
  if (QListWidgetItem* job = listUndoJobs->item(SelectedJobRow()))
    job->setText(Q(FormatDateTimeISO(ReadUndoFileDateTime(pending.FileName))));
}

void TUndoBatchForm::DeleteSelectedJob() {
  const int row = SelectedJobRow();
  if (row < 0 || static_cast<std::size_t>(row) >= jobs_.Count()) return;
  if (DeleteUndoFile(jobs_[static_cast<std::size_t>(row)].FileName)) FillJobs();
}

void TUndoBatchForm::SetAllChecked(bool checked) { files_->SetAllChecked(checked); }

void TUndoBatchForm::UncheckErroneous() {
  // It looks at every pair not looked at yet, which takes a while in a long list.
  const TWaitCursor wait(*this);
  files_->UncheckErroneous();
}

}  // namespace qorv
