// The yardstick of the start-up benchmark: the least a Qt Widgets program with a main window shows, a menu bar and
// a table view, with the same first-paint hook as Qorvane.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>

#include "gui/app/FirstPaintExit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("&File");
  file->addAction("&Quit", &app, &QApplication::quit);
  window.menuBar()->addMenu("&Help");
  auto* view = new QTableView;
  view->setModel(new QStandardItemModel(0, 6, view));
  window.setCentralWidget(view);
  window.resize(1237, 772);
  qorv::TFirstPaintExit::InstallIfAsked(window);
  window.show();
  return QApplication::exec();
}
