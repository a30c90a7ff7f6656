/*
 * Steps a number field by direct call, buttons, arrow keys and wheel, and checks the text left
 * behind. Whole numbers move within 0 to 999, while other text stays as typed. The first test
 * makes a new field for each case; the second keeps one field throughout, so each expected value
 * builds on the steps before it.
 */
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "GuiTestSupport.h"
#include "gui/widgets/TagNumberEdit.h"

namespace qorv {
namespace {

using TagNumberEditTest = GuiTest;

TEST_F(TagNumberEditTest, StepsOnlyWholeNumbersWithinTheRange) {
  struct TCase {
    const char* Text;
    int Steps;
    const char* Expected;
  };
  // The result is clamped after the step: 1500 - 1 = 1499 becomes 999, and -4 + 1 = -3 becomes 0.
  // Blanks around a number are dropped, and a number too long for 64 bits is left alone.
  const TCase cases[] = {
      {"5", 1, "6"},       {"5", -1, "4"},      {"0", -1, "0"},         {"999", 1, "999"},
      {" 7 ", 1, "8"},     {"1500", -1, "999"}, {"-4", 1, "0"},         {"<Counter>", 1, "<Counter>"},
      {"", 1, ""},         {"3x", 1, "3x"},     {"abc", -1, "abc"},     {"99999999999999999999", 1, "99999999999999999999"},
  };
  for (const TCase& c : cases) {
    TTagNumberEdit edit;
    edit.setText(c.Text);
    edit.StepBy(c.Steps);
    EXPECT_EQ(edit.text(), c.Expected) << c.Text << " by " << c.Steps;
  }
}

TEST_F(TagNumberEditTest, ButtonsKeysAndWheelStepAndReportOneChangeEach) {
  TTagNumberEdit edit;
  edit.setText("10");
  // Attached after the setText above, so that the initial text is not counted.
  QSignalSpy changed(&edit, &QLineEdit::textChanged);
  edit.UpDown()->findChild<QToolButton*>("btnStepUp")->click();
  EXPECT_EQ(edit.text(), "11");
  edit.UpDown()->findChild<QToolButton*>("btnStepDown")->click();
  edit.UpDown()->findChild<QToolButton*>("btnStepDown")->click();
  EXPECT_EQ(edit.text(), "9");
  QTest::keyClick(&edit, Qt::Key_Up);
  QTest::keyClick(&edit, Qt::Key_Up);
  QTest::keyClick(&edit, Qt::Key_Down);
  EXPECT_EQ(edit.text(), "10");
  // Three clicks and three keys, each changing the text once: 11, 10, 9, 10, 11, 10.
  EXPECT_EQ(changed.count(), 6);

  // Sends a vertical turn, 120 to a notch, and returns whether the field kept the event.
  auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&edit, &event);
    return event.isAccepted();
  };
  EXPECT_TRUE(wheel(240));
  EXPECT_EQ(edit.text(), "12");
  EXPECT_TRUE(wheel(60));  // half a notch: nothing yet
  EXPECT_EQ(edit.text(), "12");
  EXPECT_TRUE(wheel(-180));  // with the half notch before: one step down
  EXPECT_EQ(edit.text(), "11");

  // A tag text stays as typed and lets the wheel go on to the list around it.
  edit.setText("<Name>");
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_FALSE(wheel(120));
  EXPECT_EQ(edit.text(), "<Name>");
}

}  // namespace
}  // namespace qorv
