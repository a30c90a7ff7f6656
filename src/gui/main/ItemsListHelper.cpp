/*
 * Keeps the items table of the main window in step with the batch list and its columns. The grid
 * turns keys, drags, drops and clicks into calls on the helper, which changes the list or the
 * marks and then announces it through the model or a callback. Rows are list positions, and
 * section 0 holds the check boxes, so column i of the list is section i + 1. Two flags,
 * rebuilding_ and fitting_, tell widths set by the code from widths dragged by the user. Lists and
 * columns are used through pointers that may be null.
 */
#include "gui/main/ItemsListHelper.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <unordered_set>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "engine/ItemSort.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Text.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/ItemsModel.h"
#include "gui/widgets/ReportView.h"

namespace qorv {

TItemsGrid::TItemsGrid(QWidget* parent) : QTableView(parent) {
  setObjectName("lstItems");
  setSelectionBehavior(SelectRows);
  setSelectionMode(ExtendedSelection);
  setEditTriggers(NoEditTriggers);
  setWordWrap(false);
  // The end of a name (its counter, its extension) tells names apart more often than its start.
  setTextElideMode(Qt::ElideMiddle);
  // Dragging starts and ends in this grid: the drag handlers below turn away other sources, and
  // the move itself is done on the list by DropAt, not by the view.
  setCornerButtonEnabled(false);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setDropIndicatorShown(false);
  setHorizontalScrollMode(ScrollPerPixel);
  verticalHeader()->hide();
  // Fixed heights keep the view from measuring rows: 100 000 rows cost what a page costs.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(TItemsListHelper::kRowHeight);
  verticalHeader()->setDefaultSectionSize(TItemsListHelper::kRowHeight);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  // This minimum holds for all sections, so it has to be as small as the check column. The larger
  // minimum of the other columns is kept by SectionResized.
  horizontalHeader()->setMinimumSectionSize(TItemsListHelper::kCheckColumnWidth);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  horizontalHeader()->setStretchLastSection(true);
  // Bounds the rows that are measured when a section is sized to its contents, so that the cost
  // does not grow with the list.
  horizontalHeader()->setResizeContentsPrecision(kFitColumnRows);
}

// The widest a name column may get is a share of the viewport, so a new size calls for a new fit.
// A resize can come before a helper is set.
void TItemsGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  if (helper_) helper_->FitNameColumns();
}

void TItemsGrid::keyPressEvent(QKeyEvent* event) {
  // Keypad keys carry their own modifier, and without it the keypad's Enter would be missed.
  // Combinations such as Ctrl+Space or Shift+Delete keep the table's own meaning.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    switch (event->key()) {
      case Qt::Key_Space:
        // Handled here alone: the delegate would toggle the check box a second time.
        if (helper_ && currentIndex().isValid()) helper_->ToggleMarked(currentIndex().row());
        event->accept();
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        emit openRequested();
        event->accept();
        return;
      case Qt::Key_Delete:
        emit removeRequested();
        event->accept();
        return;
      default:
        break;
    }
  }
  QTableView::keyPressEvent(event);
}

// An ignored drag is offered to the parent widget, so drags from elsewhere are left for the
// widgets around the grid to judge.
void TItemsGrid::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == this)
    event->acceptProposedAction();
  else
    event->ignore();
}

// Replaces the table's own handler, which would judge each position by the model's drop flags.
void TItemsGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() == this)
    event->acceptProposedAction();
  else
    event->ignore();
}

// The base class is not called, since it would try to hand the dropped data to the model. A drop
// below the last row has no target and moves nothing, yet it counts as handled.
void TItemsGrid::dropEvent(QDropEvent* event) {
  if (event->source() != this || !helper_) {
    event->ignore();
    return;
  }
  const QModelIndex target = indexAt(event->position().toPoint());
  if (target.isValid()) helper_->DropAt(target.row());
  event->acceptProposedAction();
}

// No menu opens over the check column or over the empty area below the rows.
void TItemsGrid::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex at = indexAt(event->pos());
  if (helper_ && helper_->ItemsPopup() && at.isValid() && at.column() > 0)
    helper_->ItemsPopup()->popup(event->globalPos());
}

// The grid owns the helper as its child, and the helper owns the model. The model has to be set
// before the connections below and before any selection is read, since the view creates its
// selection model in setModel.
TItemsListHelper::TItemsListHelper(TItemsGrid& grid) : QObject(&grid), grid_(grid), model_(new TItemsModel(this)) {
  grid_.SetHelper(this);
  grid_.setModel(model_);
  QHeaderView* header = grid_.horizontalHeader();
  // Section 0 has no column behind it, so a click on its header sorts nothing.
  connect(header, &QHeaderView::sectionClicked, this, Guarded([this](int section) {
            if (section > 0) SortItemsByColumn(ColumnAt(section));
          }));
  // The header sends this for widths set by code too; SectionResized sorts those out by the flags.
  connect(header, &QHeaderView::sectionResized, this,
          Guarded([this](int section, int, int newSize) { SectionResized(section, newSize); }));
  connect(header, &QHeaderView::customContextMenuRequested, this, Guarded([this](const QPoint& pos) {
            if (columnsPopup_) columnsPopup_->popup(grid_.horizontalHeader()->mapToGlobal(pos));
          }));
  connect(model_, &TItemsModel::checkboxChanged, this, Guarded([this](int) {
            if (onCheckboxChanged_) onCheckboxChanged_();
          }));
  // The view connected itself to this signal in setModel and slots run in the order of connection,
  // so the header already knows its new sections when the fit starts.
  connect(model_, &QAbstractItemModel::modelReset, this, Guarded([this] { FitNameColumns(); }));
  // Rows change in bursts (the end of a run, the rows in view after each key): the columns are fitted once the
  // burst is over, and only after changes that reach the rows on view, whose texts the fit measures.
  fitTimer_ = new QTimer(this);
  fitTimer_->setSingleShot(true);
  // A zero interval fires when control is back in the event loop. Each further start() only
  // restarts the timer, so a burst of changes ends in one fit.
  fitTimer_->setInterval(0);
  connect(fitTimer_, &QTimer::timeout, this, Guarded([this] { FitNameColumns(); }));
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            // With rows 40 to 69 on view, a change of rows 0 to 10 is passed over and one of rows
            // 65 to 90 starts the timer. There is no row at the top when the list is empty.
            const int first = grid_.rowAt(0);
            if (first < 0 || bottomRight.row() < first) return;
            // When the rows end above the bottom edge there is no row here and last is -1; then no
            // change can lie below the view.
            const int last = grid_.rowAt(grid_.viewport()->height() - 1);
            if (last >= 0 && topLeft.row() > last) return;
            fitTimer_->start();
          });
}

// Keeps the pointer, so the columns must outlive their use here. The remembered sort column points
// into the former list and must not be compared with new ones.
void TItemsListHelper::SetColumns(TColumnList* columns) {
  columns_ = columns;
  lastSortColumn_ = nullptr;
  RebuildGridColumns();
}

void TItemsListHelper::SetItems(TBatchList* items) {
  items_ = items;
  model_->SetItems(items);
  RefreshGrid();
}

// For changes of the whole list. A model reset drops the selection and the current row, so changes
// to a few rows go through RefreshRows instead.
void TItemsListHelper::RefreshGrid() {
  model_->Reset();
  Changed();
}

void TItemsListHelper::RefreshRows(int first, int last) { model_->RowsChanged(first, last); }

void TItemsListHelper::Changed() {
  if (onChanged_) onChanged_();
}

void TItemsListHelper::RebuildGridColumns() {
  // While this is set, the widths applied below are not written back as the user's, and the
  // reset's own call of FitNameColumns returns at once instead of measuring half-built columns.
  rebuilding_ = true;
  // New columns reset the model; the selected rows and the current one stay.
  const auto selected = SelectedRanges();
  const int current = grid_.currentIndex().row();
  model_->SetColumns(columns_);
  for (const auto& [first, last] : selected) SelectRows(first, last, false);
  // The current cell goes to the first real column, or to the check column when there is no other.
  // NoUpdate leaves the selection restored just above as it is.
  if (current >= 0)
    grid_.selectionModel()->setCurrentIndex(model_->index(current, std::min(1, model_->columnCount() - 1)),
                                            QItemSelectionModel::NoUpdate);
  QHeaderView* header = grid_.horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::Fixed);
  header->resizeSection(0, kCheckColumnWidth);
  const int count = columns_ ? static_cast<int>(columns_->Count()) : 0;
  for (int i = 0; i < count; ++i) {
    header->setSectionResizeMode(i + 1, QHeaderView::Interactive);
    header->resizeSection(i + 1, (*columns_)[static_cast<std::size_t>(i)].Width());
  }
  header->setSortIndicatorShown(false);
  rebuilding_ = false;
  // Has to follow the clearing of the flag, or it would return without fitting.
  FitNameColumns();
}

void TItemsListHelper::SectionResized(int section, int newSize) {
  // The last column fills what is left of the grid; that is no width the user chose.
  if (rebuilding_ || fitting_ || section < 1 || section == model_->columnCount() - 1) return;
  TColumn* column = ColumnAt(section);
  if (!column) return;
  // The resize sends the signal again, and that nested call, now with the minimum, stores the
  // width; so this call stops here.
  if (newSize < kMinColumnWidth) {
    grid_.horizontalHeader()->resizeSection(section, kMinColumnWidth);
    return;
  }
  column->SetWidth(newSize);
}

TColumn* TItemsListHelper::ColumnAt(int section) const { return model_->ColumnAt(section); }

TRenInfo* TItemsListHelper::ItemAt(int row) const { return model_->ItemAt(row); }

TRenInfo* TItemsListHelper::CurrentItem() const {
  const QModelIndex current = grid_.currentIndex();
  return current.isValid() ? ItemAt(current.row()) : nullptr;
}

// Gives the selected rows as ascending ranges with at least one unselected row between them. The
// view may hold them unordered and in pieces: 5..7, 1..2 and 3..4 come back as the single range
// 1..7. Callers rely on this when they take the front and back as the outermost rows, or the first
// range as the whole run at the top.
std::vector<std::pair<int, int>> TItemsListHelper::SelectedRanges() const {
  std::vector<std::pair<int, int>> ranges;
  if (!grid_.selectionModel()) return ranges;
  for (const QItemSelectionRange& range : grid_.selectionModel()->selection())
    if (range.isValid()) ranges.emplace_back(range.top(), range.bottom());
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& range : ranges) {
    // The + 1 joins ranges that merely touch, such as 1..2 and 3..4. Overlapping ones are joined
    // as well, keeping the larger end.
    if (!merged.empty() && range.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, range.second);
    else
      merged.push_back(range);
  }
  return merged;
}

int TItemsListHelper::FirstSelectedRow() const {
  const auto ranges = SelectedRanges();
  return ranges.empty() ? -1 : ranges.front().first;
}

int TItemsListHelper::LastSelectedRow() const {
  const auto ranges = SelectedRanges();
  return ranges.empty() ? -1 : ranges.back().second;
}

void TItemsListHelper::SelectAll() { grid_.selectAll(); }

// Replaces the selection with these rows, or adds them to it when clear is false. Apart from an
// empty model and a reversed range nothing is checked, so the rows must exist.
void TItemsListHelper::SelectRows(int first, int last, bool clear) {
  if (model_->rowCount() == 0 || first > last) return;
  const QItemSelection selection(model_->index(first, 0), model_->index(last, model_->columnCount() - 1));
  grid_.selectionModel()->select(selection, (clear ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                                                QItemSelectionModel::Rows);
}

void TItemsListHelper::OpenCurrentItem() {
  if (const TRenInfo* item = CurrentItem()) OpenOrReport(QString::fromStdString(item->Filename()));
}

void TItemsListHelper::SortItemsByColumn(TColumn* column) {
  if (!column || !items_) return;
  // The first click on a column sorts ascending, the second descending, the third ascending again.
  // Another column starts over with ascending.
  const bool descending = column == lastSortColumn_ && lastSortAscending_;
  // When the sort reports false, the remembered column and the indicator stay as they were.
  if (!SortByColumn(*items_, *column, descending)) return;
  lastSortColumn_ = column;
  lastSortAscending_ = !descending;
  const int section = 1 + columns_->IndexOfKind(column->Kind(), column->Field());
  grid_.horizontalHeader()->setSortIndicatorShown(true);
  grid_.horizontalHeader()->setSortIndicator(section, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  Changed();
}

// After this, a click on any header sorts ascending, also on the column that was sorted last.
void TItemsListHelper::ForgetSortColumn() {
  lastSortColumn_ = nullptr;
  grid_.horizontalHeader()->setSortIndicatorShown(false);
}

void TItemsListHelper::InvalidateResultColumns() { model_->RowsChanged(0, model_->rowCount() - 1); }

void TItemsListHelper::FitColumnsToWidth() {
  if (!columns_ || columns_->Count() == 0) return;
  const int width = grid_.viewport()->width() - grid_.horizontalHeader()->sectionSize(0);
  // 500 pixels over three columns give 167 for each. That is one pixel too many in total, which
  // the stretched last section absorbs.
  const int each = static_cast<int>(std::lround(static_cast<double>(width) / static_cast<double>(columns_->Count())));
  // The widths are stored in the columns first, because RebuildGridColumns reads them from there.
  for (const auto& column : *columns_) column->SetWidth(each);
  RebuildGridColumns();
}

// Widens the name and new name columns to their texts without touching the stored widths. The last
// section is left out, as it stretches to fill the grid.
void TItemsListHelper::FitNameColumns() {
  if (!columns_ || rebuilding_) return;
  QHeaderView* header = grid_.horizontalHeader();
  // Two fifths of the viewport: at 1000 pixels a name that needs 620 gets 400. In a narrow grid
  // the default width takes over, which also keeps the upper bound of the clamp from falling below
  // the lower one.
  const int bound = std::max(TColumn::kDefaultWidth, grid_.viewport()->width() * 2 / 5);
  // Without this flag SectionResized would store the fitted width, and the column would then pass
  // for one sized by the user and never be fitted again.
  fitting_ = true;
  for (int section = 1; section < model_->columnCount() - 1; ++section) {
    const TColumn* column = ColumnAt(section);
    if (!column || (column->Kind() != TColumnKind::Name && column->Kind() != TColumnKind::NewName)) continue;
    // A column keeps the width it was made with until the user sizes it; from then on the width is theirs.
    if (column->Width() != TColumn::kDefaultWidth) continue;
    header->resizeSection(section,
                          std::clamp(FittedColumnWidth(grid_, *header, section), TColumn::kDefaultWidth, bound));
  }
  fitting_ = false;
}

void TItemsListHelper::ClearItems() {
  if (items_) items_->Clear();
  RefreshGrid();
}

// The route of the removals by condition. Nothing is reported for a list that was empty already,
// but Changed is called even when no item matched.
void TItemsListHelper::RemoveWhere(const std::function<bool(const TRenInfo&)>& pred) {
  if (!items_ || items_->GetCount() == 0) return;
  items_->DeleteIf(pred);
  Changed();
}

void TItemsListHelper::RemoveSelected() {
  // The items are noted by address before anything is deleted, since their rows shift as others
  // go.
  std::unordered_set<const TRenInfo*> selected;
  for (const auto& [first, last] : SelectedRanges())
    for (int row = first; row <= last; ++row) selected.insert(ItemAt(row));
  if (selected.empty()) return;
  RemoveWhere([&](const TRenInfo& item) { return selected.count(&item) != 0; });
}

// A negative limit removes all marked items. With a limit of 3, those with an FIndex of 3 or more
// stay even when marked.
void TItemsListHelper::RemoveMarked(int before) {
  RemoveWhere([before](const TRenInfo& item) { return item.FMarked && (before < 0 || item.FIndex < before); });
}

void TItemsListHelper::RemoveUnmarked() {
  RemoveWhere([](const TRenInfo& item) { return !item.FMarked; });
}

void TItemsListHelper::RemoveUnchanged() {
  RemoveWhere([](const TRenInfo& item) { return !item.IsChanged(); });
}

// Writes the marks straight into the items and reports once at the end through Changed, not once
// per item through the check box callback.
void TItemsListHelper::SetMarked(bool value, bool selectedOnly) {
  if (!items_ || items_->GetCount() == 0) return;
  if (selectedOnly) {
    const auto ranges = SelectedRanges();
    if (ranges.empty()) return;
    for (const auto& [first, last] : ranges)
      for (int row = first; row <= last; ++row) items_->GetItem(row).FMarked = value;
    // One refresh spans from the first to the last selected row: for 2..3 and 8..9 it covers 2..9,
    // including the untouched rows between.
    RefreshRows(ranges.front().first, ranges.back().second);
  } else {
    for (TRenInfo* item : items_->Items()) item->FMarked = value;
    RefreshRows(0, items_->GetCount() - 1);
  }
  Changed();
}

void TItemsListHelper::InverseMarks() {
  if (!items_ || items_->GetCount() == 0) return;
  for (TRenInfo* item : items_->Items()) item->FMarked = !item->FMarked;
  RefreshRows(0, items_->GetCount() - 1);
  Changed();
}

void TItemsListHelper::OverrideNewName(const std::string& pattern) {
  const auto ranges = SelectedRanges();
  if (ranges.empty()) return;
  // The parser belongs to this context, so the context has to live until the last item is done.
  TBatchRunContext context(Config().RunSettings());
  TTagParser& parser = context.TagParser();
  // The pattern is prepared once; only the parsing, which depends on the row and the item, is
  // repeated in the loop.
  const std::string prepared = parser.PrepareTags(pattern);
  for (const auto& [first, last] : ranges)
    for (int row = first; row <= last; ++row) {
      TRenInfo& item = items_->GetItem(row);
      item.NewNameOverride = std::string(TrimBlanks(parser.ParseTags(prepared, row, item)));
    }
  RefreshRows(ranges.front().first, ranges.back().second);
}

// The single toggle behind the space key. It reports through the check box callback, as a click in
// the model does, and not through Changed.
void TItemsListHelper::ToggleMarked(int row) {
  TRenInfo* item = ItemAt(row);
  if (!item) return;
  item->FMarked = !item->FMarked;
  RefreshRows(row, row);
  if (onCheckboxChanged_) onCheckboxChanged_();
}

namespace {

// Rows First..Last of Ranges, as flags by row.
std::vector<bool> SelectedFlags(const std::vector<std::pair<int, int>>& ranges, int count) {
  // Flags answer "is this row selected" without a search through the ranges, which keeps the moves
  // linear in the number of rows. Rows at or beyond count are passed over.
  std::vector<bool> flags(static_cast<std::size_t>(count));
  for (const auto& [first, last] : ranges)
    for (int row = first; row <= last && row < count; ++row) flags[static_cast<std::size_t>(row)] = true;
  return flags;
}

}  // namespace

// The selected rows below the run that already stands at the top gather, in their order, from row Start on:
// Start is the first of them less Distance, but never inside that run.
void TItemsListHelper::MoveSelectedUp(int distance) {
  if (!items_) return;
  const int count = items_->GetCount();
  const auto ranges = SelectedRanges();
  if (ranges.empty() || count == 0) return;
  // The number of selected rows standing at the top. For eight rows with 0, 1, 4 and 6 selected
  // and a distance of 1, run is 2, the moving rows are 4 and 6, start is 3, and the order becomes
  // 0, 1, 2, 4, 6, 3, 5, 7.
  const int run = ranges.front().first == 0 ? ranges.front().second + 1 : 0;
  const std::vector<bool> selected = SelectedFlags(ranges, count);
  std::vector<std::size_t> moving;
  for (int row = run; row < count; ++row)
    if (selected[static_cast<std::size_t>(row)]) moving.push_back(static_cast<std::size_t>(row));
  if (moving.empty()) return;
  const int first = static_cast<int>(moving.front());
  const int start = std::max(first - distance, run);
  // Each place in order holds the old row of the item that comes to stand there. Every row has to
  // appear exactly once.
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < start; ++row) order.push_back(static_cast<std::size_t>(row));
  order.insert(order.end(), moving.begin(), moving.end());
  for (int row = start; row < count; ++row)
    if (!selected[static_cast<std::size_t>(row)]) order.push_back(static_cast<std::size_t>(row));
  const int n = static_cast<int>(moving.size());
  // When the rows are already in place the list is left alone and no change is reported; the
  // selection and the current row are still set below.
  if (!std::is_sorted(order.begin(), order.end())) {
    items_->Rearrange(order);
    Changed();
  }
  // The selection belongs to rows, not to items, so it is set anew where the items now stand. The
  // second call clears the old selection only if the first one has not done so.
  if (run > 0) SelectRows(0, run - 1);
  SelectRows(start, start + n - 1, run == 0);
  grid_.selectionModel()->setCurrentIndex(model_->index(start, 1), QItemSelectionModel::NoUpdate);
}

// The mirror of MoveSelectedUp: the run at the bottom stays, the others gather up to row End.
void TItemsListHelper::MoveSelectedDown(int distance) {
  if (!items_) return;
  const int count = items_->GetCount();
  const auto ranges = SelectedRanges();
  if (ranges.empty() || count == 0) return;
  // The first row of the selected run at the bottom, or count when the last row is not selected.
  // For eight rows with 1, 3 and 7 selected and a distance of 1, runStart is 7, end is 4, and the
  // order becomes 0, 2, 4, 1, 3, 5, 6, 7.
  const int runStart = ranges.back().second == count - 1 ? ranges.back().first : count;
  const std::vector<bool> selected = SelectedFlags(ranges, count);
  std::vector<std::size_t> moving;
  for (int row = 0; row < runStart; ++row)
    if (selected[static_cast<std::size_t>(row)]) moving.push_back(static_cast<std::size_t>(row));
  if (moving.empty()) return;
  const int last = static_cast<int>(moving.back());
  // The last moving row goes down by the distance, but no further than the row just above the run.
  const int end = std::min(last + distance, runStart - 1);
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row <= end; ++row)
    if (!selected[static_cast<std::size_t>(row)]) order.push_back(static_cast<std::size_t>(row));
  order.insert(order.end(), moving.begin(), moving.end());
  for (int row = end + 1; row < count; ++row) order.push_back(static_cast<std::size_t>(row));
  const int n = static_cast<int>(moving.size());
  if (!std::is_sorted(order.begin(), order.end())) {
    items_->Rearrange(order);
    Changed();
  }
  // The n gathered items end at row end, so in the example they take rows 3 and 4, and the run is
  // then added to the selection.
  SelectRows(end - n + 1, end);
  if (runStart < count) SelectRows(runStart, count - 1, false);
  grid_.selectionModel()->setCurrentIndex(model_->index(end, 1), QItemSelectionModel::NoUpdate);
}

// A distance of the whole list is more than any row can travel, so the limit inside MoveSelectedUp
// decides where the rows stop.
void TItemsListHelper::MoveSelectedToTop() { MoveSelectedUp(items_ ? items_->GetCount() : 0); }

void TItemsListHelper::MoveSelectedToBottom() { MoveSelectedDown(items_ ? items_->GetCount() : 0); }

void TItemsListHelper::DropAt(int row) {
  const int first = FirstSelectedRow();
  const int last = LastSelectedRow();
  if (first < 0 || row < 0) return;
  if (row < first)
    MoveSelectedUp(first - row);
  else if (row > last)
    MoveSelectedDown(row - last);
}

// The status comes before any comparison: a failure or a status other than plain OK colours the
// cell whatever its column. Only then do the three columns with new values show whether they
// differ from the present ones.
QColor TItemsListHelper::GetCellTextColor(const TRenInfo& item, TColumnKind kind) {
  const TAppColors& colors = AppColors();
  const int status = item.ErrorCode();
  if (status != kStatusOK && IsStatusOK(status))
    return IsStatusOKWithNote(status) ? colors.StatusColorSpecialOK : colors.StatusColorNote;
  if (IsStatusFailed(status)) return colors.StatusColorError;
  bool unchanged = false;
  if (kind == TColumnKind::NewName) {
    static thread_local std::string newPath;  // painting reuses its storage
    item.GetNewFullPath(newPath);
    // Full paths are compared, so a name that stays the same in another folder does not count as
    // unchanged.
    unchanged = newPath == item.Filename();
  } else if (kind == TColumnKind::NewPath) {
    const std::string_view path = item.Path();
    // The new path may lack the final separator: "/a/b" counts as equal to "/a/b/".
    unchanged = item.NewPath == path || (item.NewPath.size() + 1 == path.size() && path.starts_with(item.NewPath));
  } else if (kind == TColumnKind::NewModifiedDate) {
    unchanged = item.NewModifiedDate == item.ModifiedDate;
  }
  return unchanged ? colors.StatusColorUnchanged : colors.StatusColorDefault;
}

}  // namespace qorv
