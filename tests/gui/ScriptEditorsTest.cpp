// The Script method's editor frame with its completion, the script window and the JS console.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <Qsci/qsciscintilla.h>
#include <filesystem>
#include <memory>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "settings/Config.h"
#include "items/RenInfo.h"
#include "platform/Stuff_AppFiles.h"
#include "engine/BatchMethod_Script.h"
#include "engine/BatchRunContext.h"
#include "gui/dialogs/JSConsoleU.h"
#include "gui/dialogs/JSScriptU.h"
#include "gui/frames/MethodFrameScriptU.h"
#include "gui/main/MethodList.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/DebounceTimer.h"

namespace qorv {
namespace {

// ---- completion, as pure functions ----

TEST(ScriptCompletion, TheWordBeforeTheDotIsTheTrailingIdentifier) {
  // Only an identifier that reaches the end of the text counts. "a.b_2" gives "b_2" because the
  // dot ends the word, while "foo(" and "x = " end in something else and give an empty word.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"  x = app", "app"}, {"item", "item"}, {"a.b_2", "b_2"}, {"foo(", ""}, {"x = ", ""}};
  for (const auto& [text, word] : cases) EXPECT_EQ(ScriptCompletionWord(text), word) << text;
}

TEST(ScriptCompletion, EntriesFollowTheWord) {
  // One key is a plain identifier, one has a dash and one starts with an underscore, so both forms
  // of a metadata entry occur.
  const std::vector<std::string> keys = {"Artist", "name-with-dash", "_x"};
  const std::vector<std::string> app = ScriptCompletionEntries("app", keys);
  // Stops the test on a wrong size, since front() and back() must not be called on an empty
  // vector.
  ASSERT_EQ(app.size(), 8u);
  EXPECT_EQ(app.front(), "currentIndex: integer [readonly]");
  EXPECT_EQ(app.back(), "getItem(index): object");
  // "document" and "window" are other words for the same object and offer exactly the list of
  // "app".
  EXPECT_EQ(ScriptCompletionEntries("document", keys), app);
  EXPECT_EQ(ScriptCompletionEntries("window", keys), app);

  const std::vector<std::string> item = ScriptCompletionEntries("item", keys);
  // 20 fixed entries and the 3 keys: index 19 is the last fixed one, and 20 to 22 are the keys.
  ASSERT_EQ(item.size(), 23u);
  EXPECT_EQ(item.front(), "createdDate: string");
  EXPECT_EQ(item[19], "size: integer");
  // Keys follow the fixed list in their given order; only an identifier keeps the member form.
  EXPECT_EQ(item[20], "Artist: string");
  EXPECT_EQ(item[21], "metadata('name-with-dash'): string");
  // JavaScript would accept _x as a member name, but the rule here is narrower: a leading
  // underscore already leads to the call form.
  EXPECT_EQ(item[22], "metadata('_x'): string");
  EXPECT_EQ(ScriptCompletionEntries("item", {}).size(), 20u);

  // Without a word before the cursor the two root objects are offered. Any word that is not known
  // gives nothing, and the comparison is exact: "App" differs from "app" by case and "items" from
  // "item" by one letter.
  EXPECT_EQ(ScriptCompletionEntries("", keys), (std::vector<std::string>{"app: object", "item: object"}));
  for (const char* other : {"foo", "App", "items", "newName"})
    EXPECT_TRUE(ScriptCompletionEntries(other, keys).empty()) << other;
}

TEST(ScriptCompletion, ChoosingAnEntryInsertsTheMemberOrAMetadataCall) {
  // The inserted text drops the type, the readonly mark and the parameter names. A method keeps
  // its empty parentheses, so "parseTags(tags): string" becomes "parseTags()".
  const std::pair<const char*, const char*> entries[] = {
      {"log(str)", "log()"},
      {"currentIndex: integer [readonly]", "currentIndex"},
      {"parseTags(tags): string", "parseTags()"},
      {"app: object", "app"},
      {"Artist: string", "Artist"},
  };
  for (const auto& [entry, text] : entries) EXPECT_EQ(ScriptCompletionText(entry), text) << entry;

  // A key's entry and its insertion: the key whole, as a valid single-quoted JavaScript string.
  const std::pair<const char*, const char*> keys[] = {
      {"name-with-dash", "metadata('name-with-dash')"},
      {"XMP:Creator", "metadata('XMP:Creator')"},
      {"a: b", "metadata('a: b')"},
      {"It's", "metadata('It\\'s')"},
      {"C:\\Path", "metadata('C:\\\\Path')"},
      {"What?", "metadata('What?')"},
  };
  for (const auto& [key, text] : keys) {
    // The key is sent through both functions, as in the editor; being the only key, it is the last
    // entry. For "a: b" the entry holds a colon inside the quotes, so cutting at the first colon
    // would leave just "metadata('a".
    const std::vector<std::string> entries = ScriptCompletionEntries("item", std::vector<std::string>{key});
    EXPECT_EQ(ScriptCompletionText(entries.back()), text) << key;
  }
}

// ---- the frame ----

class ScriptFrameTest : public GuiTest {
 protected:
  // The method gets its scripts before the frame is created, because the frame shows what the
  // method holds. OnChange is set last, so filling the controls is not counted as a change.
  ScriptFrameTest() {
    method_.Script = "return item.name;";
    method_.PreScript = "var n = 0;";
    frame_ = CreateMethodFrame(method_);
    // The factory returns the base type. A cast to a reference throws if another kind of frame was
    // created, so the pointer is never null in a test.
    frame = &dynamic_cast<TMethodFrameScript&>(*frame_);
    frame->OnChange = [this](TMethodFrame&) { ++changes; };
  }

  // Runs the next script window: Edit changes it, then it is left by the close button or by Escape.
  void NextWindow(std::function<void(TfrmJSScript&)> edit, bool apply) {
    // The handler runs later, when a button opens the dialog, so it captures copies: the
    // parameters of NextWindow() no longer exist by then.
    services.OnDialog = [edit, apply](QDialog& dialog) {
      auto& window = dynamic_cast<TfrmJSScript&>(dialog);
      edit(window);
      if (apply)
        window.btnClose->click();
      else
        QTest::keyClick(&window, Qt::Key_Escape);
      // The dialog's own result goes back to the caller, so the frame reacts to the way the window
      // was really left.
      return window.result();
    };
  }

  // The frame works on this object, so it is declared before the frame and destroyed after it.
  TBatchMethodScript method_;
  std::unique_ptr<TMethodFrame> frame_;
  TMethodFrameScript* frame = nullptr;
  int changes = 0;
};

// Typed text only enables the Apply button. The method's script and the change count stay as they
// are until the click, which stores the text, disables the button again and reports one change.
TEST_F(ScriptFrameTest, TypingReachesTheMethodOnlyThroughApply) {
  EXPECT_EQ(frame->Editor->text(), "return item.name;");
  EXPECT_FALSE(frame->btnApply->isEnabled());
  frame->Editor->setText("return 'x';");
  EXPECT_TRUE(frame->btnApply->isEnabled());
  EXPECT_EQ(changes, 0);
  // Another control's change stores only its own field.
  frame->cbApplyTo->setCurrentIndex(2);
  EXPECT_EQ(method_.ApplyTo, TApplyTo::NameAndExtension);
  EXPECT_EQ(method_.Script, "return item.name;");
  EXPECT_EQ(changes, 1);

  frame->btnApply->click();
  EXPECT_EQ(method_.Script, "return 'x';");
  EXPECT_FALSE(frame->btnApply->isEnabled());
  EXPECT_EQ(changes, 2);
}

TEST_F(ScriptFrameTest, TheScriptWindowChangesNothingUnlessClosedByItsButton) {
  frame->Editor->setText("return 1;");  // typed, not applied
  // Left by Escape, the window's "return 2;" is dropped. The editor keeps its typed text and the
  // method its stored script, so three different texts show which one was taken.
  NextWindow([](TfrmJSScript& w) { w.Editor->setText("return 2;"); }, false);
  frame->btnWindow->click();
  EXPECT_EQ(services.Last("dialog"), "frmJSScript");
  EXPECT_EQ(frame->Editor->text(), "return 1;");
  EXPECT_EQ(method_.Script, "return item.name;");
  EXPECT_EQ(changes, 0);

  NextWindow(
      [](TfrmJSScript& w) {
        // The window starts from the text in the frame's editor, although that text was never
        // applied to the method.
        EXPECT_EQ(w.Text(), "return 1;");
        EXPECT_EQ(w.lblScriptBegin->text(), "function(index, item) {");
        EXPECT_EQ(w.lblScriptEnd->text(), "}");
        // The checks run inside the dialog handler, and isHidden() tells which description was
        // chosen whether or not the window is on screen.
        EXPECT_FALSE(w.lblDescriptionScript->isHidden());
        EXPECT_TRUE(w.lblDescriptionPreScript->isHidden());
        w.Editor->setText("return 2;");
      },
      true);
  frame->btnWindow->click();
  EXPECT_EQ(frame->Editor->text(), "return 2;");
  // Closing by the button stores the script at once: the editor and the method both change, with
  // no click on Apply and a single report.
  EXPECT_EQ(method_.Script, "return 2;");
  EXPECT_EQ(changes, 1);
}

TEST_F(ScriptFrameTest, AConfirmedPreScriptAlsoAppliesTheFramesScript) {
  frame->Editor->setText("return 3;");
  // A cancelled pre-script window must not apply the frame's script either, though "return 3;" is
  // waiting in the editor.
  NextWindow([](TfrmJSScript& w) { w.Editor->setText("var n = 1;"); }, false);
  frame->btnPreScript->click();
  EXPECT_EQ(method_.PreScript, "var n = 0;");
  EXPECT_EQ(method_.Script, "return item.name;");
  EXPECT_EQ(changes, 0);

  NextWindow(
      [](TfrmJSScript& w) {
        // Still the first pre-script, so the cancelled edit left no trace. The window is the same
        // class as for the main script, but without the line that opens the function.
        EXPECT_EQ(w.Text(), "var n = 0;");
        EXPECT_FALSE(w.lblDescriptionPreScript->isHidden());
        EXPECT_TRUE(w.lblScriptBegin->isHidden());
        w.Editor->setText("var n = 1;");
      },
      true);
  frame->btnPreScript->click();
  EXPECT_EQ(method_.PreScript, "var n = 1;");
  EXPECT_EQ(method_.Script, "return 3;");
  EXPECT_FALSE(frame->btnApply->isEnabled());
  // Two fields of the method were stored, the pre-script and the waiting script, but they are
  // reported as one change.
  EXPECT_EQ(changes, 1);
}

TEST_F(ScriptFrameTest, AFullStopOpensTheListForTheWordAndTheChoiceReplacesWhatWasTyped) {
  // The keys below go to the editor's view as real key events, so the frame is shown and the
  // editor has the focus first.
  frame->show();
  frame->Editor->setText("");
  frame->Editor->setFocus();
  // Editor hides its Scintilla widget behind view(). The cast is checked because the state of the
  // completion list can be asked only from that widget.
  auto* view = qobject_cast<QsciScintilla*>(frame->Editor->view());
  ASSERT_TRUE(view);
  // Scintilla itself says whether a list is open: the message returns a value other than zero
  // while one is active.
  const auto listShown = [view] { return view->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; };

  // "foo" is not a known word, so its full stop opens no list.
  QTest::keyClicks(view, "foo.");
  EXPECT_FALSE(listShown());
  frame->Editor->setText("");
  QTest::keyClicks(view, "x = item.");
  ASSERT_TRUE(listShown());
  QTest::keyClicks(view, "NEWB");  // the search ignores case
  QTest::keyClick(view, Qt::Key_Return);
  // Return takes the entry that "NEWB" selected. The four typed letters are replaced by the
  // entry's own spelling and not kept in front of it.
  EXPECT_EQ(frame->Editor->text(), "x = item.newBasename");
  QTest::keyClicks(view, " + item.na");
  ASSERT_TRUE(listShown());
  // The signal is emitted directly, so the entry need not be in the open list. It must replace the
  // "na" already typed after the full stop.
  emit frame->Editor->listEntryChosen("metadata('name-with-dash'): string");
  EXPECT_EQ(frame->Editor->text(), "x = item.newBasename + item.metadata('name-with-dash')");
  // Completion edits the text in the editor only; the method keeps its script because Apply was
  // not clicked.
  EXPECT_EQ(method_.Script, "return item.name;");
}

// ---- the script window ----

TEST_F(GuiTest, TheScriptWindowGivesOkOnlyThroughItsButton) {
  // Return in the editor belongs to the text and must not press the dialog's button. Closing the
  // window by its frame counts as leaving it, just as Escape does.
  const std::function<void(TfrmJSScript&)> ways[] = {
      [](TfrmJSScript& w) { QTest::keyClick(&w, Qt::Key_Escape); },
      [](TfrmJSScript& w) { w.close(); },
      [](TfrmJSScript& w) { QTest::keyClick(w.Editor->view(), Qt::Key_Return); },
  };
  for (const auto& leave : ways) {
    // A fresh window for each way, since a dialog keeps its result.
    TfrmJSScript window;
    window.show();
    leave(window);
    EXPECT_NE(window.result(), QDialog::Accepted);
  }
  TfrmJSScript window;
  window.show();
  window.activateWindow();
  // Activation is asynchronous. The focus and the F1 key depend on an active window, so the test
  // waits for it and stops if it does not come.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.Editor->setFocus();
  QTest::keyClick(window.Editor->view(), Qt::Key_F1);
  EXPECT_TRUE(services.Last("url").endsWith("methods.html#scriptwindow")) << services.Last("url").toStdString();
  window.btnClose->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

// Escape in the editor closes an open list first, and the window with the next press.
TEST_F(GuiTest, EscapeInTheScriptEditorClosesTheWindow) {
  TfrmJSScript window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.Editor->setFocus();
  // The list is opened directly, without typing, so that the first Escape has something to close.
  window.Editor->showList({"alpha", "beta"});
  QTest::keyClick(window.Editor->view(), Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible()) << "the list took the first Escape";
  QTest::keyClick(window.Editor->view(), Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

// ---- the console ----

class JSConsoleTest : public GuiTest {
 protected:
  // Runs a real script over three items and leaves its logs in the context, which every console
  // test then reads. The script's index counts from 0, so it throws for c.jpg, the third item,
  // after both of that item's log calls.
  JSConsoleTest() {
    for (const char* path : {"/data/a.txt", "/data/B.txt", "/data/c.jpg"})
      items.Add(std::make_unique<TRenInfo>(path, true, false));
    TBatchMethodScript method;
    method.PreScript = "log('before');";
    method.Script = "log('item ' + item.name); log('twice'); if (index == 2) throw new Error('boom'); return 'x';";
    method.Apply(items.Items(), context);
  }

  // The console as the next showing leaves it: the view's text and the note.
  using TShown = std::pair<QString, QString>;
  TShown Shown(TfrmJSConsole& console) {
    // Calls the filter's handler directly, so a test does not have to wait for the pause that
    // follows typing.
    console.cbFilterChange();
    return {console.Editor->text(), console.lblDesc->text()};
  }

  TBatchList items;
  TBatchRunContext context;
};

TEST_F(JSConsoleTest, EverythingShowsTheRunsErrorFirstThenItsLog) {
  TfrmJSConsole console(items, context.Script);
  console.show();
  // Showing the window is enough to fill it. The error comes first although it happened last; the
  // pre-script's line follows once, then the items' lines in list order. item.name has no
  // extension.
  EXPECT_EQ(console.Editor->text(),
            "Error: boom\nbefore\nitem a\ntwice\nitem B\ntwice\nitem c\ntwice");
  EXPECT_TRUE(console.lblDesc->isHidden());
  EXPECT_TRUE(console.Editor->isReadOnly());
}

TEST_F(JSConsoleTest, ItemNumberShowsThatItemsLogAndStatus) {
  TfrmJSConsole console(items, context.Script);
  console.cbFilter->setCurrentIndex(TfrmJSConsole::ItemNumber);
  // The field counts from 1, unlike the script's index: 2 is the second item, B.
  console.edtMatchNumber->setValue(2);
  // The error was thrown for the third item, yet the second one carries it in its status. The
  // pre-script's "before" belongs to no item and is missing here.
  EXPECT_EQ(Shown(console), TShown("item B\ntwice", "Invalid script: Error: boom"));
  EXPECT_FALSE(console.edtMatchNumber->isHidden());
  EXPECT_TRUE(console.edtMatch->isHidden());
  // There are only three items. A number past the end gives an empty view and an empty note, not
  // an error.
  console.edtMatchNumber->setValue(4);
  EXPECT_EQ(Shown(console), TShown("", ""));
}

// A regular-expression error wraps beside the fields: all of it inside the window, which keeps its size.
TEST_F(JSConsoleTest, ARegexErrorNoteStaysInsideTheWindow) {
  TfrmJSConsole console(items, context.Script);
  console.show();
  // Layout work is posted as events, so the window has its real size only after they have run. The
  // same holds for the note further down.
  QApplication::processEvents();
  const QSize size = console.size();
  console.cbFilter->setCurrentIndex(TfrmJSConsole::FilenameRegexMatch);
  console.edtMatch->setText("(unclosed [group");
  console.cbFilterChange();
  QApplication::processEvents();
  QLabel& note = *console.lblDesc;
  // Checks the premise first: a short message would fit on one line and the checks below would
  // prove nothing.
  ASSERT_GT(note.text().size(), 30) << note.text().toStdString();
  EXPECT_EQ(console.size(), size);
  // The note may sit inside another widget, so its corner is translated to the console's
  // coordinates before the comparison.
  EXPECT_TRUE(console.rect().contains(QRect(note.mapTo(&console, QPoint(0, 0)), note.size())));
  // heightForWidth() is the height the wrapped text needs at the width the label got; a lower
  // label would cut off lines.
  EXPECT_GE(note.height(), note.heightForWidth(note.width())) << "every wrapped line shows";
}

TEST_F(JSConsoleTest, FilenameMatchesCountTheItemsTheyShow) {
  struct TCase {
    int Mode;
    const char* Match;
    const char* Text;
    const char* Note;
  };
  // The match looks at the full path and ignores case: "b.TXT" finds /data/B.txt, and "/data/"
  // finds all three. An empty field matches nothing in either mode, although an empty regular
  // expression would fit every path. Offset 3 is the end of "a(b".
  const TCase cases[] = {
      {TfrmJSConsole::FilenameMatch, "", "", "0 matches"},
      {TfrmJSConsole::FilenameMatch, "b.TXT", "item B\ntwice", "1 match"},
      {TfrmJSConsole::FilenameMatch, "/data/", "item a\ntwice\nitem B\ntwice\nitem c\ntwice", "3 matches"},
      {TfrmJSConsole::FilenameRegexMatch, "", "", "0 matches"},
      {TfrmJSConsole::FilenameRegexMatch, "[ab]\\.TXT$", "item a\ntwice\nitem B\ntwice", "2 matches"},
      // A pattern that does not compile matches nothing and says why.
      {TfrmJSConsole::FilenameRegexMatch, "a(b", "", "missing closing parenthesis at offset 3"},
  };
  // One console serves all cases, so each case also shows that the text and note of the one before
  // are replaced.
  TfrmJSConsole console(items, context.Script);
  for (const TCase& c : cases) {
    console.cbFilter->setCurrentIndex(c.Mode);
    console.edtMatch->setText(c.Match);
    EXPECT_EQ(Shown(console), TShown(c.Text, c.Note)) << c.Match;
    EXPECT_FALSE(console.edtMatch->isHidden());
  }
}

TEST_F(JSConsoleTest, TypingInAMatchFieldRefreshesAfterThePause) {
  TfrmJSConsole console(items, context.Script);
  // The normal pause is checked before the override, which shortens it to keep the test quick.
  EXPECT_EQ(console.timerChange->Interval(), 500);
  TDebounceTimer::SetIntervalOverride(20);
  console.cbFilter->setCurrentIndex(TfrmJSConsole::FilenameMatch);
  console.edtMatch->setText("c.");
  // Nothing has been shown or refreshed yet, so the view is still empty right after typing.
  // QTRY_COMPARE then runs the event loop, which lets the timer fire.
  EXPECT_EQ(console.Editor->text(), "");
  QTRY_COMPARE(console.Editor->text(), QString("item c\ntwice"));
  console.cbFilter->setCurrentIndex(TfrmJSConsole::ItemNumber);
  console.edtMatchNumber->setValue(1);
  QTRY_COMPARE(console.Editor->text(), QString("item a\ntwice"));
  // The override is static and would stay in force for later tests; an empty optional takes it
  // away.
  TDebounceTimer::SetIntervalOverride(std::nullopt);
}

TEST_F(JSConsoleTest, ItsSettingsComeBackAfterASaveAndLoad) {
  // No filter has the index -1; the console is expected to fall back to Everything.
  Config().JsConsoleFilterIndex = -1;
  Config().JsConsoleFilterMatch = "jpg";
  Config().JsConsoleFilterMatchIndex = 3;
  {
    TfrmJSConsole console(items, context.Script);
    EXPECT_EQ(console.cbFilter->currentIndex(), TfrmJSConsole::Everything);
    EXPECT_EQ(console.edtMatch->text(), "jpg");
    EXPECT_EQ(console.edtMatchNumber->value(), 3);
    console.cbFilter->setCurrentIndex(TfrmJSConsole::FilenameRegexMatch);
    console.edtMatch->setText("^/x");
    console.edtMatchNumber->setValue(2);
    // The console stores its settings on closing, even when it is rejected.
    console.reject();
  }
  // The values in memory are thrown away first, so what is checked below can only have come from
  // the file.
  Config() = TConfig();
  Config().Load();
  EXPECT_EQ(Config().JsConsoleFilterIndex, TfrmJSConsole::FilenameRegexMatch);
  EXPECT_EQ(Config().JsConsoleFilterMatch, "^/x");
  EXPECT_EQ(Config().JsConsoleFilterMatchIndex, 2);
}

TEST_F(JSConsoleTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheConsoleStillCloses) {
  // A folder where the file belongs, and a full one where a broken file would be moved aside.
  const std::filesystem::path file = GetAppFilePath(TAppFileKind::SettingsFile);
  const std::filesystem::path aside = file.string() + ".bad";
  // Creating a child makes the settings path itself a folder that is not empty, so it can neither
  // be opened for writing nor be replaced by a file.
  std::filesystem::create_directories(file / "x");
  std::filesystem::create_directories(aside / "x");
  TfrmJSConsole console(items, context.Script);
  console.show();
  console.reject();
  // One message for the failed save, and closing goes on: the window is hidden with its normal
  // result.
  EXPECT_EQ(services.Count("error"), 1);
  EXPECT_TRUE(console.isHidden());
  EXPECT_EQ(console.result(), QDialog::Rejected);
  std::filesystem::remove_all(file);
  std::filesystem::remove_all(aside);
}

}  // namespace
}  // namespace qorv
