#pragma once
// A label that reads and acts like a link: underlined, in the palette's link colour, with a hand cursor; a left
// click emits clicked().

#include <QLabel>

namespace qorv {

class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLinkLabel(const QString& text = {}, QWidget* parent = nullptr);
  // Plain text to look at, in the window's text colour, that still emits clicked().
  void SetPlainLook();

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyLinkColor();
  bool plain_ = false;
};

}  // namespace qorv
