/*
 * Carries out the user's commands on the shown item list and builds the two context menus that
 * offer them, one for the grid and one for its column header. The constructor creates the menus
 * first and then connects the window's own actions and the grid's signals. Pattern commands are
 * split in two: a Click method asks for the pattern and a second method applies it, so the second
 * also works without a dialog. UpdateSelectionCommands keeps the move and override actions in step
 * with the grid's current item, while the popup handlers bring the other entries up to date
 * whenever a menu opens.
 */
#include "gui/main/ListPresenter.h"

#include <QAction>
#include <QMainWindow>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string_view>
#include <unordered_map>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "engine/ItemSort.h"
#include "items/RenInfo.h"
#include "items/Undo.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/CSVSettingsU.h"
#include "gui/dialogs/CustomizeCols.h"
#include "gui/dialogs/InsertTagWndU.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/MainHost.h"
#include "gui/main/MainTexts.h"
#include "gui/main/PreviewPresenter.h"
#include "platform/AtomicFile.h"

#include <fmt/printf.h>

namespace qorv {

namespace {

// Each constant pairs a translation key with its English text. BuildPopups hands them to
// host_.Caption, which follows language switches, and uses Tr where the same text also titles the
// pattern dialog.
const TResourceString rsFitColumns("tqorvmain.mnifitcolumns.caption", "Fit Columns");
const TResourceString rsInverseMarks("tqorvmain.mniinversemarks.caption", "Inverse marks");
const TResourceString rsMark("tqorvmain.mnimark.caption", "Mark");
const TResourceString rsMarkAll("tqorvmain.mnimarkall.caption", "Mark all");
const TResourceString rsMarkByPattern("tqorvmain.mnimarkbypattern.caption", "Mark by pattern...");
const TResourceString rsMarkNone("tqorvmain.mnimarknone.caption", "Mark none");
const TResourceString rsMarkNotMatching("tqorvmain.mnimarknotmatchingpattern.caption", "Mark not matching pattern...");
const TResourceString rsMarkSelected("tqorvmain.mnimarkselected.caption", "Mark selected");
const TResourceString rsMoreColumns("tqorvmain.mnimorecolumns.caption", "More...");
const TResourceString rsMoveSelected("tqorvmain.mnimoveselected.caption", "Move Selected");
const TResourceString rsOpenFolder("tqorvmain.mniopencontainingfolder.caption", "Open containing folder");
const TResourceString rsOverride("tqorvmain.mnioverridenewname.caption", "Override new filename...");
const TResourceString rsRandomize("tqorvmain.mnirandomizesorting.caption", "Randomize sorting");
const TResourceString rsRefreshList("tqorvmain.refresh1.caption", "Refresh");
const TResourceString rsRemove("tqorvmain.button2.caption", "Remove");
const TResourceString rsRemoveByPattern("tqorvmain.mniremovebypattern.caption", "Remove by pattern...");
const TResourceString rsRemoveErrors("tqorvmain.mniremoveerrors.caption", "Remove &erroneous items");
const TResourceString rsRemoveMenu("tqorvmain.mniremoveitems.caption", "Remove items");
const TResourceString rsRemoveUnchanged("tqorvmain.mniremoveunchangeditems.caption", "Remove unchanged items");
const TResourceString rsRemoveUnmarked("tqorvmain.mniremoveunmarked.caption", "Remove unmarked items");
const TResourceString rsRun("tqorvmain.open1.caption", "Run");
const TResourceString rsSaveMenu("tqorvmain.mnisave.caption", "Save");
const TResourceString rsSelectAll("tqorvmain.mniselectall.caption", "Select all");
const TResourceString rsSelectNone("tqorvmain.mniselectnone.caption", "Select none");
const TResourceString rsSortBy("tqorvmain.mnisortbypopup.caption", "Sort");
const TResourceString rsSortByColumn("tqorvmain.mnisortbycolumn.caption", "Column");
const TResourceString rsSortByPattern("tqorvmain.mnisortbypattern.caption", "Pattern...");
const TResourceString rsToCsvFile("tqorvmain.mnisavetocsvfile.caption", "To CSV file...");
const TResourceString rsToTextFile("tqorvmain.mnisavetotextfile.caption", "To text file...");
const TResourceString rsUnmarkByPattern("tqorvmain.mniunmarkbypattern.caption", "Unmark by pattern...");
const TResourceString rsUnmarkSelected("tqorvmain.mniunmarkselected.caption", "Unmark selected");
const TResourceString rsSaveListTitle("tqorvmain.savedialog1.title", "Save List");
// ListSaveClick fills in the path with fmt::sprintf and passes exactly one argument, so a
// translation has to keep the single %s.
const TResourceString rsConfirmOverwrite(
    "lang.msg_confirm_overwritefile",
    "Overwrite file?\n\nYou are about to overwrite the file \"%s\". Do you want to continue?");

}  // namespace

TListPresenter::TListPresenter(QMainWindow& window, TMainHost& host, TPreviewPresenter& preview,
                               const TListWidgets& widgets)
    : window_(window), host_(host), preview_(preview), widgets_(widgets) {
  // The menus come first because UpdateSelectionCommands, which the connections below call,
  // dereferences mniOverrideNewName, and that pointer is null until BuildPopups has run.
  BuildPopups();
  ConnectCommands();
}

void TListPresenter::ConnectCommands() {
  // The lambdas keep this raw pointer, so the list helper must live at least as long as the
  // presenter's connections.
  TItemsListHelper* h = &host_.ListHelper();
  const std::pair<QAction*, std::function<void()>> commands[] = {
      {widgets_.ListTop, [h] { h->MoveSelectedToTop(); }},
      {widgets_.ListUp, [h] { h->MoveSelectedUp(1); }},
      {widgets_.ListDown, [h] { h->MoveSelectedDown(1); }},
      {widgets_.ListBottom, [h] { h->MoveSelectedToBottom(); }},
      {widgets_.SaveList, [this] { ListSaveClick(); }},
      {widgets_.ClearList, [this] { ClearList(); }},
      {widgets_.Columns, [this] { mniMoreColumnsClick(); }}};
  // The command is captured by copy because the array is local and gone by the time an action
  // fires. Passing this as the context ends the connections together with the presenter.
  for (const auto& [action, command] : commands)
    connect(action, &QAction::triggered, this, Guarded([command] { command(); }));
  TItemsGrid& lstItems = h->Grid();
  // These connections belong to the selection model that the grid has now. Qt gives a view a new
  // one on setModel, so the grid needs its model before the presenter is constructed and must keep
  // it afterwards.
  connect(lstItems.selectionModel(), &QItemSelectionModel::selectionChanged, this,
          Guarded([this] { UpdateSelectionCommands(); }));
  // The current item can change while the selection stays the same, for example when the focus
  // moves with Ctrl held, and the commands depend on the current item.
  connect(lstItems.selectionModel(), &QItemSelectionModel::currentChanged, this,
          Guarded([this] { UpdateSelectionCommands(); }));
  // A reset or a removal by any command may take the current row away without a selection signal.
  connect(lstItems.model(), &QAbstractItemModel::modelReset, this, Guarded([this] { UpdateSelectionCommands(); }));
  connect(lstItems.model(), &QAbstractItemModel::rowsRemoved, this, Guarded([this] { UpdateSelectionCommands(); }));
  // The grid's own open and remove requests run the same helper calls as the "Open1" and "Button2"
  // menu entries, so a change to one path should be made to the other.
  connect(&lstItems, &TItemsGrid::openRequested, this, Guarded([h] { h->OpenCurrentItem(); }));
  connect(&lstItems, &TItemsGrid::removeRequested, this, Guarded([this, h] {
            h->RemoveSelected();
            UpdateSelectionCommands();
          }));
}

// Builds both popups once, with their fixed entries. The parts that depend on the current columns
// or the current item are filled in by PopupListPopup and PopupColumnsPopup through aboutToShow.
void TListPresenter::BuildPopups() {
  // Creates an action with an empty text and lets the host set the caption, so that it is
  // translated again on a language switch. The menu owns the action; the slot is copied into the
  // connection.
  auto add = [this](QMenu* menu, const char* name, const TResourceString& text, auto slot) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    host_.Caption(action, text);
    connect(action, &QAction::triggered, this, Guarded([slot] { slot(); }));
    return action;
  };
  // Creates a submenu owned by its parent menu. The caller can reach its entry in the parent
  // through menuAction(), which is how whole submenus are disabled further down.
  auto sub = [this](QMenu* parent, const char* name, const TResourceString& text) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    host_.Caption(menu, text);
    parent->addMenu(menu);
    return menu;
  };
  PopupList = new QMenu(&window_);
  PopupList->setObjectName("PopupList");
  TItemsListHelper* h = &host_.ListHelper();
  QAction* remove1 = add(PopupList, "Button2", rsRemove, [this, h] {
    h->RemoveSelected();
    UpdateSelectionCommands();
  });
  QAction* open1 = add(PopupList, "Open1", rsRun, [h] { h->OpenCurrentItem(); });
  // The item is looked up when the command runs, not when the menu is built, and without a current
  // item nothing happens.
  QAction* openFolder = add(PopupList, "mniOpenContainingFolder", rsOpenFolder, [h] {
    if (const TRenInfo* item = h->CurrentItem())
      OpenOrReport(QString::fromStdString(std::string(item->Path())));
  });
  QMenu* save = sub(PopupList, "mniSave", rsSaveMenu);
  QAction* saveToText = add(save, "mniSaveToTextFile", rsToTextFile, [this] { ListSaveClick(); });
  add(save, "mniSaveToCSVFile", rsToCsvFile,
      [this] { SaveListToCSV(&window_, host_.CurrentColumns(), host_.ShownList()); });
  QAction* clear1 = add(PopupList, "Clear1", rsClearList, [this] { ClearList(); });
  PopupList->addSeparator();
  QMenu* move = sub(PopupList, "mniMoveSelected", rsMoveSelected);
  // These are the window's own QAction objects, not copies. ConnectCommands already connects them,
  // so a second slot here would make every click move the items twice.
  for (QAction* action : MoveActions()) move->addAction(action);
  QMenu* mark = sub(PopupList, "mniMark", rsMark);
  // The first argument is the mark to set, the second limits the change to the selected items:
  // (true, false) marks the whole list, (true, true) further down marks the selection.
  add(mark, "mniMarkAll", rsMarkAll, [h] { h->SetMarked(true, false); });
  add(mark, "mniMarkNone", rsMarkNone, [h] { h->SetMarked(false, false); });
  add(mark, "mniInverseMarks", rsInverseMarks, [h] { h->InverseMarks(); });
  mark->addSeparator();
  // The two flags are unmark and notMatching. The three pattern entries use (false, false), (true,
  // false) and (false, true), and each passes its own caption as the dialog title.
  add(mark, "mniMarkByPattern", rsMarkByPattern, [this] { MarkByPatternClick(false, false, Tr(rsMarkByPattern)); });
  add(mark, "mniUnmarkByPattern", rsUnmarkByPattern,
      [this] { MarkByPatternClick(true, false, Tr(rsUnmarkByPattern)); });
  add(mark, "mniMarkNotMatchingPattern", rsMarkNotMatching,
      [this] { MarkByPatternClick(false, true, Tr(rsMarkNotMatching)); });
  QAction* markSelected = add(PopupList, "mniMarkSelected", rsMarkSelected, [h] { h->SetMarked(true, true); });
  QAction* unmarkSelected =
      add(PopupList, "mniUnmarkSelected", rsUnmarkSelected, [h] { h->SetMarked(false, true); });
  PopupList->addSeparator();
  mniSelectAll = add(PopupList, "mniSelectAll", rsSelectAll, [h] { h->SelectAll(); });
  add(PopupList, "mniSelectNone", rsSelectNone, [h] { h->Grid().clearSelection(); });
  QMenu* remove = sub(PopupList, "mniRemoveItems", rsRemoveMenu);
  // RemoveItemsByStatus works on the list and not through the list helper, so the selection
  // commands are updated explicitly, as after the other removals.
  add(remove, "mniRemoveErrors", rsRemoveErrors, [this] {
    TAppGuiHelper::RemoveItemsByStatus(host_.ShownList());
    UpdateSelectionCommands();
  });
  add(remove, "mniRemoveUnchangedItems", rsRemoveUnchanged, [this, h] {
    h->RemoveUnchanged();
    UpdateSelectionCommands();
  });
  add(remove, "mniRemoveUnmarked", rsRemoveUnmarked, [this, h] {
    h->RemoveUnmarked();
    UpdateSelectionCommands();
  });
  add(remove, "mniRemoveByPattern", rsRemoveByPattern, [this] { mniRemoveByPatternClick(Tr(rsRemoveByPattern)); });
  QMenu* sort = sub(PopupList, "mniSortByPopup", rsSortBy);
  // Stays empty here; PopupListPopup fills it with one entry per current column each time the grid
  // menu opens.
  mniSortByColumn = sub(sort, "mniSortByColumn", rsSortByColumn);
  add(sort, "mniSortByPattern", rsSortByPattern, [this] { mniSortByPatternClick(Tr(rsSortByPattern)); });
  add(sort, "mniRandomizeSorting", rsRandomize, [this] { RandomizeSorting(); });
  PopupList->addSeparator();
  mniOverrideNewName =
      add(PopupList, "mniOverrideNewName", rsOverride, [this] { mniOverrideNewNameClick(Tr(rsOverride)); });
  mniOverrideNewName->setShortcut(QKeySequence(Qt::Key_F2));
  // F2 in the grid, not only while the menu is open.
  mniOverrideNewName->setShortcutContext(Qt::WidgetShortcut);
  // A widget shortcut fires only for a focused widget that holds the action. Without this line the
  // grid would not react to F2, since the action would belong to the popup alone.
  h->Grid().addAction(mniOverrideNewName);
  Refresh1 = add(PopupList, "Refresh1", rsRefreshList, [this] { host_.ReadItemsAgain(); });
  // PopupListPopup enables or disables these together. For the save, move and mark submenus the
  // menu action stands in for the whole submenu. Select all, the sort and remove submenus and
  // refresh are left out, so they stay available without a current item.
  currentItemActions_ = {remove1,      open1,          openFolder,         saveToText,         clear1,
                         markSelected, unmarkSelected, mniOverrideNewName, save->menuAction(), move->menuAction(),
                         mark->menuAction()};
  connect(PopupList, &QMenu::aboutToShow, this, Guarded([this] { PopupListPopup(); }));

  PopupColumns = new QMenu(&window_);
  PopupColumns->setObjectName("PopupColumns");
  add(PopupColumns, "mniFitColumns", rsFitColumns, [h] { h->FitColumnsToWidth(); });
  PopupColumns->addSeparator();
  mniMoreColumns = add(PopupColumns, "mniMoreColumns", rsMoreColumns, [this] { mniMoreColumnsClick(); });
  connect(PopupColumns, &QMenu::aboutToShow, this, Guarded([this] { PopupColumnsPopup(); }));
  // Handed over only now, when both menus exist and have their fixed entries.
  h->SetPopups(PopupList, PopupColumns);
}

void TListPresenter::ClearList() {
  host_.ListHelper().ClearItems();
  UpdateSelectionCommands();
}

// Works in four steps: find the items whose present path is among the reverted new names, delete
// them, add their old paths at the end of the list, and rearrange so that each takes its former
// place. It is static and touches only the given list, so refreshing a grid is up to the caller.
bool TListPresenter::FollowRevert(TBatchList& list, const std::vector<TUndoItem>& reverted) {
  // Maps the path an item has in the list to the path it was moved back to. The views point into
  // reverted, which outlives the map; if a new name occurs twice, the first pair wins.
  std::unordered_map<std::string_view, std::string_view> restored;
  for (const TUndoItem& pair : reverted) restored.emplace(pair.NewFileName, pair.OldFileName);
  const int count = list.GetCount();
  // Three parallel vectors, one entry per affected item, in ascending list order. The rebuilding
  // loop below relies on that order. They are filled before the deletion because the items' marks
  // and indices are lost with it.
  std::vector<int> places;
  std::vector<std::string> paths;
  std::vector<bool> marks;
  for (int i = 0; i < count; ++i) {
    const TRenInfo& item = list.GetItem(i);
    if (const auto it = restored.find(item.Filename()); it != restored.end()) {
      places.push_back(i);
      paths.emplace_back(it->second);
      marks.push_back(item.FMarked);
    }
  }
  if (places.empty()) return false;
  // Must be read before DeleteIf removes the item. The first match decides for the whole call, so
  // the list is expected to hold either files or folders, not a mixture.
  const bool folders = !list.GetItem(places.front()).isFile();
  list.DeleteIf([&](const TRenInfo& item) { return restored.contains(item.Filename()); });
  const int kept = list.GetCount();
  // AddPaths gets a copy because paths is still needed below to look up each restored item.
  std::vector<std::string> adding = paths;
  list.AddPaths(adding, {.AreFolders = folders,
                         .WithFileFacts = true,
                         .OwnedByList = true,
                         .OnSkipped = [](const EInvalidFileNameException&) {},
                         .OnDuplicate = [] {}});
  // Only the newly added tail is read, from index kept to the end; the items that stayed keep the
  // data they have.
  list.ReadMetaData(kept, list.GetCount() - kept);
  // Maps the path of each new item to its index. The keys are views into the list's items, so
  // nothing may add, remove or rename items before Rearrange; setting FMarked does not disturb
  // them.
  std::unordered_map<std::string_view, int> added;
  for (int i = kept; i < list.GetCount(); ++i) added.emplace(list.GetItem(i).Filename(), i);
  // Each restored item goes to the place its moved-away one had.
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(list.GetCount()));
  // next counts through the items that stayed, back through the removed ones. With A B C D, where
  // B and D were reverted, places is {1, 3}, A and C now sit at 0 and 1, and the new B and D at 2
  // and 3. The order becomes {0, 2, 1, 3}. If D could not be added, it is {0, 2, 1}.
  std::size_t next = 0, back = 0;
  for (int i = 0; i < count; ++i) {
    if (back < places.size() && places[back] == i) {
      if (const auto it = added.find(paths[back]); it != added.end()) {
        list.GetItem(it->second).FMarked = marks[back];
        order.push_back(static_cast<std::size_t>(it->second));
        // Erasing keeps the index from being listed a second time by the loop over the leftovers.
        // It also means that when two items share a restored path, only the first claims it.
        added.erase(it);
      }
      ++back;
    } else {
      order.push_back(next++);
    }
  }
  // New items whose Filename() equals none of the requested paths would otherwise be missing from
  // the order; they go to the end, without a restored mark.
  for (const auto& [path, index] : added) order.push_back(static_cast<std::size_t>(index));
  list.Rearrange(order);
  return true;
}

std::vector<QAction*> TListPresenter::MoveActions() const {
  return {widgets_.ListTop, widgets_.ListUp, widgets_.ListDown, widgets_.ListBottom};
}

// Depends on the current item, not on the selection. Since mniOverrideNewName is the same action
// in the menu and in the grid, disabling it here also switches off F2.
void TListPresenter::UpdateSelectionCommands() {
  const bool current = host_.ListHelper().CurrentItem() != nullptr;
  for (QAction* action : MoveActions()) action->setEnabled(current);
  mniOverrideNewName->setEnabled(current);
}

void TListPresenter::RemoveByPattern(const std::string& pattern, bool isRegex) {
  if (host_.ShownList().GetCount() == 0) return;
  // Built once and shared by all items, after the check for an empty list, so that an empty list
  // costs no pattern setup.
  const TItemNameMatcher matcher(pattern, isRegex);
  host_.ShownList().DeleteIf([&](const TRenInfo& item) { return matcher.Matches(item); });
  host_.ListHelper().RefreshGrid();
  UpdateSelectionCommands();
}

void TListPresenter::MarkByPattern(bool unmark, bool notMatching, const std::string& pattern, bool isRegex) {
  host_.ShownList().MarkByMask(unmark, notMatching, pattern, isRegex);
  // The first argument is false here because only marks changed; the commands that reorder the
  // list pass true.
  preview_.RefreshRows(false, false, 0, -1);
}

void TListPresenter::SortByPattern(const std::string& pattern) {
  if (pattern.empty()) return;
  SortByTag(host_.ShownList(), pattern, false, Config().RunSettings());
  // The list no longer follows any column, so the remembered sort column has to go, or it would
  // describe an order that is not there.
  host_.ListHelper().ForgetSortColumn();
  preview_.RefreshRows(true, false, 0, -1);
}

void TListPresenter::OverrideNewName(const std::string& pattern) {
  // Checked again although the Click method has done so: this method can be called directly, and
  // the current item may have changed while the dialog was open.
  if (!host_.ListHelper().CurrentItem()) return;
  host_.ListHelper().OverrideNewName(pattern);
  preview_.SchedulePreview();
}

void TListPresenter::mniRemoveByPatternClick(const QString& caption) {
  if (host_.ShownList().GetCount() == 0) return;
  bool regex = false;
  // An empty optional means the dialog was cancelled, which differs from an empty pattern.
  // RemoveByPattern refreshes the grid itself, hence the early return; the lines below serve the
  // cancelled case.
  if (const auto pattern = TInsertTagWnd::AskPattern(&window_, caption, {}, &regex)) {
    RemoveByPattern(*pattern, regex);
    return;
  }
  host_.ListHelper().RefreshGrid();
  UpdateSelectionCommands();
}

void TListPresenter::MarkByPatternClick(bool unmark, bool notMatching, const QString& caption) {
  bool regex = false;
  if (const auto pattern = TInsertTagWnd::AskPattern(&window_, caption, {}, &regex))
    MarkByPattern(unmark, notMatching, *pattern, regex);
}

void TListPresenter::mniSortByPatternClick(const QString& caption) {
  if (const auto pattern = TInsertTagWnd::AskPattern(&window_, caption, {}, nullptr)) SortByPattern(*pattern);
}

void TListPresenter::mniOverrideNewNameClick(const QString& caption) {
  const TRenInfo* item = host_.ListHelper().CurrentItem();
  if (!item) return;
  // The dialog starts with the item's present new name. The item pointer is not used once the
  // dialog has closed; OverrideNewName looks up the current item afresh.
  if (const auto pattern = TInsertTagWnd::AskPattern(&window_, caption, QString::fromStdString(item->NewName), nullptr))
    OverrideNewName(*pattern);
}

void TListPresenter::RandomizeSorting() {
  host_.ListHelper().Grid().clearSelection();
  host_.ListHelper().ForgetSortColumn();
  // Filled with 0 to n-1 and then shuffled, so it stays a permutation in which every item occurs
  // exactly once. An empty list gives an empty order.
  std::vector<std::size_t> order(static_cast<std::size_t>(host_.ShownList().GetCount()));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device()()));
  host_.ShownList().Rearrange(order);
  preview_.RefreshRows(true, false, 0, -1);
}

void TListPresenter::ListSaveClick() {
  const QString file = GuiServices().ChooseSaveFile(&window_, Tr(rsSaveListTitle), {},
                                                    "Text List (*.txt)|*.txt|All (*.*)|*.*", "txt", false);
  if (file.isEmpty()) return;
  const std::string path = file.toStdString();
  // Asks before anything is built or written, so answering no leaves the existing file as it is.
  if (std::filesystem::exists(path) &&
      !GuiServices().AskYesNo(&window_, QString::fromStdString(fmt::sprintf(ResStr(rsConfirmOverwrite), path))))
    return;
  // One path per line in list order, each ended by a newline, including the last. An empty list
  // gives an empty file. The whole text is ready before the single write.
  std::string text;
  for (const TRenInfo* item : host_.ShownList().Items()) {
    text += item->Filename();
    text += '\n';
  }
  WriteFileAtomic(path, text);
}

void TListPresenter::mniMoreColumnsClick() {
  TCustomizeCols dialog(host_.CurrentColumns(), host_.IsFileMode(), &window_);
  // The grid is rebuilt only when the dialog is accepted, but the configuration is saved after a
  // cancel as well.
  if (GuiServices().ExecDialog(dialog) == QDialog::Accepted) host_.ListHelper().RebuildGridColumns();
  Config().Save();
}

// Toggles a column: one with the same kind and field is deleted from the current set, otherwise
// the given column is added. IndexOfKind reports a missing column with a negative index.
void TListPresenter::ColPopupClick(const TColumn& column) {
  TColumnList& columns = host_.CurrentColumns();
  const int index = columns.IndexOfKind(column.Kind(), column.Field());
  if (index >= 0)
    columns.Delete(static_cast<std::size_t>(index));
  else
    columns.Add(column);
  host_.ListHelper().RebuildGridColumns();
}

void TListPresenter::PopupColumnsPopup() {
  // Removes the entries of the previous opening, recognised by their property. actions() returns a
  // list of its own, so deleting while looping over it does not upset the iteration.
  for (QAction* action : PopupColumns->actions())
    if (action->property("columnEntry").toBool()) delete action;
  // The entries carry the columns of a default set that lives as long as they do.
  auto defaults = std::make_shared<TColumnList>(TColumnList::CreateDefault(!host_.IsFileMode()));
  // Each entry is inserted directly before "More...", so the entries keep the order of the default
  // set.
  QAction* before = mniMoreColumns;
  const TColumnList& shown = host_.CurrentColumns();
  for (const auto& column : *defaults) {
    auto* action = new QAction(QString::fromStdString(column->Caption()), PopupColumns);
    action->setProperty("columnEntry", true);
    action->setCheckable(true);
    action->setChecked(shown.IndexOfKind(column->Kind(), column->Field()) >= 0);
    const TColumn* entry = column.get();
    // The lambda holds the shared pointer next to the raw entry pointer. Deleting the action drops
    // the connection and with it this share of the default set.
    connect(action, &QAction::triggered, this, Guarded([this, defaults, entry] { ColPopupClick(*entry); }));
    PopupColumns->insertAction(before, action);
  }
  auto* separator = new QAction(PopupColumns);
  separator->setSeparator(true);
  // The separator carries the property too; without it every opening of the menu would leave one
  // more separator behind.
  separator->setProperty("columnEntry", true);
  PopupColumns->insertAction(before, separator);
}

void TListPresenter::PopupListPopup() {
  const bool current = host_.ListHelper().CurrentItem() != nullptr;
  for (QAction* action : currentItemActions_) action->setEnabled(current);
  // The column set can change between two openings, so the entries are made anew. clear() also
  // deletes the old actions, which the menu owns, and thereby their connections.
  mniSortByColumn->clear();
  for (std::size_t i = 0; i < host_.CurrentColumns().Count(); ++i) {
    QAction* action = mniSortByColumn->addAction(QString::fromStdString(host_.CurrentColumns()[i].Caption()));
    // Grid sections are one ahead of the column indices, so column 0 is section 1. The column is
    // looked up from the section on the click.
    const int section = static_cast<int>(i) + 1;
    connect(action, &QAction::triggered, this,
            Guarded([this, section] { host_.ListHelper().SortItemsByColumn(host_.ListHelper().ColumnAt(section)); }));
  }
}

}  // namespace qorv
