/*
 * Gives the main window its object name, title and starting size.
 */
#include "gui/TQorvMain.h"

namespace qorv {

TQorvMain::TQorvMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TQorvMain");
  setWindowTitle("Qorvane");
  resize(900, 600);
}

}  // namespace qorv
