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

void TLinkLabel::SetPlainLook() {
  plain_ = true;
  unsetCursor();
  QFont f = font();
  f.setUnderline(false);
  setFont(f);
  // An empty palette sets no role, so the label follows the window's colours again, also through a mode change.
  setPalette(QPalette());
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
  if (plain_) return;
  // A disabled link keeps the greyed text, so that it does not invite a click.
  QPalette p = palette();
  bool changed = false;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QColor link = p.color(group, QPalette::Link);
    if (p.color(group, QPalette::WindowText) == link) continue;
    p.setColor(group, QPalette::WindowText, link);
    changed = true;
  }
  if (changed) setPalette(p);
}

}  // namespace qorv
