/*
 * Builds the bar above a method's editor, paints it by hand and turns clicks on it into callbacks.
 * UpdateTitle derives the caption, tooltip and check state from the method and the settings, and
 * paintEvent draws the cached caption, using the two child panels as geometry. Changes flow the
 * other way through the check button, which writes Active into the method and then lets
 * ControlChanged rebuild the title and call OnChange. The bar does not own the method, so
 * SetMethod(nullptr) must come before the method is freed.
 */
#include "gui/main/MethodHeaderFrameU.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "settings/Config.h"
#include "engine/BatchMethod.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

namespace {

const TResourceString rsCheckedHint("tmethodheaderframe.btnchecked.hint", "Use this method");
const TResourceString rsDeleteHint("tmethodheaderframe.btndelete.hint", "Remove method");

constexpr int kBarHeight = 24;
constexpr int kButtonsWidth = 50;
constexpr int kTitleX = 18;

// A check box (ticked or empty) or a cross, in the bar's text colour.
QIcon HeaderIcon(char kind, const QColor& color) {
  // Drawn at 32 pixels but shown by the buttons at 16, so the 3-pixel pen comes out about 1.5
  // wide.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (kind == 'x') {
    p.drawLine(9, 9, 23, 23);
    p.drawLine(23, 9, 9, 23);
  } else {
    p.drawRoundedRect(QRectF(5.5, 5.5, 21, 21), 3, 3);
    if (kind == 'v') {
      QPainterPath tick;
      tick.moveTo(10, 16.5);
      tick.lineTo(14.5, 21);
      tick.lineTo(22, 11);
      p.drawPath(tick);
    }
  }
  return QIcon(pixmap);
}

}  // namespace

// The values are in the order Background, Text, Lines. QColor ignores the alpha byte of such a
// number, so 0x415873 is opaque.
THeaderColors HeaderColors(bool active, bool dark) {
  if (active)
    return dark ? THeaderColors{QColor(0x415873), QColor(0xEEEFEF), QColor(0x213853)}
                : THeaderColors{QColor(0x7EAFE8), QColor(0x0B2242), QColor(0xCBECFF)};
  return dark ? THeaderColors{QColor(0x78706D), QColor(0x959595), QColor(0x58504D)}
              : THeaderColors{QColor(0xC5C5C5), QColor(0x757575), QColor(0xDDDDDD)};
}

TMethodHeaderFrame::TMethodHeaderFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("MethodHeaderFrame");
  // The extra pixel row stays free of children through the layout's bottom margin of 1; paintEvent
  // leaves it black as a line under the bar.
  setFixedHeight(kBarHeight + 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 1);
  layout->setSpacing(0);
  pnlTitle = new QWidget;
  pnlTitle->setObjectName("pnlTitle");
  pnlTitle->setCursor(Qt::PointingHandCursor);
  // A plain QWidget has no click signal, so eventFilter watches the panel's mouse releases
  // instead.
  pnlTitle->installEventFilter(this);
  pnlButtons = new QWidget;
  pnlButtons->setObjectName("pnlButtons");
  pnlButtons->setFixedWidth(kButtonsWidth);
  auto button = [this](const char* name) {
    auto* b = new QToolButton(pnlButtons);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFixedSize(20, 20);
    b->setIconSize(QSize(16, 16));
    return b;
  };
  btnChecked = button("btnChecked");
  btnChecked->setCheckable(true);
  btnChecked->move(3, 2);
  btnDelete = button("btnDelete");
  SetTranslatedToolTip(*btnChecked, rsCheckedHint);
  SetTranslatedToolTip(*btnDelete, rsDeleteHint);
  btnDelete->move(26, 2);
  layout->addWidget(pnlTitle, 1);
  layout->addWidget(pnlButtons);
  // Qt emits clicked for a user's click but not for setChecked, so the setChecked call in
  // UpdateTitle does not come back here.
  connect(btnChecked, &QToolButton::clicked, this, Guarded([this](bool on) {
            if (!method_) return;
            method_->Active = on;
            update();
            ControlChanged();
          }));
  // A copy: the handler may free this method's panel, and with it the callback that is running.
  connect(btnDelete, &QToolButton::clicked, this, Guarded([this] {
            if (auto onDelete = OnDelete) onDelete();
          }));
  // The title holds the method's name and its frame's summary, both in the language in use.
  OnLanguageChanged(this, [this] { UpdateTitle(); });
}

// With null, UpdateTitle returns at once and the last title stays; painting and the check handler
// test method_ themselves.
void TMethodHeaderFrame::SetMethod(TBatchMethod* method) {
  method_ = method;
  UpdateTitle();
}

void TMethodHeaderFrame::SetIndex(int index) {
  index_ = index;
  UpdateTitle();
}

void TMethodHeaderFrame::SetExpanded(bool expanded) {
  expanded_ = expanded;
  update();
}

void TMethodHeaderFrame::UpdateTitle() {
  if (!method_) return;
  // The check state must be set before UpdateIcons, which picks the ticked or empty box from the
  // button.
  btnChecked->setChecked(method_->Active);
  UpdateIcons();
  QString title = QString::number(index_ + 1) + ": " + QString::fromStdString(method_->GetDisplayName());
  QString hint;
  // The method's own description wins over the frame's summary. At index 1, a method named "Trim"
  // with the description "spaces" gives "2: Trim: spaces" and the tooltip "spaces"; with neither
  // text the tooltip is cleared.
  if (!method_->Description.empty()) {
    hint = QString::fromStdString(method_->Description);
    title += ": " + hint;
  } else if (Config().MethodDescription != TMethodDescriptionMode::Never && MethodFrame &&
             (summaryLevel_ > 1 || Config().MethodDescription == TMethodDescriptionMode::Always)) {
    hint = QString::fromStdString(MethodFrame->GetSummary());
    if (!hint.isEmpty()) title += ": " + hint;
  }
  pnlTitle->setToolTip(hint);
  titleText_ = title;
  update();
}

void TMethodHeaderFrame::ControlChanged() {
  UpdateTitle();
  if (OnChange) OnChange();
}

// The colour is fixed in the icon's pixels, so the icons are drawn anew whenever the active state
// or the colour mode may have changed.
void TMethodHeaderFrame::UpdateIcons() {
  const QColor text = HeaderColors(method_ && method_->Active, AppColors().IsDarkMode).Text;
  btnChecked->setIcon(HeaderIcon(btnChecked->isChecked() ? 'v' : 'o', text));
  btnDelete->setIcon(HeaderIcon('x', text));
}

void TMethodHeaderFrame::paintEvent(QPaintEvent*) {
  const bool active = method_ && method_->Active;
  const THeaderColors colors = HeaderColors(active, AppColors().IsDarkMode);
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const QRect bar(0, 0, width(), kBarHeight);
  p.fillRect(bar, colors.Background);
  const QRect title = pnlTitle->geometry().intersected(bar);
  const QRect buttons = pnlButtons->geometry().intersected(bar);
  // The title gets the left edge and the buttons the right one, so together they form a single
  // frame with no line between them.
  p.setPen(colors.Lines);
  p.drawLine(title.topLeft(), title.bottomLeft());
  p.drawLine(title.topLeft(), QPoint(title.right(), title.top()));
  p.drawLine(title.bottomLeft(), title.bottomRight());
  p.drawLine(buttons.topLeft(), buttons.topRight());
  p.drawLine(buttons.topRight(), buttons.bottomRight());
  p.drawLine(buttons.bottomLeft(), buttons.bottomRight());
  QFont font = this->font();
  // Italic text marks a method whose condition is active.
  font.setItalic(method_ && method_->Condition.Active());
  p.setFont(font);
  p.setPen(colors.Text);
  const QFontMetrics metrics(font);
  // drawText takes the baseline, not the top. With a title 24 high, a font height of 16 and an
  // ascent of 12 it is 0 + 4 + 12 = 16.
  const int baseline = title.top() + (title.height() - metrics.height()) / 2 + metrics.ascent();
  p.drawText(title.left() + (expanded_ ? 7 : 6), baseline, expanded_ ? "-" : "+");
  // Leaves 4 pixels free at the right: a title 300 wide has 278 for the text, and a longer one is
  // elided.
  const int room = title.width() - kTitleX - 4;
  p.drawText(title.left() + kTitleX, baseline, metrics.elidedText(titleText_, Qt::ElideRight, room));
}

bool TMethodHeaderFrame::eventFilter(QObject* watched, QEvent* event) {
  // The cast is made only once the event type is known. A release outside the panel does not
  // count, so dragging off the title cancels the click.
  const auto* mouse = event->type() == QEvent::MouseButtonRelease ? static_cast<QMouseEvent*>(event) : nullptr;
  if (watched == pnlTitle && mouse && mouse->button() == Qt::LeftButton &&
      pnlTitle->rect().contains(mouse->position().toPoint())) {
    // Qt does not support exceptions passing through its event dispatch, so they are shown here.
    try {
      if (OnTitleClick) OnTitleClick();
    } catch (...) {
      ShowCurrentException();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qorv
