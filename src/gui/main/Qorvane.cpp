// Qorvane: the GUI program.
#include <QApplication>

#include "gui/TQorvMain.h"

// Runs the Qt event loop around one main window, which lives until main returns.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Qorvane");
  qorv::TQorvMain main;
  main.show();
  return QApplication::exec();
}
