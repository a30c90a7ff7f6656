// The method editor frames, each through the table of its kind: what loading shows, what a user's change stores,
// the rules, the summaries and the insert-tag buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <fmt/format.h>

#include "GuiTestSupport.h"
#include "items/Json.h"
#include "base/ResourceStrings.h"
#include "settings/Config.h"
#include "base/Errors.h"
#include "engine/BatchMethod.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/MethodRegistry.h"
#include "gui/app/QorvApplication.h"
#include "gui/frames/MethodFrame.h"
#include "gui/frames/MethodFrameNewNameU.h"
#include "gui/main/MethodList.h"
#include "gui/widgets/InsertTagU.h"
#include "gui/widgets/TagWindow.h"

namespace qorv {
namespace {

// FindMethodClass's result is dereferenced unchecked, so id must be a registered kind. The method
// starts with what Create gives it, then the JSON is applied on top.
std::unique_ptr<TBatchMethod> LoadMethod(const char* id, const char* json) {
  auto method = FindMethodClass(id)->Create();
  method->LoadFromJSON(TJson::parse(json));
  return method;
}

// A frame made for a method of the kind with default values, then loaded with Method, OnChange counting.
struct TLoadedFrame {
  // Members are destroyed in reverse order, so Blank outlives the Frame that was created from it.
  std::unique_ptr<TBatchMethod> Blank;
  std::unique_ptr<TMethodFrame> Frame;
  // OnChange captures this to reach the counter, so the struct has to stay where it was
  // constructed.
  int Changes = 0;

  TLoadedFrame(TBatchMethod& method) {
    // The frame is created on a separate blank method, so values seen later must come from
    // LoadMethod and not from creation.
    Blank = FindMethodClass(method.GetMethodName())->Create();
    Frame = CreateMethodFrame(*Blank);
    // The callback is set before LoadMethod, so a load that wrongly reported a change would be
    // counted; the tests that expect Changes to be 0 after loading depend on this order.
    Frame->OnChange = [this](TMethodFrame&) { ++Changes; };
    Frame->LoadMethod(method);
  }
  template <class W = QWidget>
  W* Child(const char* name) const {
    // Finds a descendant by object name and type; null when the name is missing or the widget is
    // not a W, so the type argument also checks the kind of control.
    return Frame->findChild<W*>(name);
  }
};

// What a control shows: an edit's text, a check box's "1" or "0", a combo's item text, the caption of a page.
QString Shown(QWidget& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
  if (auto* check = qobject_cast<QCheckBox*>(&control)) return check->isChecked() ? "1" : "0";
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return combo->currentText();
  if (auto* pages = qobject_cast<QTabWidget*>(&control)) return pages->tabText(pages->currentIndex());
  // Matches no expected text in the tables, so a control of another type fails the comparison and
  // does not pass unnoticed.
  return "?";
}

// Changes Control as a user does, one keystroke at a time, calling Each after every keystroke: an edit gets Input
// typed at its end, a check box a Space, a combo the arrow keys until Input is its item.
void ChangeAsUser(QWidget& control, const QString& input, const std::function<void()>& each) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    // End puts the cursor behind the loaded text, so input is appended: "3" with input "0" becomes
    // "30". The expected values in the tables are built on that.
    QTest::keyClick(edit, Qt::Key_End);
    for (QChar c : input) {
      QTest::keyClicks(edit, QString(c));
      each();
    }
  } else if (auto* check = qobject_cast<QCheckBox*>(&control)) {
    // Space toggles the box, so input is ignored here and the tables give an empty string; the
    // result depends on the state loaded before.
    QTest::keyClick(check, Qt::Key_Space);
    each();
  } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
    const int target = combo->findText(input);
    // findText gives -1 for an unknown caption; without this check the loop below would never
    // reach its target. The assertion leaves only this function, the calling test goes on.
    ASSERT_GE(target, 0) << input.toStdString();
    // Walks item by item, so the items passed on the way are selected too and must each report a
    // change. The loop ends only if the keys move the index; a disabled combo ignores them, which
    // is why the caller asserts isEnabled first.
    while (combo->currentIndex() != target) {
      QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
      each();
    }
  } else if (auto* pages = qobject_cast<QTabWidget*>(&control)) {
    // The arrow keys go to the tab bar, the part of a tab widget that switches pages on Left and
    // Right.
    QTabBar* tabs = pages->tabBar();
    int target = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == input) target = i;
    // Stays -1 when no tab has the caption; the loop below could then not finish.
    ASSERT_GE(target, 0) << input.toStdString();
    while (pages->currentIndex() != target) {
      QTest::keyClick(tabs, pages->currentIndex() < target ? Qt::Key_Right : Qt::Key_Left);
      each();
    }
  } else {
    FAIL() << "no user change for " << control.objectName().toStdString();
  }
}

// One round trip for a method kind: load Fixture, compare Shown, perform Steps, then expect the
// loaded values with Changed laid over them.
struct TFrameCase {
  const char* Id;
  const char* Fixture;                                      // the method, with values other than the defaults
  std::vector<std::pair<const char*, const char*>> Shown;  // control -> what it shows after loading
  // The order matters, since a control must be enabled when its step comes. In "add", chkBackwards
  // is toggled before chkRegularExpressions because ticking the latter disables it. In "remove",
  // the type leaves "Character list" before chkRegularExpressions is used, as that type disables
  // the box. A control may appear more than once.
  std::vector<std::pair<const char*, const char*>> Steps;  // control -> the user's input, in order
  // Must name every key the steps alter: the whole saved method is compared, so an unlisted change
  // fails the test.
  const char* Changed;                                     // the keys the steps change, with their new values
};

// Edits are appended to and check boxes flipped. In "add", "x_" with the step "yz" is stored as
// "x_yz", and backwards goes from true to false. In "replace", occurrence 0 shows as "All", and
// choosing "3rd" stores 3.
const TFrameCase kFrameCases[] = {
    {"add",
     R"({"methodname":"add","position":"<Counter>","add":"x_","backwards":true,"applyto":"extension"})",
     {{"edtIndex", "<Counter>"}, {"edtAdd", "x_"}, {"chkBackwards", "1"}, {"chkRegularExpressions", "0"},
      {"cbApplyTo", "Extension"}},
     {{"edtAdd", "yz"}, {"chkBackwards", ""}, {"chkRegularExpressions", ""}, {"cbApplyTo", "Name and extension"},
      {"edtIndex", "1"}},
     R"({"position":"<Counter>1","add":"x_yz","backwards":false,"applyto":"nameandextension",
         "regularexpressions":true})"},
    {"move",
     R"({"methodname":"move","movefrom":"3","movecount":"2","moveto":"7","relative":true,"applyto":"extension"})",
     {{"edtMoveFrom", "3"}, {"edtMoveCount", "2"}, {"edtMoveTo", "7"}, {"chkRelative", "1"}, {"chkBackwards", "0"},
      {"cbApplyTo", "Extension"}},
     {{"edtMoveFrom", "0"}, {"edtMoveCount", "1"}, {"edtMoveTo", "-"}, {"chkRelative", ""}, {"chkBackwards", ""},
      {"chkRegularExpressions", ""}, {"cbApplyTo", "Name"}},
     R"({"movefrom":"30","movecount":"21","moveto":"7-","relative":false,"backwards":true,"applyto":"name",
         "regularexpressions":true})"},
    {"remove",
     R"({"methodname":"remove","removetype":"charlist","start":"4","count":"<Len>","pattern":"ab","charlist":"#",
         "casesensitive":true,"applyto":"nameandextension"})",
     {{"cbRemoveType", "Character list"}, {"edtStartingAt", "4"}, {"edtRemoveCount", "<Len>"}, {"edtPattern", "ab"},
      {"edtCharList", "#"}, {"chkCaseSensitive", "1"}, {"cbApplyTo", "Name and extension"}},
     {{"edtCharList", "$"}, {"chkCaseSensitive", ""}, {"cbRemoveType", "Pattern"}, {"edtPattern", "c"},
      {"cbRemoveType", "Position"}, {"edtStartingAt", "5"}, {"edtRemoveCount", "x"}, {"chkBackwards", ""},
      {"chkRegularExpressions", ""}, {"cbApplyTo", "Extension"}},
     R"({"removetype":"position","start":"45","count":"<Len>x","pattern":"abc","charlist":"#$",
         "casesensitive":false,"backwards":true,"regularexpressions":true,"applyto":"extension"})"},
    {"newcase",
     R"({"methodname":"newcase","newcasetype":"title","newcaselocation":"pattern","pattern":"a+",
         "regularexpressions":true,"posstart":"2","poscount":"3","applyto":"extension"})",
     {{"cbNewCase", "Title case"}, {"cbLocation", "Pattern"}, {"edtPattern", "a+"}, {"chkRegularExpressions", "1"},
      {"edtPosition", "2"}, {"edtCount", "3"}, {"cbApplyTo", "Extension"}},
     {{"cbNewCase", "Upper case"}, {"edtPattern", "b"}, {"chkRegularExpressions", ""}, {"cbLocation", "Position"},
      {"edtPosition", "1"}, {"edtCount", "0"}, {"cbApplyTo", "Name"}},
     R"({"newcasetype":"upper","newcaselocation":"position","pattern":"a+b","regularexpressions":false,
         "posstart":"21","poscount":"30","applyto":"name"})"},
    {"replace",
     R"({"methodname":"replace","replace":"a","replacewith":"b","casesensitive":true,"occurrence":0,
         "applyto":"extension"})",
     {{"edtReplace", "a"}, {"edtReplaceWith", "b"}, {"cbOccurrence", "All"}, {"chkCaseSensitive", "1"},
      {"chkRegularExpressions", "0"}, {"cbApplyTo", "Extension"}},
     {{"edtReplace", "c"}, {"edtReplaceWith", "d"}, {"cbOccurrence", "3rd"}, {"chkCaseSensitive", ""},
      {"chkRegularExpressions", ""}, {"cbApplyTo", "Name"}},
     R"({"replace":"ac","replacewith":"bd","casesensitive":false,"regularexpressions":true,"applyto":"name",
         "occurrence":3})"},
    {"removepattern",
     R"({"methodname":"removepattern","pattern":"x/y","regularexpressions":true,"applyto":"nameandextension"})",
     {{"edtPattern", "x/y"}, {"chkCaseSensitive", "0"}, {"chkRegularExpressions", "1"},
      {"cbApplyTo", "Name and extension"}},
     {{"edtPattern", "/z"}, {"chkCaseSensitive", ""}, {"chkRegularExpressions", ""}, {"cbApplyTo", "Extension"}},
     R"({"pattern":"x/y/z","casesensitive":true,"regularexpressions":false,"applyto":"extension"})"},
    {"trim",
     R"({"methodname":"trim","characters":"_-","location":"end","casesensitive":true,"applyto":"extension"})",
     {{"edtTrim", "_-"}, {"cbLocation", "End"}, {"chkCaseSensitive", "1"}, {"chkInverseMatch", "0"},
      {"cbApplyTo", "Extension"}},
     {{"edtTrim", "."}, {"cbLocation", "Start and end"}, {"chkCaseSensitive", ""}, {"chkInverseMatch", ""},
      {"cbApplyTo", "Name and extension"}},
     R"({"characters":"_-.","location":"start_and_end","applyto":"nameandextension","casesensitive":false,
         "inversematch":true})"},
    {"newname", R"({"methodname":"newname","mask":"<Name>_","tagpage":4,"applyto":"extension"})",
     {{"edtNewName", "<Name>_"}, {"PageControl1", "Image"}, {"cbApplyTo", "Extension"}},
     {{"edtNewName", "x"}, {"PageControl1", "Default"}, {"cbApplyTo", "Name and extension"}},
     R"({"mask":"<Name>_x","tagpage":1,"applyto":"nameandextension"})"},
    {"swap", R"({"methodname":"swap","separator":" - ","occurrence":1,"applyto":"extension"})",
     {{"edtSwap", " - "}, {"cbOccurrence", "1st"}, {"cbApplyTo", "Extension"}},
     {{"edtSwap", "x"}, {"cbOccurrence", "9th"}, {"cbApplyTo", "Name"}},
     R"({"separator":" - x","applyto":"name","occurrence":9})"},
};

using MethodFramesTest = GuiTest;

TEST_F(MethodFramesTest, LoadingShowsEveryFieldAndEachUserChangeStoresItOnce) {
  for (const TFrameCase& c : kFrameCases) {
    SCOPED_TRACE(c.Id);
    auto method = LoadMethod(c.Id, c.Fixture);
    // Saved after loading, not taken from the fixture text, so keys the fixture leaves out are
    // part of the comparison as well.
    const std::string loaded = method->SaveToJSON().dump();
    TLoadedFrame frame(*method);
    EXPECT_EQ(frame.Frame->objectName(), QString("MethodFrame_") + c.Id);
    for (const auto& [name, shown] : c.Shown) {
      QWidget* control = frame.Child(name);
      ASSERT_TRUE(control) << name;
      EXPECT_EQ(Shown(*control), shown) << name;
    }
    EXPECT_EQ(frame.Changes, 0);
    // Showing a method must not write to it, not even to normalise a value.
    EXPECT_EQ(method->SaveToJSON().dump(), loaded);

    for (const auto& [name, input] : c.Steps) {
      QWidget* control = frame.Child(name);
      ASSERT_TRUE(control) << name;
      // Stops before ChangeAsUser sends keys to a disabled control, where its loops for combos and
      // tabs would not end.
      ASSERT_TRUE(control->isEnabled()) << name;
      // The init capture copies the count at the start of the step, and mutable lets it grow by
      // one per keystroke. For "yz" starting at 0, the callback expects 1 and then 2, so a missing
      // report and a double one both fail.
      ChangeAsUser(*control, input, [&, before = frame.Changes]() mutable {
        EXPECT_EQ(frame.Changes, ++before) << name;
      });
    }
    TJson expected = TJson::parse(loaded);
    // update overwrites the listed keys and leaves the others as loaded, so this also proves that
    // the steps touched nothing else.
    expected.update(TJson::parse(c.Changed));
    EXPECT_EQ(method->SaveToJSON().dump(), expected.dump());
  }
}

// A method of Id from a few settings; the method name is added.
std::unique_ptr<TBatchMethod> Fixture(const char* id, const std::string& settings) {
  // Doubled braces are literal ones for fmt. Id "remove" with settings "removetype":"position"
  // gives {"methodname":"remove","removetype":"position"}. Settings must not be empty, or a
  // trailing comma would make the JSON invalid.
  return LoadMethod(id, fmt::format(R"({{"methodname":"{}",{}}})", id, settings).c_str());
}

TEST_F(MethodFramesTest, RemoveTypeShowsItsPanelsAndEnablesRegularExpressionsForPositionAndPattern) {
  struct TShows {
    // The expected state per remove type: the first four are panel visibility, Regex is whether
    // the regular expressions box is enabled.
    bool Position, Pattern, CharList, Options, Regex;
  };
  // Rows run parallel to types below. Row 0, position, shows its own panel and the options; row 7,
  // charlist, shows the options too but with the regular expressions box disabled; the rows of
  // zeros are types that need no input.
  const TShows shows[] = {{1, 0, 0, 1, 1}, {0, 1, 0, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 0}};
  const char* types[] = {"position",  "pattern",   "diacritics", "wordchars", "nonwordchars",
                         "uppercase", "lowercase", "charlist",   "numbers"};
  // The bound has to match the length of both arrays; a new type needs a row, a name and a higher
  // bound.
  for (int type = 0; type < 9; ++type) {
    SCOPED_TRACE(types[type]);
    auto method = Fixture("remove", fmt::format(R"("removetype":"{}")", types[type]));
    TLoadedFrame frame(*method);
    const TShows& want = shows[type];
    // The frame is never shown on screen, so isVisible would be false for every child. isHidden
    // tells whether the panel itself was hidden, which is what the rule sets.
    EXPECT_EQ(!frame.Child("pnlPosition")->isHidden(), want.Position);
    EXPECT_EQ(!frame.Child("pnlPattern")->isHidden(), want.Pattern);
    EXPECT_EQ(!frame.Child("pnlCharList")->isHidden(), want.CharList);
    EXPECT_EQ(!frame.Child("pnlPatternOptions")->isHidden(), want.Options);
    EXPECT_EQ(frame.Child("chkRegularExpressions")->isEnabled(), want.Regex);
    EXPECT_FALSE(frame.Child("pnlApplyTo")->isHidden());
  }
}

TEST_F(MethodFramesTest, RulesFollowTheLoadedValuesAndEveryChange) {
  // One dependency between a check box and another widget, tested in the state after loading and
  // again after one toggle.
  struct TRule {
    const char* Id;
    const char* Settings;
    const char* Toggle;  // a check box the user then ticks or unticks; the rule flips
    const char* Widget;
    bool Visible;  // false: the rule is about enabling
    // The expected state after loading; after the toggle the opposite is expected.
    bool Before;
  };
  const TRule rules[] = {
      {"add", R"("regularexpressions":true)", "chkRegularExpressions", "chkBackwards", false, false},
      {"move", R"("regularexpressions":false)", "chkRegularExpressions", "chkBackwards", false, true},
      {"move", R"("regularexpressions":false)", "chkRegularExpressions", "chkRelative", false, true},
      {"remove", R"("removetype":"position")", "chkRegularExpressions", "chkBackwards", false, true},
      {"replace", R"("regularexpressions":false)", "chkRegularExpressions", "lblDescription", true, true},
      {"removepattern", R"("regularexpressions":true)", "chkRegularExpressions", "lblDescription", true, false},
  };
  for (const TRule& r : rules) {
    SCOPED_TRACE(std::string(r.Id) + " " + r.Widget);
    auto method = Fixture(r.Id, r.Settings);
    TLoadedFrame frame(*method);
    QWidget* widget = frame.Child(r.Widget);
    // Reads the widget anew on each call, so the same lambda serves before and after the toggle.
    auto state = [&] { return r.Visible ? !widget->isHidden() : widget->isEnabled(); };
    EXPECT_EQ(state(), r.Before);
    QTest::keyClick(frame.Child(r.Toggle), Qt::Key_Space);
    EXPECT_EQ(state(), !r.Before);
    // Switching the dependent widget must not report a change of its own: one Space, one change.
    EXPECT_EQ(frame.Changes, 1);
  }
  // New Case: the pattern panel for the pattern location, the position panel for the position location.
  const char* locations[] = {"all", "firstletter", "firstletter_word", "pattern", "position"};
  // Index 3 is "pattern" and 4 is "position"; for the first three locations both panels are
  // expected to be hidden.
  for (int location = 0; location < 5; ++location) {
    auto method = Fixture("newcase", fmt::format(R"("newcaselocation":"{}")", locations[location]));
    TLoadedFrame frame(*method);
    EXPECT_EQ(!frame.Child("pnlPattern")->isHidden(), location == 3) << locations[location];
    EXPECT_EQ(!frame.Child("pnlPosition")->isHidden(), location == 4) << locations[location];
  }
}

TEST_F(MethodFramesTest, OccurrenceWithoutAnItemShowsTheFirst) {
  struct TCase {
    const char* Id;
    int Occurrence;
    const char* Shown;
  };
  // Values up to 9 have an item. For "replace" the first item is "All", so 10 and -1 fall back to
  // it; "swap" has no "All", so 0 and 10 show "1st".
  const TCase cases[] = {{"replace", 9, "9th"},  {"replace", 10, "All"}, {"replace", -1, "All"},
                         {"swap", 9, "9th"},     {"swap", 0, "1st"},     {"swap", 10, "1st"}};
  for (const TCase& c : cases) {
    auto method = Fixture(c.Id, fmt::format(R"("occurrence":{})", c.Occurrence));
    TLoadedFrame frame(*method);
    EXPECT_EQ(Shown(*frame.Child("cbOccurrence")), c.Shown) << c.Id << " " << c.Occurrence;
  }
}

TEST_F(MethodFramesTest, SummaryOfEachFrame) {
  struct TCase {
    const char* Id;
    const char* Settings;
    const char* Summary;
  };
  // Several cases also set values that must stay out of the summary: the pattern "p" for the types
  // that do not use it, the count for "move", the replacement for "replace". For "trim" the
  // summary is empty even with characters set.
  const TCase cases[] = {
      {"add", R"("position":"2","add":"x_")", "x_"},
      {"move", R"("movefrom":"3","moveto":"1","movecount":"4")", "3, 1"},
      {"remove", R"("removetype":"position","start":"2","count":"<Len>","pattern":"p")", "2, <Len>"},
      {"remove", R"("removetype":"pattern","pattern":"p","charlist":"c")", "p"},
      {"remove", R"("removetype":"charlist","pattern":"p","charlist":"c")", "c"},
      {"remove", R"("removetype":"uppercase","pattern":"p")", "Upper case"},
      {"newcase", R"("newcasetype":"title","newcaselocation":"firstletter_word")", "Title case, First letter in every word"},
      {"replace", R"("replace":"a","replacewith":"b")", "a"},
      {"removepattern", R"("pattern":"x/y")", "x/y"},
      {"trim", R"("characters":"_")", ""},
      {"swap", R"("separator":" - ")", " - "},
      {"newname", R"("mask":"<Name> <Inc Nr:1>")", "<Name> <Inc Nr:1>"},
  };
  for (const TCase& c : cases) {
    auto method = Fixture(c.Id, c.Settings);
    TLoadedFrame frame(*method);
    EXPECT_EQ(frame.Frame->GetSummary(), c.Summary) << c.Id << " " << c.Settings;
  }
}

TEST_F(MethodFramesTest, InsertTagButtonsOpenTheTagWindowForTheirEdit) {
  struct TCase {
    const char* Id;
    const char* Button;
    const char* Target;
    bool Numeric;
  };
  const TCase cases[] = {
      {"add", "btnInsertTagStartingIndex", "edtIndex", true},
      {"add", "btnInsertTagAdd", "edtAdd", true},
      {"move", "btnInsertTagMoveFrom", "edtMoveFrom", true},
      {"move", "btnInsertTagMoveCount", "edtMoveCount", true},
      {"move", "btnInsertTagMoveTo", "edtMoveTo", true},
      {"remove", "btnInsertTagStartingAt", "edtStartingAt", true},
      {"remove", "btnInsertTagRemoveCount", "edtRemoveCount", true},
      {"remove", "btnInsertTagPattern", "edtPattern", true},
      {"newcase", "btnInsertTag", "edtPattern", false},
      {"replace", "btnInsertTagReplace", "edtReplace", false},
      {"replace", "btnInsertTagReplaceWith", "edtReplaceWith", false},
      {"removepattern", "btnInsertTagPattern", "edtPattern", false},
  };
  // What the tag window was last asked for, written by the replacement installed below.
  struct TOpened {
    QWidget* Target = nullptr;
    bool Numeric = false;
    QCheckBox* Regex = nullptr;
  } opened;
  // Replaces the real tag window: it records the arguments and inserts a tag into the target, as a
  // user's choice would. The cast holds because the targets in the table are line edits.
  SetTagWindow([&](QWidget&, QWidget& target, bool numeric, QCheckBox* regex) {
    opened = {&target, numeric, regex};
    static_cast<QLineEdit&>(target).insert("<Name>");
    return true;
  });
  // A scope guard: the deleter removes the replacement on any exit, including a failed ASSERT. It
  // matters because the lambda refers to the local opened. The pointer only has to be non-null for
  // the deleter to run; nothing is freed.
  const std::unique_ptr<void, void (*)(void*)> uninstall(&opened, [](void*) { SetTagWindow({}); });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Button);
    // A neutral setting, given because Fixture needs at least one.
    auto method = Fixture(c.Id, R"("active":true)");
    TLoadedFrame frame(*method);
    // Cleared per case, so a button that opens nothing cannot pass with the values of the case
    // before.
    opened = {};
    auto* button = frame.Child<QToolButton>(c.Button);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(opened.Target, frame.Child(c.Target));
    EXPECT_EQ(opened.Numeric, c.Numeric);
    // Compares pointers, so it must be the box of this very frame.
    EXPECT_EQ(opened.Regex, frame.Child<QCheckBox>("chkRegularExpressions"));
    EXPECT_TRUE(frame.Child<QLineEdit>(c.Target)->text().endsWith("<Name>"));
    EXPECT_EQ(frame.Changes, 1);  // the inserted tag is stored like typing
  }
}

TEST_F(MethodFramesTest, LanguageSwitchRetranslatesCaptionsAndListsKeepingTheValues) {
  auto method = Fixture("trim", R"("location":"end","applyto":"extension")");
  const std::string loaded = method->SaveToJSON().dump();
  TLoadedFrame frame(*method);
  // Only three texts are replaced: a list item and a label of the trim frame, and an item of the
  // shared apply-to list.
  SetTranslations({{"tmethodframetrim.txtend", "Fin"},
                   {"tmethodframetrim.lbllocation.caption", "Emplacement :"},
                   {"lang.txtextension", "Extension (fr)"}});
  // The frame is already loaded, so its texts can only follow through this signal, which the test
  // emits by hand after changing the translations.
  emit GuiApp().languageChanged();
  auto* location = frame.Child<QComboBox>("cbLocation");
  // Still four items: the list must be renewed in place, not appended to.
  EXPECT_EQ(location->count(), 4);
  EXPECT_EQ(location->currentText(), "Fin");
  EXPECT_EQ(frame.Child<QLabel>("lblLocation")->text(), "Emplacement :");
  EXPECT_EQ(Shown(*frame.Child("cbApplyTo")), "Extension (fr)");
  ClearTranslations();
  emit GuiApp().languageChanged();
  EXPECT_EQ(location->currentText(), "End");
  // Renewing the combo items must neither count as a user's change nor alter the stored location
  // and apply-to values.
  EXPECT_EQ(frame.Changes, 0);
  EXPECT_EQ(method->SaveToJSON().dump(), loaded);
}

TEST_F(MethodFramesTest, EveryMethodClassHasAFrameOfItsOwnKind) {
  // Runs over the registry itself, so a kind registered without a frame fails here with no table
  // to extend.
  for (const TMethodClass& c : MethodClasses()) {
    SCOPED_TRACE(c.Id);
    const auto method = c.Create();
    // Loading refuses a method of another class, so a frame filed under the wrong kind throws here.
    const auto frame = CreateMethodFrame(*method);
    EXPECT_EQ(frame->objectName(), QString("MethodFrame_") + c.Id);
  }
}

TEST_F(MethodFramesTest, AKindWithoutAnEditorIsRefused) {
  TBatchMethodOutputFolder method;
  try {
    CreateMethodFrame(method);
    // Reached only if no exception came; FAIL records the failure and returns from the test.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown batch method: outputfolder");
  }
  // The method list refuses it too, and leaves no panel behind.
  QWidget container;
  // The layout is owned by container through its parent, so it needs no delete.
  new QVBoxLayout(&container);
  TMethodList list;
  list.Container = &container;
  // The method is handed over by unique_ptr; after the throw both the list and the container must
  // be as before.
  EXPECT_THROW(list.AddMethod(std::make_unique<TBatchMethodOutputFolder>(), 0), Exception);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(container.findChildren<QWidget*>("MethodPanel").isEmpty());
}

TEST_F(MethodFramesTest, NewNameShowsTheStoredTagPageOnlyWhenItIsOneOfTheShownPages) {
  // The page expected as the fallback; it differs from the pages stored below, so the two sources
  // can be told apart.
  Config().InsertTagPageIndex = TInsertTag::tpTime;
  // Without favourites their page is hidden; -1, 12 and beyond are no page.
  for (int page : {-1, 0, int{TInsertTag::tpCount}, 99, int{TInsertTag::tpGPS}}) {
    SCOPED_TRACE(page);
    auto method = Fixture("newname", fmt::format(R"("tagpage":{})", page));
    const std::string loaded = method->SaveToJSON().dump();
    TLoadedFrame frame(*method);
    auto& tags = *dynamic_cast<TMethodFrameNewName&>(*frame.Frame).Tags;
    // Of the five values only tpGPS is a page that can be shown; the others leave the configured
    // tpTime selected.
    EXPECT_EQ(tags.PageIndex(), page == TInsertTag::tpGPS ? TInsertTag::tpGPS : TInsertTag::tpTime);
    // Falling back is for display only: the stored page number, even an invalid one, survives
    // loading.
    EXPECT_EQ(method->SaveToJSON().dump(), loaded);
    EXPECT_EQ(frame.Changes, 0);
  }
  // With a favourite the page exists, so the same stored 0 that fell back above now selects it.
  // The setting comes before the frame is made.
  Config().FavTags = {"<Name>"};
  auto method = Fixture("newname", R"("tagpage":0)");
  TLoadedFrame frame(*method);
  EXPECT_EQ(dynamic_cast<TMethodFrameNewName&>(*frame.Frame).Tags->PageIndex(), TInsertTag::tpFav);
}

TEST_F(MethodFramesTest, NewNameTakesTagsFromItsCatalogueAndMasksFromThePatternDialog) {
  auto method = Fixture("newname", R"("mask":"<Name>")");
  // Refers to the same object as method, so Mask shows at once what the frame stores.
  auto& typed = dynamic_cast<TBatchMethodNewName&>(*method);
  TLoadedFrame frame(*method);
  auto& newName = dynamic_cast<TMethodFrameNewName&>(*frame.Frame);

  // The tag goes in at the cursor, so position 0 puts it before the loaded mask and gives "<Inc
  // Nr:1><Name>".
  newName.edtNewName->setCursorPosition(0);
  newName.Tags->InsertTagClick(*newName.Tags->Lines(TInsertTag::tpDefault).front());
  EXPECT_EQ(typed.Mask, "<Inc Nr:1><Name>");
  EXPECT_EQ(frame.Changes, 1);

  // Acts as the user inside the dialog: checks that it opens with the current mask, replaces the
  // text and presses OK, then returns the result the click produced.
  services.OnDialog = [](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtSelectedPattern")->text(), "<Inc Nr:1><Name>");
    dialog.findChild<QLineEdit*>("edtSelectedPattern")->setText("<Date> <Name>");
    dialog.findChild<QPushButton*>("btnOK")->click();
    return dialog.result();
  };
  newName.btnPatterns->click();
  EXPECT_EQ(services.Last("dialog"), "frmPattern");
  EXPECT_EQ(typed.Mask, "<Date> <Name>");
  // Taking over a whole mask counts as one change, however many characters differ.
  EXPECT_EQ(frame.Changes, 2);

  // The text is edited but the dialog ends as rejected, so neither the mask nor the change count
  // may move.
  services.OnDialog = [](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("edtSelectedPattern")->setText("dropped");
    return QDialog::Rejected;
  };
  newName.btnPatterns->click();
  EXPECT_EQ(typed.Mask, "<Date> <Name>");
  EXPECT_EQ(frame.Changes, 2);
}

}  // namespace
}  // namespace qorv
