/*
 * Exercises four small GUI helpers against a running Qt event loop and rendered pixels: a
 * restartable timer, a clickable label, a progress helper that lets events run, and dots drawn for
 * blanks. The timer and the slice take their interval from a static override, which also reaches
 * objects already constructed, so a test can change the pace midway. Signal spies and a counter
 * show whether something fired, while the blanks test compares images of a line edit.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "GuiTestSupport.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/LinkLabel.h"
#include "gui/widgets/TimeSlice.h"
#include "gui/widgets/VisibleBlanks.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace qorv {
namespace {

using WidgetsTest = GuiTest;

TEST_F(WidgetsTest, FiveRestartsFireOnce) {
  TDebounceTimer timer(400);
  EXPECT_EQ(timer.Interval(), 400);
  TDebounceTimer::SetIntervalOverride(10);
  EXPECT_EQ(timer.Interval(), 10);
  QSignalSpy spy(&timer, &TDebounceTimer::timeout);
  // No event loop runs between the restarts, so none can time out before the next one replaces it.
  for (int i = 0; i < 5; ++i) timer.Restart();
  EXPECT_TRUE(timer.IsPending());
  ASSERT_TRUE(spy.wait(2000));
  // Five times the 10 ms interval, enough for a wrongly queued second timeout to show up in the
  // count.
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
  label.setEnabled(false);
  EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText),
            QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
  // Qt delivers no mouse clicks to a disabled widget, so the label must be enabled again before
  // the click test.
  label.setEnabled(true);
  QSignalSpy spy(&label, &TLinkLabel::clicked);
  QTest::mouseClick(&label, Qt::LeftButton);
  QTest::mouseClick(&label, Qt::RightButton);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(WidgetsTest, TimeSliceRunsEventsAtMostEveryIntervalAndStepsTheBarEvery35Entries) {
  TTimeSlice::SetIntervalOverride(60'000);
  TTimeSlice slice;
  int ran = 0;
  // A zero timer runs only when events are processed, so ran tells whether the slice let them
  // through.
  QTimer::singleShot(0, [&] { ++ran; });
  EXPECT_FALSE(slice.Tick());
  EXPECT_EQ(ran, 0);

  TTimeSlice::SetIntervalOverride(0);
  QProgressBar bar;
  bar.setRange(0, 80);
  bar.setValue(0);
  // With the interval at 0, time no longer holds events back; only the count of entries does,
  // until the 35th.
  for (int i = 0; i < 34; ++i) slice.Entry(&bar);
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(ran, 0);
  slice.Entry(&bar);
  EXPECT_EQ(bar.value(), 35);
  EXPECT_EQ(ran, 1);
  // 35 + 70 = 105 entries, past the maximum of 80. QProgressBar ignores a value out of its range,
  // so passing 105 on unclamped would leave the bar at 70.
  for (int i = 0; i < 70; ++i) slice.Entry(&bar);
  EXPECT_EQ(bar.value(), 80) << "the bar stops at its maximum";
  TTimeSlice::SetIntervalOverride(std::nullopt);
  EXPECT_EQ(slice.Interval(), TTimeSlice::kDefaultIntervalMs);
}

// One space must not look like an empty field: a dot shows it, where the space is, and nothing else changes.
TEST_F(WidgetsTest, BlanksInAnEditAreVisible) {
  auto picture = [](const QString& text, bool blanks) {
    QLineEdit edit;
    edit.resize(160, 26);
    if (blanks) ShowBlanks(edit);
    // The text comes after ShowBlanks, so the helper must follow later changes of the text.
    edit.setText(text);
    edit.setCursorPosition(0);
    return edit.grab().toImage();
  };
  EXPECT_EQ(picture(" ", false), picture("", false));  // what the helper is for
  EXPECT_NE(picture(" ", true), picture("", true));
  EXPECT_EQ(picture("ab", true), picture("ab", false));
  // The dot lies inside the space, between the letters around it.
  const QImage plain = picture("W W", false);
  const QImage dotted = picture("W W", true);
  QLineEdit probe;
  const QFontMetrics metrics(probe.font());
  int firstChanged = -1, lastChanged = -1;
  // Columns are the outer loop, so the first difference found is the leftmost and the last one the
  // rightmost.
  for (int x = 0; x < plain.width(); ++x)
    for (int y = 0; y < plain.height(); ++y)
      if (plain.pixel(x, y) != dotted.pixel(x, y)) {
        if (firstChanged < 0) firstChanged = x;
        lastChanged = x;
      }
  ASSERT_GE(firstChanged, 0);
  EXPECT_LE(lastChanged - firstChanged, metrics.horizontalAdvance(' ') + 2);
  EXPECT_GT(firstChanged, metrics.horizontalAdvance('W'));
}

}  // namespace
}  // namespace qorv
