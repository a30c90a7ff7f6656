#pragma once
#include <QMainWindow>

namespace qorv {

// The main window of the GUI program.
class TQorvMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TQorvMain(QWidget* parent = nullptr);
};

}  // namespace qorv
