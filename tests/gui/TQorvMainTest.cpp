#include <gtest/gtest.h>

#include <QApplication>

#include "gui/TQorvMain.h"

namespace qorv {
namespace {

TEST(TQorvMain, OpensAndClosesOffscreen) {
  int argc = 1;
  char name[] = "qorv_test_gui";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  TQorvMain window;
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle().toStdString(), "Qorvane");
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qorv
