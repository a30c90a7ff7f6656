#pragma once
// A text field for a position or a count that may also hold a tag expression. Its step buttons, the Up and Down
// keys and the wheel step the number shown, within 0 to 999, but only while the text is a whole number: a tag
// text is never touched. (A spin box would refuse the tag text.)

#include <QLineEdit>

class QToolButton;

namespace qorv {

class TTagNumberEdit : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 999;

  explicit TTagNumberEdit(QWidget* parent = nullptr);

  // Adds Steps to the number shown, clamped; False (and nothing changed) when the text is not a whole number.
  bool StepBy(int steps);
  // The step buttons' holder, so that a frame can name it.
  QWidget* UpDown() const { return upDown_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* upDown_;
  int wheelRest_ = 0;  // eighths of a degree not yet stepped (touchpads send small deltas)
};

}  // namespace qorv
