#include "gui/widgets/VisibleBlanks.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

namespace qorv {

namespace {

class TBlankDots : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto& edit = static_cast<QLineEdit&>(*watched);
    if (edit.echoMode() != QLineEdit::Normal || !edit.text().contains(' ')) return false;
    // The edit paints first; the dots go over it. (QObject's event() is public; the call skips the filters.)
    static_cast<QObject&>(edit).event(event);
    PaintDots(edit);
    return true;
  }

 private:
  static void PaintDots(QLineEdit& edit) {
    const QString text = edit.text();
    const QFontMetricsF metrics(edit.font());
    // The cursor's rectangle is the one text position the edit tells; the others follow from the advances.
    const QRectF cursor = edit.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const qreal origin = cursor.center().x() - metrics.horizontalAdvance(text.left(edit.cursorPosition()));
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal radius = std::max(1.2, metrics.height() / 10);
    QColor colour = edit.palette().color(QPalette::Text);
    colour.setAlpha(130);
    QPainter painter(&edit);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.setClipRect(edit.rect().adjusted(2, 2, -2, -2));
    for (qsizetype i = text.indexOf(' '); i >= 0; i = text.indexOf(' ', i + 1)) {
      const qreal x = origin + metrics.horizontalAdvance(text.left(i)) + space / 2;
      painter.drawEllipse(QPointF(x, cursor.center().y()), radius, radius);
    }
  }
};

}  // namespace

void ShowBlanks(QLineEdit& edit) { edit.installEventFilter(new TBlankDots(&edit)); }

}  // namespace qorv
