/*
 * Presents a batch list and its columns to a Qt view as a flat table, without copying either.
 * Reads come in through data and headerData, which resolve the row and section with ItemAt and
 * ColumnAt and give an empty value where nothing applies. Changes of the list arrive in two steps,
 * ListChanging and then ListChanged, and are turned into Qt's begin and end calls. Between them
 * rows_ holds the row count that the view has been told, so it may change only inside such a pair.
 * The one edit the view can make is the check box, through setData.
 */
#include "gui/main/ItemsModel.h"

#include <QMimeData>
#include <QMimeDatabase>

#include "items/Column.h"
#include "gui/main/ItemsListHelper.h"

namespace qorv {

const char* const TItemsModel::kRowsMimeType = "application/x-qorvane-rows";

TItemsModel::TItemsModel(QObject* parent) : QAbstractTableModel(parent) {}

TItemsModel::~TItemsModel() {
  // The list holds a pointer to this model, so it is detached here; a list that is still set must
  // therefore be alive at this point.
  if (items_) items_->SetObserver(nullptr);
}

void TItemsModel::SetItems(TBatchList* items) {
  beginResetModel();
  if (items_) items_->SetObserver(nullptr);
  items_ = items;
  if (items_) items_->SetObserver(this);
  // Counted before endResetModel, because the view asks for rowCount as soon as the reset ends.
  rows_ = items_ ? items_->GetCount() : 0;
  endResetModel();
}

void TItemsModel::SetColumns(TColumnList* columns) {
  beginResetModel();
  columns_ = columns;
  endResetModel();
}

TRenInfo* TItemsModel::ItemAt(int row) const {
  return items_ && row >= 0 && row < rows_ ? &items_->GetItem(row) : nullptr;
}

TColumn* TItemsModel::ColumnAt(int section) const {
  // With 4 columns, sections 1 to 4 give columns 0 to 3; section 0 is the check box and yields
  // null.
  if (!columns_ || section < 1 || section > static_cast<int>(columns_->Count())) return nullptr;
  return &(*columns_)[static_cast<std::size_t>(section - 1)];
}

void TItemsModel::Reset() {
  beginResetModel();
  rows_ = items_ ? items_->GetCount() : 0;
  endResetModel();
}

void TItemsModel::RowsChanged(int first, int last) {
  // Without rows the upper bound below would be -1, under the lower bound 0, which std::clamp does
  // not allow.
  if (rows_ == 0) return;
  first = std::clamp(first, 0, rows_ - 1);
  // Clamped against first, so the range is never reversed: with 10 rows, 8 to 20 becomes 8 to 9,
  // and 15 to 20 becomes row 9 alone.
  last = std::clamp(last, first, rows_ - 1);
  emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int TItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TItemsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 1 + (columns_ ? static_cast<int>(columns_->Count()) : 0);
}

QIcon TItemsModel::IconFor(const TRenInfo& item) const {
  // A slash cannot occur in a file's extension, so the folder key does not collide with one.
  const QString key = item.isFile() ? QString::fromStdString(item.LowerCaseExt()) : QStringLiteral("/");
  auto found = icons_.constFind(key);
  if (found != icons_.constEnd()) return *found;
  QIcon icon;
  if (!item.isFile()) {
    icon = QIcon::fromTheme("folder");
  } else {
    // MatchExtension goes by the name alone, so a made-up name is enough and no file is opened.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile("x" + key, QMimeDatabase::MatchExtension);
    icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
  }
  // A null icon is stored too, so a type without a theme icon is looked up only once.
  return *icons_.insert(key, icon);
}

QVariant TItemsModel::data(const QModelIndex& index, int role) const {
  const TRenInfo* item = ItemAt(index.row());
  if (!item) return {};
  if (index.column() == 0) {
    if (role == Qt::CheckStateRole) return item->FMarked ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  const TColumn* column = ColumnAt(index.column());
  if (!column) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
      const std::string text = column->GetValue(*item);
      if (text.empty()) return {};
      return QString::fromStdString(text);
    }
    case Qt::ForegroundRole: {
      const QColor color = TItemsListHelper::GetCellTextColor(*item, column->Kind());
      if (!color.isValid()) return {};
      return color;
    }
    case Qt::DecorationRole: {
      if (column->Kind() != TColumnKind::Name) return {};
      const QIcon icon = IconFor(*item);
      if (icon.isNull()) return {};
      return icon;
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter |
                                 (column->Align() == TColumnAlign::Right ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
  }
}

bool TItemsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TRenInfo* item = ItemAt(index.row());
  // After a move drag the table view writes empty values into the dragged cells; the rows have moved already and
  // keep their checks.
  if (!item || index.column() != 0 || role != Qt::CheckStateRole || !value.isValid()) return false;
  const bool marked = value.toInt() == Qt::Checked;
  // An unchanged value counts as accepted, but causes no repaint and no checkboxChanged.
  if (item->FMarked == marked) return true;
  item->FMarked = marked;
  RowsChanged(index.row(), index.row());
  emit checkboxChanged(index.row());
  return true;
}

Qt::ItemFlags TItemsModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the space outside the items; the items themselves lack the drop
  // flag, so a drop is not offered onto a cell.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == 0) result |= Qt::ItemIsUserCheckable;
  return result;
}

QVariant TItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  const TColumn* column = ColumnAt(section);
  if (!column) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(column->Caption());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter |
                               (column->Align() == TColumnAlign::Right ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

QStringList TItemsModel::mimeTypes() const { return {kRowsMimeType}; }

QMimeData* TItemsModel::mimeData(const QModelIndexList&) const {
  auto* mime = new QMimeData;
  // The payload is empty; the presence of the format is what marks the drag as one of rows.
  mime->setData(kRowsMimeType, {});
  return mime;
}

void TItemsModel::ListChanging(const TBatchListChange& change) {
  using K = TBatchListChange::TKind;
  switch (change.Kind) {
    case K::Insert:
      break;
    case K::Remove:
      // Qt takes an inclusive last row: First 3 and Count 2 announce rows 3 to 4.
      beginRemoveRows({}, change.First, change.First + change.Count - 1);
      break;
    case K::Move:
      // Qt wants the row before which the moved one lands, numbered as before the move. Moving row
      // 2 to 5 passes 6, while moving row 5 to 2 passes 2.
      beginMoveRows({}, change.First, change.First, {}, change.To > change.First ? change.To + 1 : change.To);
      break;
    case K::Rearrange:
    case K::Clear:
    case K::RemoveMany:
      // These changes need not touch one contiguous block, so they are reported as a reset, which
      // costs the view its selection.
      beginResetModel();
      break;
  }
}

void TItemsModel::ListChanged(const TBatchListChange& change) {
  using K = TBatchListChange::TKind;
  switch (change.Kind) {
    case K::Insert:
      // Announced once the items are in place; the view learns of them only now.
      beginInsertRows({}, change.First, change.First + change.Count - 1);
      rows_ += change.Count;
      endInsertRows();
      break;
    case K::Remove:
      // Lowered between beginRemoveRows, called in ListChanging, and endRemoveRows, so that the
      // view finds the new count when it is notified.
      rows_ -= change.Count;
      endRemoveRows();
      break;
    case K::Move:
      endMoveRows();
      break;
    case K::Rearrange:
    case K::Clear:
    case K::RemoveMany:
      // Read afresh from the list, since no count is taken from the report for these kinds.
      rows_ = items_ ? items_->GetCount() : 0;
      endResetModel();
      break;
  }
}

}  // namespace qorv
