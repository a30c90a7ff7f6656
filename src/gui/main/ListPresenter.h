#pragma once
// The commands that act on the main window's shown list: the list menu's moves, save and clear, the grid's menu
// (remove, mark, sort, override, refresh), the column header menu and the grid's own keys.

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace qorv {

class TBatchList;
class TColumn;
class TMainHost;
class TPreviewPresenter;
class TUndoItem;

// The window's list commands that the presenter carries out.
struct TListWidgets {
  // The moves, enabled while the grid has a current item.
  QAction* ListTop = nullptr;
  QAction* ListUp = nullptr;
  QAction* ListDown = nullptr;
  QAction* ListBottom = nullptr;
  QAction* SaveList = nullptr;
  QAction* ClearList = nullptr;
  QAction* Columns = nullptr;
};

class TListPresenter : public QObject {
  Q_OBJECT
 public:
  // Builds the grid's and the header's menus and carries out the window's list commands.
  TListPresenter(QMainWindow& window, TMainHost& host, TPreviewPresenter& preview, const TListWidgets& widgets);

  // The grid menu's commands that have keys of their own.
  QAction& RefreshAction() const { return *Refresh1; }
  QAction& SelectAllAction() const { return *mniSelectAll; }

  void ClearList();
  // The items of List that the undo window moved back stand at their restored paths, in their places and with
  // their checks, read anew; one whose restored path the list holds already, or where nothing is, leaves it.
  // Returns whether the list changed.
  static bool FollowRevert(TBatchList& list, const std::vector<TUndoItem>& reverted);
  void UpdateSelectionCommands();
  void RemoveByPattern(const std::string& pattern, bool isRegex);
  void MarkByPattern(bool unmark, bool notMatching, const std::string& pattern, bool isRegex);
  void SortByPattern(const std::string& pattern);
  void OverrideNewName(const std::string& pattern);
  // The list commands that ask for a pattern first (the tag window, titled Caption).
  void mniRemoveByPatternClick(const QString& caption);
  void MarkByPatternClick(bool unmark, bool notMatching, const QString& caption);
  void mniSortByPatternClick(const QString& caption);
  void mniOverrideNewNameClick(const QString& caption);
  void RandomizeSorting();
  void ListSaveClick();
  void mniMoreColumnsClick();
  void PopupColumnsPopup();
  void PopupListPopup();
  void ColPopupClick(const TColumn& column);

 private:
  void BuildPopups();
  void ConnectCommands();
  // The list moves of the window and of the grid's menu.
  std::vector<QAction*> MoveActions() const;

  QMainWindow& window_;
  TMainHost& host_;
  TPreviewPresenter& preview_;
  TListWidgets widgets_;
  QMenu* PopupList = nullptr;
  QMenu* PopupColumns = nullptr;
  QMenu* mniSortByColumn = nullptr;
  QAction* mniOverrideNewName = nullptr;
  QAction* mniMoreColumns = nullptr;
  QAction* Refresh1 = nullptr;
  QAction* mniSelectAll = nullptr;
  // The grid menu's entries that act on the current item, enabled while there is one.
  std::vector<QAction*> currentItemActions_;
};

}  // namespace qorv
