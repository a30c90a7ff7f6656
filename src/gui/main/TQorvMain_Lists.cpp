// The main window's two item lists: switching between files and folders, and the commands that act on the shown
// list from the list menu, the grid's menu, the column header menu and the keyboard.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>

#include "core/Config.h"
#include "engine/ItemSort.h"
#include "core/RenInfo.h"
#include "core/Stuff_Files.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/CustomizeCols.h"
#include "gui/dialogs/InsertTagWndU.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/MainTexts.h"
#include "gui/main/TQorvMain.h"
#include "platform/AtomicFile.h"

#include <fmt/printf.h>

namespace qorv {

namespace {

const TResourceString rsSaveListTitle("tqorvmain.savedialog1.title", "Save List");
const TResourceString rsConfirmOverwrite(
    "lang.msg_confirm_overwritefile",
    "Overwrite file?\n\nYou are about to overwrite the file \"%s\". Do you want to continue?");

// Font weight and checked state are set together, so calling this after a click also undoes the
// toggle that a checkable button has already made by itself.
void SetBold(QPushButton& button, bool bold) {
  QFont font = button.font();
  font.setBold(bold);
  button.setFont(font);
  button.setChecked(bold);
}

}  // namespace

// Returns the configuration's own list for the mode in FileMode, not a copy. Edits through this
// reference therefore change the settings, and files and folders keep separate column sets.
TColumnList& TQorvMain::CurrentColumns() const {
  return FileMode ? Config().FileColumns : Config().FolderColumns;
}

void TQorvMain::SetItemMode(bool fileMode) {
  // Choosing the mode that is already set does nothing, but only once the grid has a list and the
  // mode box is filled. The first call must run through even when FileMode already holds the
  // requested value.
  if (FileMode == fileMode && ItemsHelper->Items() && cbBatchMode->count() > 0) return;
  // Copy has no folder counterpart, so leaving file mode is refused while it is set. Before the
  // window is visible this test is skipped and the switch goes ahead without a message.
  if (FileMode && BatchMode == TBatchMode::Copy && isVisible()) {
    GuiServices().ShowInfo(this, Tr(rsMsgBatchModeNotForFolders));
    // The click may have checked the folder button, so it is put back while the file button keeps
    // its state.
    SetBold(*btnFolderMode, false);
    return;
  }
  // FileMode and CurrentList must change together and before the calls below: CurrentColumns()
  // reads FileMode, and the pattern, sort and save commands work on CurrentList.
  FileMode = fileMode;
  CurrentList = fileMode ? &FilesList : &FoldersList;
  SetBold(*btnFileMode, fileMode);
  SetBold(*btnFolderMode, !fileMode);
  TAppGuiHelper::FillBatchModeItems(*cbBatchMode);
  ItemsHelper->SetColumns(&CurrentColumns());
  // The new-path column is added to or removed from the list of the mode just entered, because the
  // batch mode may have changed while the other list was shown.
  if (shown_) UpdatePathColumnForMode();
  ItemsHelper->SetItems(CurrentList);
  UpdateSelectionCommands();
  // A scheduled preview brings the status bar up to date when it runs. With auto refresh off no
  // run follows, so the counts are updated here.
  if (AutoRefresh->isChecked())
    SchedulePreview();
  else
    UpdateStatusBar();
}

void TQorvMain::UpdateModeCaptions() {
  const QString mode = cbBatchMode->currentText();
  btnFileMode->setText(mode + " " + Tr(rsTxtFiles));
  btnFolderMode->setText(mode + " " + Tr(rsTxtFolders));
  // Only Move and Copy write to an output folder, so its edit field, label and buttons are hidden
  // in the other modes.
  const bool output = BatchMode == TBatchMode::Move || BatchMode == TBatchMode::Copy;
  for (QWidget* w : std::initializer_list<QWidget*>{edtOutputFolder, lblOutputFolder, btnOutputFolderSelect,
                                                    btnOutputFolderTags, btnOutputFolderPreset})
    w->setVisible(output);
  if (shown_) UpdatePathColumnForMode();
}

// Works on the columns of the current item mode only, so it has to run after either FileMode or
// BatchMode changes. The grid is rebuilt at the end because the column list itself has been
// edited.
void TQorvMain::UpdatePathColumnForMode() {
  if (BatchMode == TBatchMode::Move || BatchMode == TBatchMode::Copy)
    CurrentColumns().EnsureNewPathColumn();
  else
    CurrentColumns().RemoveNewPathColumn();
  ItemsHelper->RebuildGridColumns();
}

void TQorvMain::ClearList() {
  ItemsHelper->ClearItems();
  UpdateSelectionCommands();
}

// These commands act on the current item, so this is called again after steps that can take that
// item away, such as clearing, removing by pattern or switching lists.
void TQorvMain::UpdateSelectionCommands() {
  const bool current = ItemsHelper->CurrentItem() != nullptr;
  for (QAction* action : {mniListUp, mniListDown, mniListTop, mniListBottom, mniOverrideNewName})
    action->setEnabled(current);
}

void TQorvMain::RemoveByPattern(const std::string& pattern, bool isRegex) {
  if (CurrentList->GetCount() == 0) return;
  // One matcher is built for the whole pass and DeleteIf asks it about each item, so the pattern
  // is not set up again per item.
  const TItemNameMatcher matcher(pattern, isRegex);
  CurrentList->DeleteIf([&](const TRenInfo& item) { return matcher.Matches(item); });
  ItemsHelper->RefreshGrid();
  UpdateSelectionCommands();
}

void TQorvMain::MarkByPattern(bool unmark, bool notMatching, const std::string& pattern, bool isRegex) {
  CurrentList->MarkByMask(unmark, notMatching, pattern, isRegex);
  // The range 0 to -1 means the whole list: RefreshRows turns a negative last row into count - 1,
  // so with 5 items it covers rows 0 to 4. The first false leaves the test run to the auto refresh
  // setting.
  RefreshRows(false, false, 0, -1);
}

void TQorvMain::SortByPattern(const std::string& pattern) {
  // An empty pattern keeps the present order and also the remembered sort column.
  if (pattern.empty()) return;
  SortByTag(*CurrentList, pattern, false, Config().RunSettings());
  // The order now comes from the pattern, so the grid must no longer treat a column as the one it
  // is sorted by.
  ItemsHelper->ForgetSortColumn();
  // True asks for a test run even when auto refresh is off; it is left out only if a run is
  // already in progress or the list is empty.
  RefreshRows(true, false, 0, -1);
}

void TQorvMain::OverrideNewName(const std::string& pattern) {
  if (!ItemsHelper->CurrentItem()) return;
  ItemsHelper->OverrideNewName(pattern);
  // Goes through the debounce and so respects auto refresh, unlike the sort commands, which force
  // a run.
  SchedulePreview();
}

void TQorvMain::mniRemoveByPatternClick(const QString& caption) {
  if (CurrentList->GetCount() == 0) return;
  bool regex = false;
  if (const auto pattern = TInsertTagWnd::AskPattern(this, caption, {}, &regex)) {
    RemoveByPattern(*pattern, regex);
    return;
  }
  // Reached when the dialog gives no pattern; the grid and the commands are brought up to date all
  // the same.
  ItemsHelper->RefreshGrid();
  UpdateSelectionCommands();
}

void TQorvMain::MarkByPatternClick(bool unmark, bool notMatching, const QString& caption) {
  bool regex = false;
  if (const auto pattern = TInsertTagWnd::AskPattern(this, caption, {}, &regex))
    MarkByPattern(unmark, notMatching, *pattern, regex);
}

void TQorvMain::mniSortByPatternClick(const QString& caption) {
  if (const auto pattern = TInsertTagWnd::AskPattern(this, caption, {}, nullptr)) SortByPattern(*pattern);
}

void TQorvMain::mniOverrideNewNameClick(const QString& caption) {
  const TRenInfo* item = ItemsHelper->CurrentItem();
  if (!item) return;
  // The dialog opens with the item's present new name. OverrideNewName looks up the current item
  // again afterwards instead of using the pointer taken before the dialog.
  if (const auto pattern = TInsertTagWnd::AskPattern(this, caption, QString::fromStdString(item->NewName), nullptr))
    OverrideNewName(*pattern);
}

void TQorvMain::RandomizeSorting() {
  // The selection is dropped first, since after the shuffle the same rows would stand for other
  // items.
  lstItems->clearSelection();
  ItemsHelper->ForgetSortColumn();
  std::vector<std::size_t> order(static_cast<std::size_t>(CurrentList->GetCount()));
  // Starts from the identity order and shuffles it, so every index occurs exactly once and
  // Rearrange neither loses nor repeats an item. Four items start as 0, 1, 2, 3 and may end as 2,
  // 0, 3, 1.
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device()()));
  CurrentList->Rearrange(order);
  RefreshRows(true, false, 0, -1);
}

void TQorvMain::ListSaveClick() {
  const QString file = GuiServices().ChooseSaveFile(this, Tr(rsSaveListTitle), {},
                                                    "Text List (*.txt)|*.txt|All (*.*)|*.*", "txt", false);
  if (file.isEmpty()) return;
  const std::string path = file.toStdString();
  if (std::filesystem::exists(path) &&
      !GuiServices().AskYesNo(this, QString::fromStdString(fmt::sprintf(ResStr(rsConfirmOverwrite), path))))
    return;
  // One file name per line in list order, each ended by a newline. The text is complete before the
  // write begins, so a failure while collecting it leaves an existing file untouched.
  std::string text;
  for (const TRenInfo* item : CurrentList->Items()) {
    text += item->Filename();
    text += '\n';
  }
  WriteFileAtomic(path, text);
}

void TQorvMain::mniMoreColumnsClick() {
  TCustomizeCols dialog(CurrentColumns(), FileMode, this);
  if (GuiServices().ExecDialog(dialog) == QDialog::Accepted) ItemsHelper->RebuildGridColumns();
  // Runs whatever the dialog returned; only the rebuild of the grid depends on OK.
  Config().Save();
}

void TQorvMain::ColPopupClick(const TColumn& column) {
  TColumnList& columns = CurrentColumns();
  // A column is recognised by kind and field together, not by its caption or position. A column
  // already shown is removed, otherwise it is added.
  const int index = columns.IndexOfKind(column.Kind(), column.Field());
  if (index >= 0)
    columns.Delete(static_cast<std::size_t>(index));
  else
    columns.Add(column);
  ItemsHelper->RebuildGridColumns();
}

void TQorvMain::PopupColumnsPopup() {
  // Only entries marked by an earlier opening are deleted, so the menu's fixed entries stay. The
  // loop runs over a copy of the action list, which deleting an action does not disturb.
  for (QAction* action : PopupColumns->actions())
    if (action->property("columnEntry").toBool()) delete action;
  // The entries carry the columns of a default set that lives as long as they do.
  auto defaults = std::make_shared<TColumnList>(TColumnList::CreateDefault(!FileMode));
  QAction* before = PopupColumns->findChild<QAction*>("mniMoreColumns");
  const TColumnList& shown = CurrentColumns();
  for (const auto& column : *defaults) {
    auto* action = new QAction(QString::fromStdString(column->Caption()), PopupColumns);
    action->setProperty("columnEntry", true);
    action->setCheckable(true);
    // The tick uses the same kind and field lookup as ColPopupClick, so a ticked entry is one that
    // a click removes.
    action->setChecked(shown.IndexOfKind(column->Kind(), column->Field()) >= 0);
    const TColumn* entry = column.get();
    connect(action, &QAction::triggered, this, Guarded([this, defaults, entry] { ColPopupClick(*entry); }));
    PopupColumns->insertAction(before, action);
  }
  auto* separator = new QAction(PopupColumns);
  separator->setSeparator(true);
  // The separator carries the mark too; without it, one more separator would pile up each time the
  // menu opens.
  separator->setProperty("columnEntry", true);
  PopupColumns->insertAction(before, separator);
}

void TQorvMain::PopupListPopup() {
  const bool current = ItemsHelper->CurrentItem() != nullptr;
  for (const char* name : {"Button2", "Open1", "mniOpenContainingFolder", "mniSaveToTextFile", "Clear1",
                           "mniMarkSelected", "mniUnmarkSelected", "mniOverrideNewName"})
    if (auto* action = PopupList->findChild<QAction*>(name)) action->setEnabled(current);
  // A submenu is greyed out through the action that represents it in the parent menu.
  for (const char* name : {"mniSave", "mniMoveSelected", "mniMark"})
    if (auto* menu = PopupList->findChild<QMenu*>(name)) menu->menuAction()->setEnabled(current);
  // Rebuilt at each opening, because the columns differ between files and folders and can be
  // edited in between.
  mniSortByColumn->clear();
  for (std::size_t i = 0; i < CurrentColumns().Count(); ++i) {
    QAction* action = mniSortByColumn->addAction(QString::fromStdString(CurrentColumns()[i].Caption()));
    // Grid sections are one ahead of the column list: the third column has i = 2 and section 3.
    // The handler keeps this number and looks the column up when clicked.
    const int section = static_cast<int>(i) + 1;
    connect(action, &QAction::triggered, this,
            Guarded([this, section] { ItemsHelper->SortItemsByColumn(ItemsHelper->ColumnAt(section)); }));
  }
}

}  // namespace qorv
