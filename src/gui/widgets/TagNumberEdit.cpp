/*
 * Lets a line edit step a whole number by buttons, arrow keys and wheel, and leaves other text
 * alone. All three ways end in StepBy, whose result says whether the text was a number; the wheel
 * handler needs that to pass the event on. The buttons sit in a holder inside the edit, placed
 * anew at each resize.
 */
#include "gui/widgets/TagNumberEdit.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <string>

namespace qorv {

namespace {

constexpr int kWheelStep = 120;  // one notch

QToolButton* MakeStepButton(QWidget& holder, Qt::ArrowType arrow, const char* name) {
  auto* button = new QToolButton(&holder);
  button->setObjectName(name);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::ArrowCursor);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  return button;
}

}  // namespace

TTagNumberEdit::TTagNumberEdit(QWidget* parent) : QLineEdit(parent) {
  upDown_ = new QWidget(this);
  auto* layout = new QVBoxLayout(upDown_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QToolButton* up = MakeStepButton(*upDown_, Qt::UpArrow, "btnStepUp");
  QToolButton* down = MakeStepButton(*upDown_, Qt::DownArrow, "btnStepDown");
  layout->addWidget(up);
  layout->addWidget(down);
  connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

bool TTagNumberEdit::StepBy(int steps) {
  const std::string text = this->text().trimmed().toStdString();
  long long value = 0;
  // The whole trimmed text must be read: " 12 " gives 12, while "3.5" stops at the point and is
  // refused, as is a number too large for long long.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  setText(QString::number(std::clamp<long long>(value + steps, kMinimum, kMaximum)));
  // True also at a limit, where 999 plus 1 stays 999.
  return true;
}

void TTagNumberEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    StepBy(event->key() == Qt::Key_Up ? 1 : -1);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TTagNumberEdit::wheelEvent(QWheelEvent* event) {
  wheelRest_ += event->angleDelta().y();
  // Three deltas of 50 add up to 150: one step, with 30 kept for the next event. Division and
  // remainder round towards zero, so -150 gives -1 and -30.
  const int steps = wheelRest_ / kWheelStep;
  wheelRest_ %= kWheelStep;
  // A tag text lets the wheel scroll the method list instead.
  if (steps != 0 && !StepBy(steps)) {
    wheelRest_ = 0;
    event->ignore();
    return;
  }
  event->accept();
}

void TTagNumberEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int width = std::max(12, height() / 2);
  upDown_->setGeometry(this->width() - width - 1, 1, width, height() - 2);
  // Keeps the text from running under the buttons; a height of 30 gives them a width of 15.
  setTextMargins(0, 0, width, 0);
}

}  // namespace qorv
