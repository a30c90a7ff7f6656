/*
 * Follows exceptions from slots and timers to the one error box the user sees. They arrive either
 * through Guarded, which catches around the callback, or through the application's catch around
 * event delivery, and the fake services record each box instead of showing it. The last test looks
 * at the real message boxes without running them.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "GuiTestSupport.h"
#include "base/Errors.h"
#include "gui/app/QorvApplication.h"

namespace qorv {
namespace {

using FunnelTest = GuiTest;

TEST_F(FunnelTest, ThrowingSlotShowsOneBoxAndTheProgramGoesOn) {
  QPushButton button;
  int clicks = 0;
  // The first click throws and the second does not, so the same connection shows both the box and
  // that it still works afterwards.
  QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&](bool) {
                     ++clicks;
                     if (clicks == 1) throw Exception("Cannot open \"a.qorv\"");
                   }));
  button.click();
  ASSERT_EQ(services.Count("error"), 1);
  EXPECT_EQ(services.Last("error"), "Error\n\nCannot open \"a.qorv\"");
  button.click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(services.Count("error"), 1);
}

// Unguarded timer bodies reach the application's own catch; guarded ones never leave the lambda.
TEST_F(FunnelTest, ThrowingTimersShowOneBoxEach) {
  QObject context;
  QTimer::singleShot(0, &context, [] { throw Exception("plain"); });
  QTimer::singleShot(0, &context, Guarded([] { throw std::runtime_error("guarded"); }));
  // An int carries no text and is no std::exception, so the box falls back to "Unknown error".
  QTimer::singleShot(0, &context, [] { throw 42; });
  QTest::qWait(20);
  ASSERT_EQ(services.Count("error"), 3);
  EXPECT_EQ(services.Calls[0].Text, "Error\n\nplain");
  EXPECT_EQ(services.Calls[1].Text, "Error\n\nguarded");
  EXPECT_EQ(services.Calls[2].Text, "Error\n\nUnknown error");
  bool ranAfter = false;
  QTimer::singleShot(0, &context, [&] { ranAfter = true; });
  QTest::qWait(20);
  EXPECT_TRUE(ranAfter);
}

// An error raised while the box is up is not shown in a second box.
TEST_F(FunnelTest, NoSecondBoxWhileOneIsUp) {
  // The override raises another error from within ShowError, the moment at which a real box would
  // be open.
  struct TNestingServices : TFakeGuiServices {
    void ShowError(QWidget* parent, const QString& text) override {
      TFakeGuiServices::ShowError(parent, text);
      ShowException("while the box is up");
    }
  } nesting;
  TScopedGuiServices scope(nesting);
  ShowException("first");
  ASSERT_EQ(nesting.Count("error"), 1);
  EXPECT_EQ(nesting.Last("error"), "Error\n\nfirst");
  // The block ends with the first box: a later error is shown again, and its own nested one is
  // dropped.
  ShowException("second");
  EXPECT_EQ(nesting.Count("error"), 2);
}

// The boxes the production services run, as built for exec().
TEST_F(FunnelTest, MessageBoxesHaveTheirButtons) {
  const std::pair<TMessageKind, QMessageBox::StandardButtons> cases[] = {
      {TMessageKind::Info, QMessageBox::Ok},
      {TMessageKind::Error, QMessageBox::Ok},
      {TMessageKind::YesNo, QMessageBox::Yes | QMessageBox::No},
      {TMessageKind::OkCancel, QMessageBox::Ok | QMessageBox::Cancel},
  };
  for (const auto& [kind, buttons] : cases) {
    std::unique_ptr<QMessageBox> box(MakeMessageBox(nullptr, kind, "text"));
    EXPECT_EQ(box->standardButtons(), buttons);
    EXPECT_EQ(box->windowTitle(), "Qorvane");
    EXPECT_EQ(box->text(), "text");
  }
}

}  // namespace
}  // namespace qorv
