#pragma once
// The file-list presenter: binds the grid lstItems to a column list and an item list through TItemsModel, colours
// cells by status, and carries the list operations that act on the grid's selection (move, remove, mark, override
// the new name, sort by a header click, fit the columns).

#include <QColor>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <utility>
#include <vector>

#include "items/Column.h"

class QMenu;
class QTimer;

namespace qorv {

class TBatchList;
class TItemsListHelper;
class TItemsModel;
class TRenInfo;

// lstItems: whole rows, several ranges, fixed 21-pixel rows; its keys, drops and context menus go to the helper.
class TItemsGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TItemsGrid(QWidget* parent = nullptr);
  void SetHelper(TItemsListHelper* helper) { helper_ = helper; }

 signals:
  // Enter, Delete and the selection commands that the window carries out.
  void openRequested();
  void removeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointer<TItemsListHelper> helper_;  // a child of the grid: gone before the grid's own destructor ends
};

class TItemsListHelper : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 21;
  static constexpr int kCheckColumnWidth = 22;
  static constexpr int kMinColumnWidth = 50;

  explicit TItemsListHelper(TItemsGrid& grid);

  TItemsGrid& Grid() const { return grid_; }
  TItemsModel& Model() const { return *model_; }
  TColumnList* Columns() const { return columns_; }
  TBatchList* Items() const { return items_; }

  // Stores the columns and rebuilds the grid's columns.
  void SetColumns(TColumnList* columns);
  // Stores the list and refreshes.
  void SetItems(TBatchList* items);
  // One reset of the grid, then the change callback (SetOnChanged).
  void RefreshGrid();
  // One repaint of the rows First..Last (clamped), no reset.
  void RefreshRows(int first, int last);
  // Column widths and alignments from the column list.
  void RebuildGridColumns();

  TColumn* ColumnAt(int section) const;
  TRenInfo* ItemAt(int row) const;
  TRenInfo* CurrentItem() const;
  // The selected rows as ascending, disjoint ranges (first, last), from the selection's ranges.
  std::vector<std::pair<int, int>> SelectedRanges() const;
  // -1 when no row is selected.
  int FirstSelectedRow() const;
  int LastSelectedRow() const;
  void SelectAll();
  void SelectRows(int first, int last, bool clear = true);

  void OpenCurrentItem();
  // A second click on the last sorted column sorts it descending. Nothing for an unsortable column.
  void SortItemsByColumn(TColumn* column);
  // Forgets the last sorted column (the next click sorts ascending).
  void ForgetSortColumn();
  // Repaints the columns that a test run changes.
  void InvalidateResultColumns();
  // Shares the grid's width out evenly over the columns.
  void FitColumnsToWidth();
  // The name columns whose width the user has not set take the width of their texts in the rows on view (within
  // bounds, so that the other columns keep room); the last column takes what is left.
  void FitNameColumns();

  void ClearItems();
  void RemoveSelected();
  // The checked items; with Before >= 0 only those that the last run placed before that position.
  void RemoveMarked(int before = -1);
  void RemoveUnmarked();
  void RemoveUnchanged();
  // Every item (only those of selected rows when SelectedOnly) gets its check box set to Value.
  void SetMarked(bool value, bool selectedOnly);
  void InverseMarks();
  // Pattern evaluated per selected row, with the item's index as a run would give it, trimmed, as its override.
  void OverrideNewName(const std::string& pattern);
  // Flips the check box of Row and repaints that row only.
  void ToggleMarked(int row);

  void MoveSelectedUp(int distance);
  void MoveSelectedDown(int distance);
  void MoveSelectedToTop();
  void MoveSelectedToBottom();
  // A drop at Row: the selection moves up or down to it; inside the selected span or outside the rows nothing.
  void DropAt(int row);

  // The cell text colour of Item in a column of Kind; invalid for the widget's own.
  static QColor GetCellTextColor(const TRenInfo& item, TColumnKind kind);

  // After a check box changed by the user.
  void SetOnCheckboxChanged(std::function<void()> fn) { onCheckboxChanged_ = std::move(fn); }
  // After every change of the list's content or order.
  void SetOnChanged(std::function<void()> fn) { onChanged_ = std::move(fn); }
  // The menus of the rows and of the column header.
  void SetPopups(QMenu* items, QMenu* columns) {
    itemsPopup_ = items;
    columnsPopup_ = columns;
  }
  QMenu* ItemsPopup() const { return itemsPopup_; }

 private:
  void Changed();
  void RemoveWhere(const std::function<bool(const TRenInfo&)>& pred);
  void SectionResized(int section, int newSize);

  TItemsGrid& grid_;
  TItemsModel* model_;
  TColumnList* columns_ = nullptr;
  TBatchList* items_ = nullptr;
  const TColumn* lastSortColumn_ = nullptr;
  bool lastSortAscending_ = false;
  bool rebuilding_ = false;
  bool fitting_ = false;
  QTimer* fitTimer_ = nullptr;
  std::function<void()> onCheckboxChanged_;
  std::function<void()> onChanged_;
  QMenu* itemsPopup_ = nullptr;
  QMenu* columnsPopup_ = nullptr;
};

}  // namespace qorv
