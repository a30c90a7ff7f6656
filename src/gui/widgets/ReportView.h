#pragma once
// A list in report style, as the batch dialogs show their rows: flat, whole rows selected, long texts cut in the
// middle, the columns that have a width fitted to their texts when the list is first shown (never narrower than
// that width; a width set meanwhile stays), the last column taking the rest.

#include <QTreeWidget>
#include <initializer_list>

class QAbstractItemModel;
class QHeaderView;

namespace qorv {

// Rows measured to fit a column to its texts: those on view and a few around them, never all of a long list.
inline constexpr int kFitColumnRows = 128;

// The width that shows Column's title and its texts in the rows measured (the header's resize precision, which
// the views set to kFitColumnRows); callers bound it.
int FittedColumnWidth(const QAbstractItemView& view, const QHeaderView& header, int column);

QTreeWidget* NewReportView(const char* name, std::initializer_list<int> widths);
// The same over Model, for lists too long for an object per row.
QTreeView* NewReportView(const char* name, QAbstractItemModel& model, std::initializer_list<int> widths);

}  // namespace qorv
