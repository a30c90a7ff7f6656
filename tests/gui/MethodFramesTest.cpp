// The method editor frames, each through the table of its kind: what loading shows, what a user's change stores,
// the rules, the summaries and the insert-tag buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include "GuiTestSupport.h"
#include "core/Json.h"
#include "engine/BatchMethod.h"
#include "engine/MethodRegistry.h"
#include "gui/frames/MethodFrame.h"
#include "gui/main/MethodList.h"

namespace qorv {
namespace {

std::unique_ptr<TBatchMethod> LoadMethod(const char* id, const char* json) {
  auto method = FindMethodClass(id)->Create();
  method->LoadFromJSON(TJson::parse(json));
  return method;
}

// A frame made for a method of the kind with default values, then loaded with Method, OnChange counting.
struct TLoadedFrame {
  std::unique_ptr<TBatchMethod> Blank;
  std::unique_ptr<TMethodFrame> Frame;
  int Changes = 0;

  TLoadedFrame(TBatchMethod& method) {
    Blank = FindMethodClass(method.GetMethodName())->Create();
    Frame = CreateMethodFrame(*Blank);
    Frame->OnChange = [this](TMethodFrame&) { ++Changes; };
    Frame->LoadMethod(method);
  }
  template <class W = QWidget>
  W* Child(const char* name) const {
    return Frame->findChild<W*>(name);
  }
};

// What a control shows: an edit's text, a check box's "1" or "0", a combo's item text.
QString Shown(QWidget& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
  if (auto* check = qobject_cast<QCheckBox*>(&control)) return check->isChecked() ? "1" : "0";
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return combo->currentText();
  return "?";
}

// Changes Control as a user does, one keystroke at a time, calling Each after every keystroke: an edit gets Input
// typed at its end, a check box a Space, a combo the arrow keys until Input is its item.
void ChangeAsUser(QWidget& control, const QString& input, const std::function<void()>& each) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    QTest::keyClick(edit, Qt::Key_End);
    for (QChar c : input) {
      QTest::keyClicks(edit, QString(c));
      each();
    }
  } else if (auto* check = qobject_cast<QCheckBox*>(&control)) {
    QTest::keyClick(check, Qt::Key_Space);
    each();
  } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
    const int target = combo->findText(input);
    ASSERT_GE(target, 0) << input.toStdString();
    while (combo->currentIndex() != target) {
      QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
      each();
    }
  } else {
    FAIL() << "no user change for " << control.objectName().toStdString();
  }
}

struct TFrameCase {
  const char* Id;
  const char* Fixture;                                      // the method, with values other than the defaults
  std::vector<std::pair<const char*, const char*>> Shown;  // control -> what it shows after loading
  std::vector<std::pair<const char*, const char*>> Steps;  // control -> the user's input, in order
  const char* Changed;                                     // the keys the steps change, with their new values
};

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
};

using MethodFramesTest = GuiTest;

TEST_F(MethodFramesTest, LoadingShowsEveryFieldAndEachUserChangeStoresItOnce) {
  for (const TFrameCase& c : kFrameCases) {
    SCOPED_TRACE(c.Id);
    auto method = LoadMethod(c.Id, c.Fixture);
    const std::string loaded = method->SaveToJSON().dump();
    TLoadedFrame frame(*method);
    EXPECT_EQ(frame.Frame->objectName(), QString("MethodFrame_") + c.Id);
    for (const auto& [name, shown] : c.Shown) {
      QWidget* control = frame.Child(name);
      ASSERT_TRUE(control) << name;
      EXPECT_EQ(Shown(*control), shown) << name;
    }
    EXPECT_EQ(frame.Changes, 0);
    EXPECT_EQ(method->SaveToJSON().dump(), loaded);

    for (const auto& [name, input] : c.Steps) {
      QWidget* control = frame.Child(name);
      ASSERT_TRUE(control) << name;
      ASSERT_TRUE(control->isEnabled()) << name;
      ChangeAsUser(*control, input, [&, before = frame.Changes]() mutable {
        EXPECT_EQ(frame.Changes, ++before) << name;
      });
    }
    TJson expected = TJson::parse(loaded);
    expected.update(TJson::parse(c.Changed));
    EXPECT_EQ(method->SaveToJSON().dump(), expected.dump());
  }
}

}  // namespace
}  // namespace qorv
