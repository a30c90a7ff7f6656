/*
 * Builds tree views set up as flat lists and fits their columns to their texts once, at the first
 * show. Both factories go through SetUpReportView, which sets the starting widths and hangs a
 * one-shot event filter on the view; the filter measures the texts later, when the caller has had
 * time to fill in rows. The views come back without a parent, so the caller takes them over.
 */
#include "gui/widgets/ReportView.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>
#include <vector>

namespace qorv {

namespace {

class TFitOnFirstShow : public QObject {
 public:
  TFitOnFirstShow(QTreeView& view, std::vector<int> widths) : QObject(&view), view_(view), widths_(std::move(widths)) {
    view.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &view_ && event->type() == QEvent::Show) {
      // Removed before fitting, so that a later show leaves the widths alone.
      view_.removeEventFilter(this);
      Fit();
    }
    return false;
  }

 private:
  void Fit() {
    // The last column keeps at least a third of the view.
    const int bound = view_.viewport()->width() * 2 / 3;
    for (int column = 0; column + 1 < view_.header()->count() && column < static_cast<int>(widths_.size()); ++column) {
      // A width set since the list was made (one restored from the settings) is kept as it is.
      const int given = widths_[static_cast<std::size_t>(column)];
      if (given <= 0 || view_.columnWidth(column) != given) continue;
      const int content = FittedColumnWidth(view_, *view_.header(), column);
      // With a viewport of 600 the bound is 400: a column given 100 whose texts need 500 becomes
      // 400, and one given 450 stays at 450.
      view_.setColumnWidth(column, std::max(given, std::min(content, bound)));
    }
  }

  QTreeView& view_;
  std::vector<int> widths_;
};

void SetUpReportView(QTreeView& view, const char* name, std::initializer_list<int> widths) {
  view.setObjectName(name);
  view.setRootIsDecorated(false);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Paths and names differ at their ends more often than at their starts.
  view.setTextElideMode(Qt::ElideMiddle);
  int column = 0;
  for (int width : widths) {
    if (width > 0) view.setColumnWidth(column, width);
    ++column;
  }
  view.header()->setStretchLastSection(true);
  view.header()->setResizeContentsPrecision(kFitColumnRows);
  // The view is the filter's parent and deletes it. The filter keeps a copy of the widths, as the
  // initializer list's array does not outlive the call.
  new TFitOnFirstShow(view, widths);
}

}  // namespace

int FittedColumnWidth(const QAbstractItemView& view, const QHeaderView& header, int column) {
  return std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
}

QTreeWidget* NewReportView(const char* name, std::initializer_list<int> widths) {
  auto* view = new QTreeWidget;
  view->setColumnCount(static_cast<int>(widths.size()));
  SetUpReportView(*view, name, widths);
  return view;
}

QTreeView* NewReportView(const char* name, QAbstractItemModel& model, std::initializer_list<int> widths) {
  auto* view = new QTreeView;
  // The model comes first, since without it the header has no sections to give a width.
  view->setModel(&model);
  SetUpReportView(*view, name, widths);
  return view;
}

}  // namespace qorv
