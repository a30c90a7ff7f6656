#include "gui/dialogs/UndoBatchForm.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fmt/printf.h>

#include "items/Config.h"
#include "items/Lang.h"
#include "base/Paths.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Dates.h"
#include "items/Stuff_Files.h"
#include "base/Stuff_Text.h"
#include "items/UndoRevert.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/MainTexts.h"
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
const TResourceString rsReverted("lang.txtitemrevertedok", "Item reverted OK");
const TResourceString rsNotReverted("undobatchu.couldnotrevertitem", "Could not revert item");
const TResourceString rsNoList("undobatchu.noundolistselected", "No undo list has been selected.");
const TResourceString rsEndedWithErrors("undobatchu.undoendedwitherrors", "Undo batch has ended with %d errors.");
const TResourceString rsReverted2("undobatchu.batchreverted", "The batch has been successfully reverted.");
const TResourceString rsRevertProgress("undobatchu.revertprogress", "%d of %d items processed, %d errors");
const TResourceString rsStopRevert("undobatchu.stoprevert", "Stop");

constexpr int kColumns = 5;
constexpr int kStatusColumn = 2;

// The wait cursor on the form for the revert, restored on every way out.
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

}  // namespace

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

  listUndoFiles = NewReportView("listUndoFiles", {188, 188, 150, 188, 188});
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
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblUndoDesciption, 1);
  buttons->addWidget(btnUndoList);
  buttons->addWidget(btnClose);
  layout->addWidget(listUndoJobs, 0, 0);
  layout->addLayout(right, 0, 1);
  layout->addLayout(buttons, 1, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  resize(1000, 480);
  TAppGuiHelper::RestoreFormPlacement(*this);

  textOk_ = Tr(rsTxtOk);
  textReverted_ = Tr(rsReverted);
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
  const TResourceString* item[] = {&rsRenamedItem, &rsMovedItem, &rsCopiedItem};
  const TResourceString* path[] = {&rsRenamedPath, &rsMovedPath, &rsCopiedPath};
  const auto mode = std::min<std::size_t>(static_cast<std::size_t>(undoList_.BatchMode), 2);
  listUndoFiles->setHeaderLabels(
      {Tr(rsColOriginal), Tr(*item[mode]), Tr(rsColError), Tr(rsColOriginalFolder), Tr(*path[mode])});
}

int TUndoBatchForm::SelectedJobRow() const {
  const QList<QListWidgetItem*> selected = listUndoJobs->selectedItems();
  return selected.isEmpty() ? -1 : listUndoJobs->row(selected.front());
}

void TUndoBatchForm::ShowNoJob() {
  lblSelectUndoJob->show();
  listUndoFiles->hide();
  listUndoFiles->clear();
  entryRows_.clear();
  undoList_.Clear();
  btnUndoList->setEnabled(false);
  mniDeleteUndoJob->setEnabled(false);
  for (QAction* a : {Checkall1, Uncheckall1, mniUncheckerroneousitems}) a->setEnabled(false);
}

void TUndoBatchForm::FillJobs() {
  const QSignalBlocker block(listUndoJobs);
  listUndoJobs->clear();
  ShowNoJob();
  jobs_.LoadAll();
  const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  for (const TUndoJob& job : jobs_) new QListWidgetItem(icon, Q(FormatDateTimeISO(job.DateTime)), listUndoJobs);
}

QString TUndoBatchForm::PairStatus(std::size_t index) const {
  const TUndoItem& item = undoList_.GetItem(index);
  const bool files = undoList_.UndoType == TUndoType::Files;
  const bool copy = undoList_.BatchMode == TBatchMode::Copy;
  const auto exists = [files](const std::string& path) { return files ? IsRegularFile(path) : IsDirectory(path); };
  const auto mode = std::min<std::size_t>(static_cast<std::size_t>(undoList_.BatchMode), 2);
  const TResourceString* fileGone[] = {&rsRenamedFileGone, &rsMovedFileGone, &rsCopiedFileGone};
  const TResourceString* folderGone[] = {&rsRenamedFolderGone, &rsMovedFolderGone, &rsCopiedFolderGone};
  if (!exists(item.NewFileName)) return Tr(files ? *fileGone[mode] : *folderGone[mode]);
  // A rename that changed only the letter case on a case-insensitive mount leaves one inode under both names.
  if (!copy && exists(item.OldFileName) && item.OldFileName != item.NewFileName &&
      !SameFile(item.OldFileName, item.NewFileName))
    return Tr(files ? rsOriginalFileExists : rsOriginalFolderExists);
  if (copy && !exists(item.OldFileName)) return Tr(files ? rsOriginalFileMissing : rsOriginalFolderMissing);
  if (const TRevertResult check = CheckRevert(undoList_, index); check.Status == kStatusChangedSinceBatch)
    return Q(GetStatusText(check.Status));
  return textOk_;
}

bool TUndoBatchForm::IsRowOk(const QTreeWidgetItem& row) const {
  const QString status = row.text(kStatusColumn);
  return status == textOk_ || status == textReverted_;
}

void TUndoBatchForm::SetRowStatus(QTreeWidgetItem& row, const QString& status) {
  row.setText(kStatusColumn, status);
  const bool ok = IsRowOk(row);
  for (int column = 0; column < kColumns; ++column) {
    if (!ok)
      row.setForeground(column, AppColors().StatusColorError);
    else if (column == kStatusColumn)
      row.setForeground(column, AppColors().StatusColorOK);
    else
      row.setData(column, Qt::ForegroundRole, QVariant());
  }
}

void TUndoBatchForm::SelectJob(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= jobs_.Count()) return;
  lblSelectUndoJob->hide();
  listUndoFiles->show();
  btnUndoList->setEnabled(true);
  mniDeleteUndoJob->setEnabled(true);
  listUndoFiles->clear();
  entryRows_.clear();
  try {
    undoList_.LoadFromFile(jobs_[static_cast<std::size_t>(row)].FileName);
  } catch (...) {
    ShowNoJob();
    mniDeleteUndoJob->setEnabled(true);
    throw;
  }
  retranslate();
  // Made whole before they go into the list, which then takes them in one insert.
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(undoList_.GetCount()));
  for (std::size_t index = 0; index < undoList_.GetCount(); ++index) {
    const TUndoItem& item = undoList_.GetItem(index);
    auto* entry = new QTreeWidgetItem({Q(ExtractFileName(item.OldFileName)), Q(ExtractFileName(item.NewFileName)),
                                       QString(), Q(ExtractFilePath(item.OldFileName)),
                                       Q(ExtractFilePath(item.NewFileName))});
    entry->setCheckState(0, Qt::Checked);
    SetRowStatus(*entry, PairStatus(index));
    rows.push_back(entry);
    entryRows_.push_back(static_cast<int>(entryRows_.size()));
  }
  listUndoFiles->addTopLevelItems(rows);
  for (QAction* a : {Checkall1, Uncheckall1, mniUncheckerroneousitems}) a->setEnabled(listUndoFiles->topLevelItemCount() > 0);
}

void TUndoBatchForm::btnUndoListClick() {
  if (undoList_.FileName.empty() || entryRows_.empty()) {
    GuiServices().ShowError(this, Tr(rsNoList));
    return;
  }
  const TWaitCursor wait(*this);
  std::vector<bool> selected(entryRows_.size());
  for (std::size_t i = 0; i < entryRows_.size(); ++i)
    selected[i] = listUndoFiles->topLevelItem(entryRows_[i])->checkState(0) == Qt::Checked;
  std::vector<TRevertResult> results;
  bool stopped = false;
  // The revert forgets the file's name once it has emptied it.
  const std::string fileName = undoList_.FileName;
  {
    std::size_t tried = 0, failed = 0, total = 0;
    TDelayedProgress progress(*this, "RevertProgress", Tr(rsStopRevert), [&] {
      return Q(fmt::sprintf(ResStr(rsRevertProgress), tried, total, failed));
    });
    results = RevertUndoList(undoList_, selected, [&](std::size_t t, std::size_t f, std::size_t n) {
      tried = t;
      failed = f;
      total = n;
      return progress.Step(t, n);
    });
    stopped = progress.Stopped();
  }
  if (std::any_of(results.begin(), results.end(), [](const TRevertResult& r) { return r.Reverted; }) &&
      std::find(revertedFiles_.begin(), revertedFiles_.end(), fileName) == revertedFiles_.end())
    revertedFiles_.push_back(fileName);
  const auto errors = std::ranges::count(results, false, &TRevertResult::Reverted);
  // A revert that leaves nothing of the job listed, or only rows the user left unchecked, ends with the job list;
  // the rows it would mark are going anyway.
  if ((errors == 0 && !stopped) || undoList_.FileName.empty()) {
    GuiServices().ShowInfo(this, Tr(rsReverted2));
    FillJobs();
    return;
  }
  std::vector<bool> reverted(entryRows_.size());
  {
    // One repaint afterwards instead of a change signal per row and role, which a view answers one by one.
    const QSignalBlocker quiet(listUndoFiles->model());
    for (const TRevertResult& result : results) {
      QTreeWidgetItem& entry = *listUndoFiles->topLevelItem(entryRows_[result.Index]);
      if (result.Reverted) {
        SetRowStatus(entry, textReverted_);
        entry.setCheckState(0, Qt::Unchecked);
        reverted[result.Index] = true;
      } else {
        SetRowStatus(entry, result.Status == kStatusChangedSinceBatch ? Q(GetStatusText(result.Status))
                                                                       : Tr(rsNotReverted));
        entry.setToolTip(kStatusColumn, Q(result.Message));
      }
    }
  }
  listUndoFiles->viewport()->update();
  // The undo list kept the entries not reverted, in their order.
  std::vector<int> rows;
  for (std::size_t i = 0; i < entryRows_.size(); ++i)
    if (!reverted[i]) rows.push_back(entryRows_[i]);
  entryRows_ = std::move(rows);
  if (errors > 0)
    GuiServices().ShowInfo(this, QString::fromStdString(fmt::sprintf(ResStr(rsEndedWithErrors), errors)));
  if (QListWidgetItem* job = listUndoJobs->item(SelectedJobRow()))
    job->setText(Q(FormatDateTimeISO(ReadUndoFileDateTime(undoList_.FileName))));
}

void TUndoBatchForm::DeleteSelectedJob() {
  const int row = SelectedJobRow();
  if (row < 0 || static_cast<std::size_t>(row) >= jobs_.Count()) return;
  std::error_code ec;
  if (std::filesystem::remove(jobs_[static_cast<std::size_t>(row)].FileName, ec)) FillJobs();
}

void TUndoBatchForm::SetAllChecked(bool checked) {
  for (int row = 0; row < listUndoFiles->topLevelItemCount(); ++row)
    listUndoFiles->topLevelItem(row)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TUndoBatchForm::UncheckErroneous() {
  for (int row = 0; row < listUndoFiles->topLevelItemCount(); ++row) {
    QTreeWidgetItem& entry = *listUndoFiles->topLevelItem(row);
    if (!IsRowOk(entry)) entry.setCheckState(0, Qt::Unchecked);
  }
}

}  // namespace qorv
