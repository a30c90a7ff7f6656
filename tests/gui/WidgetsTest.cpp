#include <QSignalSpy>
#include <QtTest/QTest>

#include "GuiTestSupport.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {
namespace {

using WidgetsTest = GuiTest;

TEST_F(WidgetsTest, FiveRestartsFireOnce) {
  TDebounceTimer timer(400);
  EXPECT_EQ(timer.Interval(), 400);
  TDebounceTimer::SetIntervalOverride(10);
  EXPECT_EQ(timer.Interval(), 10);
  QSignalSpy spy(&timer, &TDebounceTimer::timeout);
  for (int i = 0; i < 5; ++i) timer.Restart();
  EXPECT_TRUE(timer.IsPending());
  ASSERT_TRUE(spy.wait(2000));
  QTest::qWait(50);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(timer.IsPending());

  timer.Restart();
  timer.Stop();
  QTest::qWait(50);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(WidgetsTest, LinkLabelLooksAndActsLikeALink) {
  TLinkLabel label("Download");
  label.resize(100, 20);
  label.show();
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(label.font().underline());
  EXPECT_EQ(label.palette().color(QPalette::WindowText), label.palette().color(QPalette::Link));
  QSignalSpy spy(&label, &TLinkLabel::clicked);
  QTest::mouseClick(&label, Qt::LeftButton);
  QTest::mouseClick(&label, Qt::RightButton);
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace qorv
