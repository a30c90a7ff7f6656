#pragma once
#include <QMainWindow>

namespace qorv {

// The main window of the GUI program.
class TQorvMain : public QMainWindow {
  Q_OBJECT
 public:
  // Args: the command-line arguments that Qt left, offered as items at the first showing.
  explicit TQorvMain(QStringList args = {}, QWidget* parent = nullptr);

  void retranslate();

 protected:
  // Saves the placement and the settings, unless a restart asked that they be left alone.
  void closeEvent(QCloseEvent* event) override;

 private:
  QStringList args_;
};

}  // namespace qorv
