#include "gui/widgets/ReportView.h"

#include <QHeaderView>

namespace qorv {

QTreeWidget* NewReportView(const char* name, std::initializer_list<int> widths) {
  auto* view = new QTreeWidget;
  view->setObjectName(name);
  view->setRootIsDecorated(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setColumnCount(static_cast<int>(widths.size()));
  int column = 0;
  for (int width : widths) {
    if (width > 0) view->setColumnWidth(column, width);
    ++column;
  }
  view->header()->setStretchLastSection(true);
  return view;
}

}  // namespace qorv
