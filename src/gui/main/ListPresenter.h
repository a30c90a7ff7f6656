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
class TColumnList;
class TItemsListHelper;
class TPreviewPresenter;
class TResourceString;
class TUndoItem;

// What the list commands ask of the window around them.
class TListHost {
 public:
  virtual ~TListHost() = default;
  virtual void Caption(QObject* target, const TResourceString& text) = 0;
  virtual bool IsFileMode() const = 0;
  virtual TBatchList& ShownList() = 0;
  virtual TItemsListHelper& ListHelper() = 0;
  // The column set that the shown list uses.
  virtual TColumnList& CurrentColumns() const = 0;
  // Every item of the shown list analysed again, then a test run.
  virtual void ReadItemsAgain() = 0;
};

class TListPresenter : public QObject {
  Q_OBJECT
 public:
  // Builds the grid's and the header's menus and binds Window's list commands by name.
  TListPresenter(QMainWindow& window, TListHost& host, TPreviewPresenter& preview);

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

  QMainWindow& window_;
  TListHost& host_;
  TPreviewPresenter& preview_;
  QMenu* PopupList = nullptr;
  QMenu* PopupColumns = nullptr;
  QMenu* mniSortByColumn = nullptr;
  QAction* mniOverrideNewName = nullptr;
};

}  // namespace qorv
