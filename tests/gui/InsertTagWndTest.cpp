/*
 * Runs the window TInsertTagWnd without a user: OnWindow registers a body that takes the place of
 * exec(), and the call that opens the window then runs it. The body works the widgets and returns
 * the window's result, which decides whether the value and the regex choice go back to the caller.
 * It has to be registered before the window opens and stays in force until the next OnWindow.
 * Bodies capture locals of the test by reference, so those must still be alive when the window
 * runs.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest/QTest>

#include "GuiTestSupport.h"
#include "gui/app/Colors.h"
#include "gui/dialogs/InsertTagWndU.h"
#include "gui/frames/MethodFrame.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/EditPopup.h"
#include "gui/widgets/InsertTagU.h"
#include "gui/widgets/TagWindow.h"

namespace qorv {
namespace {

class InsertTagWndTest : public GuiTest {
 protected:
  InsertTagWndTest() { TDebounceTimer::SetIntervalOverride(5); }
  // Both settings are static, so they are undone here for the tests that follow, even when an
  // ASSERT ends a test early.
  ~InsertTagWndTest() override {
    TDebounceTimer::SetIntervalOverride(std::nullopt);
    SetTagWindow({});
  }

  // Runs Body on the window instead of its exec(); Body's result is the window's.
  void OnWindow(std::function<int(TInsertTagWnd&)> body) {
    // The body is captured by value because the hook outlives this call. The cast to a reference
    // throws if a different dialog is opened.
    services.OnDialog = [body](QDialog& dialog) { return body(dynamic_cast<TInsertTagWnd&>(dialog)); };
  }

  static QString StatusAfterTyping(TInsertTagWnd& window, const QString& text) {
    window.edtPattern->setText(text);
    // qWait keeps the event loop running so that the debounce timer, shortened to 5, can fire
    // within the 40 ms. A plain sleep would leave the old status in place.
    QTest::qWait(40);
    return window.lblStatus->text();
  }
};

TEST_F(InsertTagWndTest, OpensOnTheNumberOnlyForDigitsWithinTheUpDownsRange) {
  struct TCase {
    const char* Value;
    bool AllowNumeric;
    bool Numeric;
    int Number;
  };
  // Accepted numbers run from 1 to 999, so 0 and 1000 open as patterns. Number is compared only in
  // rows where Numeric is true.
  const TCase cases[] = {
      {"12", true, true, 12},   {"999", true, true, 999}, {"1a", true, false, 0},  {"0", true, false, 0},
      {"1000", true, false, 0}, {"", true, false, 0},     {"12", false, false, 0}, {"-5", true, false, 0},
      // OK would write the number back without its leading zeros.
      {"007", true, false, 0},  {"01", true, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    QLineEdit edit(c.Value);
    bool numericShown = false, patternChoiceShown = false, numeric = false;
    int number = 0;
    QString pattern;
    OnWindow([&](TInsertTagWnd& w) {
      numericShown = !w.rbNumericValue->isHidden();
      patternChoiceShown = !w.rbPattern->isHidden();
      EXPECT_TRUE(w.rbNumericValue->isChecked() || w.rbPattern->isChecked()) << "OK takes the pattern, shown or not";
      numeric = w.rbNumericValue->isChecked();
      number = w.udNumericValue->value();
      pattern = w.edtPattern->text();
      EXPECT_EQ(w.pnlPattern->isEnabled(), !numeric);
      return QDialog::Rejected;
    });
    TInsertTagWnd window;
    EXPECT_FALSE(window.ExecuteForEdit(edit, c.AllowNumeric, nullptr));
    EXPECT_EQ(numericShown, c.AllowNumeric);
    EXPECT_EQ(patternChoiceShown, c.AllowNumeric) << "no lone radio button";
    EXPECT_EQ(numeric, c.Numeric);
    if (c.Numeric)
      EXPECT_EQ(number, c.Number);
    else
      EXPECT_EQ(pattern, c.Value);
    EXPECT_EQ(edit.text(), c.Value);  // cancelled: unchanged
  }
}

TEST_F(InsertTagWndTest, StatusLineReportsTheFirstProblem) {
  QLineEdit edit;
  QCheckBox callerRegex;
  callerRegex.setChecked(true);
  OnWindow([&](TInsertTagWnd& w) {
    EXPECT_TRUE(w.chkUseRegularExpressions->isChecked());
    EXPECT_FALSE(w.pnlRegExDescription->isHidden());
    EXPECT_EQ(StatusAfterTyping(w, "<Name"), "* Invalid tag");
    EXPECT_EQ(w.lblStatus->palette().color(QPalette::WindowText), AppColors().StatusColorError);
    const QString regexError = StatusAfterTyping(w, "a(b<Name>");
    EXPECT_TRUE(regexError.startsWith(" * Error in the regular expression: missing closing parenthesis"))
        << regexError.toStdString();
    EXPECT_EQ(StatusAfterTyping(w, "a(b)"), "");
    // With the option off, the open bracket in "a(b" is plain text and no longer an error.
    w.chkUseRegularExpressions->setChecked(false);
    EXPECT_TRUE(w.pnlRegExDescription->isHidden());
    EXPECT_EQ(StatusAfterTyping(w, "a(b"), "");
    return QDialog::Rejected;
  });
  TInsertTagWnd window;
  EXPECT_FALSE(window.ExecuteForEdit(edit, false, &callerRegex));
  EXPECT_TRUE(callerRegex.isChecked());  // cancelled: the caller's box as it was
  EXPECT_EQ(edit.text(), "");

  // Without a caller's box the option and the cheat sheet are not offered, and nothing is compiled.
  OnWindow([&](TInsertTagWnd& w) {
    EXPECT_TRUE(w.chkUseRegularExpressions->isHidden());
    EXPECT_TRUE(w.pnlRegExDescription->isHidden());
    EXPECT_EQ(StatusAfterTyping(w, "a(b"), "");
    // F1 opens the topic of the picker's page.
    w.Tags->SetPageIndex(TInsertTag::tpGPS);
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(services.Last("url").endsWith("tags.html#tags_gps")) << services.Last("url").toStdString();
    return QDialog::Rejected;
  });
  TInsertTagWnd plain;
  plain.ExecuteForEdit(edit, false, nullptr);
}

TEST_F(InsertTagWndTest, OkWritesTheChosenValueAndTheRegexChoiceBack) {
  QLineEdit edit("12");
  QCheckBox callerRegex;
  OnWindow([&](TInsertTagWnd& w) {
    w.udNumericValue->setValue(13);
    // accept() sets result() to Accepted, so returning it gives the caller the same answer as OK.
    w.accept();
    return w.result();
  });
  TInsertTagWnd numeric;
  EXPECT_TRUE(numeric.ExecuteForEdit(edit, true, &callerRegex));
  EXPECT_EQ(edit.text(), "13");

  OnWindow([&](TInsertTagWnd& w) {
    // The edit holds 13 by now, so the window opens on the number; without this switch OK would
    // not take the x.
    w.rbPattern->setChecked(true);
    w.edtPattern->setText("x");
    w.chkUseRegularExpressions->setChecked(true);
    w.accept();
    return w.result();
  });
  TInsertTagWnd pattern;
  EXPECT_TRUE(pattern.ExecuteForEdit(edit, true, &callerRegex));
  EXPECT_EQ(edit.text(), "x");
  EXPECT_TRUE(callerRegex.isChecked());

  bool regex = false;
  OnWindow([&](TInsertTagWnd& w) {
    EXPECT_EQ(w.windowTitle(), "Remove by pattern");
    EXPECT_TRUE(w.rbNumericValue->isHidden());
    w.edtPattern->setText("^a");
    w.chkUseRegularExpressions->setChecked(true);
    w.accept();
    return w.result();
  });
  // There is no edit to write to here: the pattern is the return value and the regex choice comes
  // back through the pointer.
  EXPECT_EQ(TInsertTagWnd::AskPattern(nullptr, "Remove by pattern", "", &regex), "^a");
  EXPECT_TRUE(regex);
}

TEST_F(InsertTagWndTest, InsertTagKeepsAScriptsLinesAndLength) {
  SetTagWindow(&TInsertTagWnd::Open);
  // 40000 characters exceed QLineEdit's default limit of 32767, so the script would be cut if the
  // window kept that limit.
  const QString longLine(40000, 'x');
  const QString script = "var é = 1;\nlog(a);\n" + longLine;
  TCodeEditor editor(TCodeEditor::JavaScript);
  editor.setText(script);
  // Editor positions count UTF-8 bytes: é takes two, so these ten characters make 11. The window's
  // edit counts characters, hence the caret at 10 below; mixing the two up would put the tag one
  // place off.
  editor.setCurrentPosition(QByteArray("var é = 1;").size());
  QSignalSpy changed(&editor, &TCodeEditor::textChanged);
  OnWindow([&](TInsertTagWnd& w) {
    EXPECT_EQ(w.edtPattern->text(), script);
    EXPECT_TRUE(w.rbNumericValue->isHidden());
    EXPECT_TRUE(w.chkUseRegularExpressions->isHidden());
    EXPECT_EQ(w.edtPattern->cursorPosition(), 10);
    for (TBLabel* line : w.Tags->Lines(TInsertTag::tpDefault))
      if (line->InsertText == "<Name>") w.Tags->InsertTagClick(*line);
    w.accept();
    return w.result();
  });
  // The menu owns the action found in it, so it has to stay alive until the trigger.
  const std::unique_ptr<QMenu> menu = TEditPopup::Make(editor);
  QAction* insertTag = menu->findChild<QAction*>("mniInsertTag");
  ASSERT_TRUE(insertTag && insertTag->isEnabled());
  insertTag->trigger();
  EXPECT_EQ(editor.text(), "var é = 1;<Name>\nlog(a);\n" + longLine);
  EXPECT_EQ(editor.text(0, editor.currentPosition()), "var é = 1;<Name>");
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(services.Count("dialog"), 1);
}

}  // namespace
}  // namespace qorv
