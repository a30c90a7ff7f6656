#pragma once
// A layout that places its items in a row and starts a new row where the width runs out, so that a row of
// command groups wraps on a narrow window instead of needing a sideways scroll bar. Items keep their size hints;
// every row is aligned to the top.

#include <QLayout>
#include <QList>

namespace qorv {

class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 6, int verticalSpacing = 4);
  ~TFlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // The widest item: the narrowest the layout can be without cutting one.
  QSize minimumSize() const override;
  // Everything in one row.
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items (only measures them when Apply is false); returns the height used.
  int Arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int horizontalSpacing_;
  int verticalSpacing_;
};

}  // namespace qorv
