/*
 * Arranges child items left to right and breaks to a new row when the next one no longer fits.
 * Arrange holds the one placement algorithm: heightForWidth runs it as a dry run and setGeometry
 * runs it to move the items, so the height promised to the parent matches the rows really made.
 * Items that report themselves empty, such as hidden widgets, take neither room nor spacing.
 */
#include "gui/widgets/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace qorv {

TFlowLayout::TFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and takeAt gives each one up before it is deleted; the null it
// returns for an empty list ends the loop.
TFlowLayout::~TFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TFlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* TFlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int TFlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize TFlowLayout::minimumSize() const {
  // Width and height grow separately, so the result can combine the width of one item with the
  // height of another.
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // Spacing goes only between shown items: three of width 40 with a spacing of 6 give 40 + 46 +
    // 46 = 132.
    width += hint.width() + (shown++ > 0 ? horizontalSpacing_ : 0);
    height = std::max(height, hint.height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TFlowLayout::setGeometry(const QRect& rect) {
  // The base class stores the rectangle that geometry() returns.
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

// With width 100, spacings 6 and 4 and three items of 40 x 20, the second starts at 46 and ends at
// 86; the third would end at 132, so it moves to y = 24 and the height is 44.
int TFlowLayout::Arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x(), y = area.y(), rowHeight = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // QRect::right() is x + width - 1, so the added 1 lets an item end exactly at the edge. The
    // first item of a row never wraps, otherwise one that is too wide would leave an empty row
    // above it.
    if (x > area.x() && x + hint.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + verticalSpacing_;
      rowHeight = 0;
    }
    // An item wider than the whole row gets the row's width, never less than its minimum.
    const int width = std::max(std::min(hint.width(), area.width()), item->minimumSize().width());
    if (apply) item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
    x += width + horizontalSpacing_;
    rowHeight = std::max(rowHeight, hint.height());
  }
  return y + rowHeight - rect.y() + contentsMargins().bottom();
}

}  // namespace qorv
