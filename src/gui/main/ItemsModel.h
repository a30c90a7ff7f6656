#pragma once
// The file list's table model: it reads the shown TBatchList and TColumnList in place (pointers only, no copy of
// the items) and follows the list's change reports. Column 0 is the check box; column i + 1 shows column i.

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include "items/BatchList.h"

namespace qorv {

class TColumn;
class TColumnList;

class TItemsModel : public QAbstractTableModel, public TBatchListObserver {
  Q_OBJECT
 public:
  explicit TItemsModel(QObject* parent = nullptr);
  ~TItemsModel() override;

  // Both may be null; the model observes Items until another list is set.
  void SetItems(TBatchList* items);
  void SetColumns(TColumnList* columns);
  TBatchList* Items() const { return items_; }
  TColumnList* Columns() const { return columns_; }

  // Null outside the list.
  TRenInfo* ItemAt(int row) const;
  // Null for the check-box column and outside the list.
  TColumn* ColumnAt(int section) const;

  // One reset: every row and column is read again.
  void Reset();
  // One dataChanged over the rows First..Last, every column.
  void RowsChanged(int first, int last);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  // A token only: a drag moves rows within the one view, which reads its own selection.
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

  void ListChanging(const TBatchListChange& change) override;
  void ListChanged(const TBatchListChange& change) override;

  static const char* const kRowsMimeType;

 signals:
  // A check box changed through the view.
  void checkboxChanged(int row);

 private:
  QIcon IconFor(const TRenInfo& item) const;

  TBatchList* items_ = nullptr;
  TColumnList* columns_ = nullptr;
  // Follows the list through its change reports, so that the view never sees rows that are not announced.
  int rows_ = 0;
  mutable QHash<QString, QIcon> icons_;  // by lower-case extension; "/" for folders
};

}  // namespace qorv
