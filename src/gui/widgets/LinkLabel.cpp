#include "gui/widgets/LinkLabel.h"

#include <QMouseEvent>

namespace qorv {

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  ApplyLinkColor();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void TLinkLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ApplyLinkColor();
}

void TLinkLabel::ApplyLinkColor() {
  const QColor link = palette().color(QPalette::Link);
  if (palette().color(QPalette::WindowText) == link) return;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, link);
  setPalette(p);
}

}  // namespace qorv
