// The Renumber, Timestamp, List replace and List editor frames: loading, user changes, rules and summaries.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "items/BatchList.h"
#include "items/RenInfo.h"

#include "GuiTestSupport.h"
#include "items/Json.h"
#include "engine/BatchMethod.h"
#include "engine/MethodRegistry.h"
#include "gui/frames/MethodFrame.h"
#include "gui/frames/MethodFrameListReplaceU.h"
#include "gui/frames/MethodFrameListU.h"
#include "gui/frames/MethodFrameRenumberU.h"
#include "gui/frames/MethodFrameTimestampU.h"
#include "gui/main/MethodList.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/DebounceTimer.h"
#include "metadata/MetaData.h"

namespace qorv {
namespace {

// A method of Id with Settings merged over its defaults, and its frame with a counting callback.
struct TLoadedFrame {
  // Declared before Frame so that it is destroyed after it: the frame is built on this method and
  // works on it for its whole life.
  std::unique_ptr<TBatchMethod> Method;
  std::unique_ptr<TMethodFrame> Frame;
  int Changes = 0;

  // The callback captures this object's address, so a TLoadedFrame must stay where it was built
  // and not be moved. Counting starts once the frame has been created.
  TLoadedFrame(const char* id, const TJson& settings) : Method(FindMethodClass(id)->Create()) {
    TJson json = Method->SaveToJSON();
    // A merge patch replaces the named keys and leaves the others at their defaults. Arrays are
    // replaced whole, so a fixture has to give every entry of a list.
    json.merge_patch(settings);
    Method->LoadFromJSON(json);
    Frame = CreateMethodFrame(*Method);
    Frame->OnChange = [this](TMethodFrame&) { ++Changes; };
  }
  // Finds a control by object name and type. EXPECT is used because ASSERT cannot stand in a
  // function that returns a value, so a wrong name is reported and the caller still receives null.
  template <class W>
  W* Get(const char* name) const {
    W* widget = Frame->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  std::string Json() const { return DumpJson(Method->SaveToJSON()); }
};

// What a control shows, as one text: an edit's text, "1"/"0" for a check box, a combo's current text.
QString Shown(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->isChecked() ? "1" : "0";
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  // An unsupported kind of control gives a text that matches none of the expected ones, so it
  // fails the comparison instead of passing unnoticed.
  return "?";
}

using TUserChange = std::function<void(TLoadedFrame&)>;
// A user change and the settings it leaves in the method.
struct TChangeStep {
  // Settings is a merge patch on the state left by the steps before it, not a full set of
  // settings. "{}" stands for a change that is reported but alters no setting.
  TUserChange Do;
  const char* Settings;
};
// One row of the table test: Fixture is loaded into the method named by Id, Shows is checked
// before anything is touched, and then Steps run in order on the same frame.
struct TFrameCase {
  const char* Id;
  const char* Fixture;
  std::vector<std::pair<const char*, QString>> Shows;
  std::vector<TChangeStep> Steps;
};

// The returned function keeps the two pointers and not the characters. It runs long after this
// call, so the arguments must be string literals or live as long as the table does.
TUserChange Type(const char* name, const char* text) {
  return [=](TLoadedFrame& f) {
    QLineEdit* edit = f.Get<QLineEdit>(name);
    // Replacing the whole text is one change: the selection is cut and the text pasted in one go.
    edit->selectAll();
    edit->insert(text);
  };
}
TUserChange Click(const char* name) {
  return [=](TLoadedFrame& f) { QTest::mouseClick(f.Get<QCheckBox>(name), Qt::LeftButton); };
}
// A combo box signals a change only when the index differs from the current one, so a step must
// pick another entry than the fixture or an earlier step left selected.
TUserChange Pick(const char* name, int index) {
  return [=](TLoadedFrame& f) { f.Get<QComboBox>(name)->setCurrentIndex(index); };
}

// Types Text into a cell of the List replace grid through its editor and waits out the (shortened) timer.
TUserChange EditCell(int row, int column, const char* text) {
  return [=](TLoadedFrame& f) {
    auto* grid = f.Get<QTableWidget>("edtReplaceValues");
    const int before = f.Changes;
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    // The grid creates its cell editor as a child of the viewport when editing begins, so it can
    // be found only after editItem.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return has put the text into the cell by now, but the method hears of it only when the timer
    // runs out. No events have been processed in between that could let it fire.
    EXPECT_EQ(f.Changes, before) << "not before the pause";
    // Keeps processing events until the callback has run, or fails after a time limit. A fixed
    // wait would be either slow or unreliable.
    QTRY_VERIFY(f.Changes > before);
  };
}

// The steps of a case build on each other. In the renumber case the position goes from 2 to 3 and
// the difference from -3 to 5, and both stay so for the later steps. Typing "x" into edtSkip
// counts as a change, yet the stored skip remains 2, hence the empty patch.
const TFrameCase kFrameCases[] = {
    {"list",
     R"({"newnames": "one.jpg\r\ntwo.jpg\r\n", "applyto": "nameandextension"})",
     {{"cbApplyTo", "Name and extension"}},
     {{[](TLoadedFrame& f) {
         auto* editor = f.Get<TCodeEditor>("NewNames");
         // The settings separate names with CR LF and end with a break, while the editor holds
         // plain LF and shows no empty line for that last break.
         EXPECT_EQ(editor->text(), "one.jpg\ntwo.jpg");
         // Puts the caret after "two": 7 characters of "one.jpg", one break and 3 more make
         // position 11. The X therefore lands before ".jpg" and the stored name becomes
         // "twoX.jpg".
         editor->setCurrentPosition(std::string_view("one.jpg\ntwo").size());
         QTest::keyClicks(editor->view(), "X");
       },
       R"({"newnames": "one.jpg\r\ntwoX.jpg\r\n"})"},
      {Pick("cbApplyTo", 1), R"({"applyto": "extension"})"}}},
    {"listreplace",
     R"j({"replace": ["a", "b=c"], "replacewith": ["x", "(?:y)"], "casesensitive": true,
         "regularexpressions": true, "applyto": "extension"})j",
     {{"chkCaseSensitive", "1"}, {"chkRegularExpressions", "1"}, {"cbApplyTo", "Extension"}},
     {{EditCell(1, 1, "z"), R"({"replacewith": ["x", "z"]})"},
      {EditCell(0, 0, "A"), R"({"replace": ["A", "b=c"]})"},
      {Click("chkCaseSensitive"), R"({"casesensitive": false})"},
      {Click("chkRegularExpressions"), R"({"regularexpressions": false})"},
      {Pick("cbApplyTo", 0), R"({"applyto": "name"})"}}},
    {"renumber",
     R"({"numberposition": 2, "change": "relative", "newnumber": 7, "numberdifference": -3, "skip": 2,
         "zeropad": "manual", "numberlength": 4, "applyto": "extension", "negativenumbers": true})",
     {{"edtNumberPosition", "2"}, {"cbChangeTo", "Relative to existing number"}, {"edtNewNumber", "7"},
      {"edtSkip", "2"}, {"edtNumberDifference", "-3"}, {"chkNegative", "1"}, {"cbPadding", "Manual"},
      {"edtLength", "4"}, {"cbApplyTo", "Extension"}},
     {{Type("edtNumberPosition", "3"), R"({"numberposition": 3})"},
      {Type("edtNumberDifference", "5"), R"({"numberdifference": 5})"},
      {Click("chkNegative"), R"({"negativenumbers": false})"},
      {Pick("cbChangeTo", 0), R"({"change": "absolute"})"},
      {Type("edtNewNumber", "10"), R"({"newnumber": 10})"},
      {Type("edtSkip", "x"), "{}"},
      {Type("edtLength", "6"), R"({"numberlength": 6})"},
      {Pick("cbPadding", 2), R"({"zeropad": "no"})"},
      {Pick("cbApplyTo", 2), R"({"applyto": "nameandextension"})"}}},
    {"timestamp",
     R"({"applyto": "created,modified", "change": "absolute", "year": 2020, "month": 5, "day": 17, "hour": 8,
         "minute": 30, "second": 15, "pattern": "<Year>_<Month>", "metadatafield": "EXIF:DateTimeOriginal"})",
     {{"chkApplyToCreated", "1"}, {"chkApplyToAccessed", "0"}, {"chkApplyToModified", "1"},
      {"cbSetTo", "Absolute date and time"}, {"edtYear", "2020"}, {"edtMonth", "5"}, {"edtDay", "17"},
      {"edtHour", "8"}, {"edtMin", "30"}, {"edtSec", "15"}, {"edtPattern", "<Year>_<Month>"},
      {"cbMetadataField", "EXIF:DateTimeOriginal"}},
     {{Click("chkApplyToCreated"), R"({"applyto": "modified"})"},
      {Click("chkApplyToAccessed"), R"({"applyto": "accessed,modified"})"},
      {Type("edtYear", "2021"), R"({"year": 2021})"},
      {Type("edtMonth", "6"), R"({"month": 6})"},
      {Type("edtDay", "1"), R"({"day": 1})"},
      {Type("edtHour", "9"), R"({"hour": 9})"},
      {Type("edtMin", "0"), R"({"minute": 0})"},
      {Type("edtSec", "59"), R"({"second": 59})"},
      {Pick("cbSetTo", 7), R"({"change": "filenamepattern"})"},
      {Type("edtPattern", "<Day>"), R"({"pattern": "<Day>"})"},
      {Pick("cbSetTo", 9), R"({"change": "metadata"})"},
      {[](TLoadedFrame& f) {
         // The box is editable, so a field name that is not in its list is entered through its
         // line edit, again as one replacement and one change.
         QComboBox* combo = f.Get<QComboBox>("cbMetadataField");
         combo->lineEdit()->selectAll();
         combo->lineEdit()->insert("XMP:CreateDate");
       },
       R"({"metadatafield": "XMP:CreateDate"})"}}},
};

class MethodFramesBTest : public GuiTest {
 protected:
  // The override is static and so reaches every debounce timer, including those inside frames. The
  // short interval keeps the grid steps quick.
  MethodFramesBTest() { TDebounceTimer::SetIntervalOverride(10); }
  // Takes the override back, or tests that run later in the same process would inherit the short
  // interval.
  ~MethodFramesBTest() override { TDebounceTimer::SetIntervalOverride(std::nullopt); }
};

TEST_F(MethodFramesBTest, LoadingShowsEveryFieldAndEachUserChangeIsStoredOnce) {
  for (const TFrameCase& c : kFrameCases) {
    SCOPED_TRACE(c.Id);
    TLoadedFrame f(c.Id, ParseJson(c.Fixture, "fixture"));
    const std::string loaded = f.Json();
    // Guards the checks below: with a fixture equal to the defaults, a frame that ignored its
    // method could still show the expected texts.
    EXPECT_NE(loaded, DumpJson(FindMethodClass(c.Id)->Create()->SaveToJSON())) << "the fixture sets nothing";
    for (const auto& [name, text] : c.Shows) EXPECT_EQ(Shown(f.Get<QWidget>(name)), text) << name;
    EXPECT_EQ(f.Changes, 0);
    // Building the frame and reading its controls must leave the method as it was loaded, with no
    // value rounded, reordered or filled in by a control.
    EXPECT_EQ(f.Json(), loaded);

    // Starts from what the method saved and not from the fixture, so settings that the fixture
    // leaves out are compared as well.
    TJson expected = ParseJson(loaded, "loaded");
    int changes = 0;
    for (const TChangeStep& step : c.Steps) {
      step.Do(f);
      expected.merge_patch(ParseJson(step.Settings, "step"));
      // Exactly one notification for a step: a control that reports twice fails here, and so does
      // one that stays silent.
      EXPECT_EQ(f.Changes, ++changes) << step.Settings;
      // The whole settings are compared, so a step that also disturbs another field is caught, not
      // just one that stores the wrong value.
      EXPECT_EQ(f.Json(), DumpJson(expected)) << step.Settings;
    }
  }
}

// The summary is the new number in absolute mode and the signed difference in relative mode, where
// zero reads "+0" and 12 reads "+12". The length controls depend on manual padding alone, not on
// the mode.
TEST_F(MethodFramesBTest, RenumberShowsThePanelsOfItsModes) {
  struct TCase {
    const char* Settings;
    bool Absolute, Relative, Length;
    const char* Summary;
  } cases[] = {
      {R"({"change": "absolute", "newnumber": 4, "zeropad": "auto"})", true, false, false, "4"},
      {R"({"change": "relative", "numberdifference": 0, "zeropad": "manual"})", false, true, true, "+0"},
      {R"({"change": "relative", "numberdifference": 12, "zeropad": "no"})", false, true, false, "+12"},
      {R"({"change": "relative", "numberdifference": -2, "zeropad": "auto"})", false, true, false, "-2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Settings);
    TLoadedFrame f("renumber", ParseJson(c.Settings, "case"));
    auto& frame = dynamic_cast<TMethodFrameRenumber&>(*f.Frame);
    // isVisible is true only when the parents are shown too, so without this call every panel
    // would count as hidden.
    frame.show();
    EXPECT_EQ(frame.pnlAbsoluteNumber->isVisible(), c.Absolute);
    EXPECT_EQ(frame.pnlRelativeNumber->isVisible(), c.Relative);
    EXPECT_EQ(frame.edtLength->isVisible(), c.Length);
    EXPECT_EQ(frame.lblLength->isVisible(), c.Length);
    EXPECT_EQ(frame.GetSummary(), c.Summary);
    // Only a visible panel has a position worth checking. It must begin below the number row and
    // end above the padding row, without touching either.
    if (c.Relative) {  // directly below the number-position row
      EXPECT_GT(frame.pnlRelativeNumber->y(), frame.pnlNumber->geometry().bottom());
      EXPECT_LT(frame.pnlRelativeNumber->geometry().bottom(), frame.pnlPadding->y());
    }
  }
}

TEST_F(MethodFramesBTest, ChoosingManualPaddingShowsTheLength) {
  TLoadedFrame f("renumber", TJson::object());
  auto& frame = dynamic_cast<TMethodFrameRenumber&>(*f.Frame);
  frame.show();
  // Index 1 is manual padding. It is chosen again before the second way out, so that leaving it
  // for 0 and for 2 each has to hide a length that was on view.
  for (auto [index, shown] : {std::pair{1, true}, std::pair{0, false}, std::pair{1, true}, std::pair{2, false}}) {
    frame.cbPadding->setCurrentIndex(index);
    EXPECT_EQ(frame.edtLength->isVisible(), shown) << index;
  }
}

TEST_F(MethodFramesBTest, TimestampShowsThePanelOfEachChange) {
  // Change value -> date/time parts, pattern, metadata panel shown.
  const std::tuple<const char*, bool, bool, bool> cases[] = {
      {"created", false, false, false},      {"accessed", false, false, false},
      {"modified", false, false, false},     {"image", false, false, false},
      {"absolute", true, false, false},      {"relative", true, false, false},
      {"filenamepattern", false, true, false}, {"dirnamepattern", false, true, false},
      {"now", false, false, false},          {"metadata", false, false, true},
  };
  for (const auto& [change, parts, pattern, metadata] : cases) {
    SCOPED_TRACE(change);
    TLoadedFrame f("timestamp", TJson{{"change", change}});
    auto& frame = dynamic_cast<TMethodFrameTimestamp&>(*f.Frame);
    frame.show();
    EXPECT_EQ(frame.pnlDateTimeParts->isVisible(), parts);
    EXPECT_EQ(frame.pnlPattern->isVisible(), pattern);
    EXPECT_EQ(frame.pnlMetadata->isVisible(), metadata);
    // The entry's data holds the enum value, so the order of the entries in the box may differ
    // from the order of the enum.
    EXPECT_EQ(frame.cbSetTo->currentData().toInt(), static_cast<int>(StrToTimestampChange(change)));
    EXPECT_EQ(frame.GetSummary(), frame.cbSetTo->currentText().toStdString());
  }
}

TEST_F(MethodFramesBTest, TimestampTicksGiveApplyToBitsAndAnUnknownChangeShowsNow) {
  TLoadedFrame f("timestamp", TJson::object());
  auto& frame = dynamic_cast<TMethodFrameTimestamp&>(*f.Frame);
  auto& method = dynamic_cast<TBatchMethodTimestamp&>(*f.Method);
  frame.chkApplyToModified->setChecked(true);
  frame.chkApplyToAccessed->setChecked(true);
  EXPECT_EQ(method.ApplyTo, tsModified | tsAccessed);
  // Pins the sum as a plain number. Comparing with the constants alone would still pass if the
  // values behind them changed.
  EXPECT_EQ(method.ApplyTo, 6);

  // 42 stands for a value that the box has no entry for. A new frame is loaded from it, because
  // the first one has already shown the method and would not read it again by itself.
  method.Change = static_cast<TTimestampChange>(42);
  TMethodFrameTimestamp fresh;
  fresh.LoadMethod(method);
  EXPECT_EQ(fresh.cbSetTo->currentText(), "Now");
  EXPECT_EQ(fresh.GetSummary(), "Now");
}

TEST_F(MethodFramesBTest, TheMetadataFieldListHoldsTheDateKeysSeenSoFarAndKeepsTheTypedText) {
  TLoadedFrame f("timestamp", TJson{{"change", "metadata"}, {"metadatafield", "typed"}});
  auto& frame = dynamic_cast<TMethodFrameTimestamp&>(*f.Frame);
  frame.show();
  // Counts the known keys that contain "date" or "time" in any case; a key with both, such as
  // "ShotDateTime", counts once. The key list is shared by all dictionaries and may hold names
  // from earlier tests, so the expected number is worked out and not fixed.
  const auto dateKeys = [] {
    int n = 0;
    for (const std::string& key : TMetaDataDictionary::GetAllKeyNames())
      n += QString::fromStdString(key).contains("date", Qt::CaseInsensitive) ||
           QString::fromStdString(key).contains("time", Qt::CaseInsensitive);
    return n;
  };
  // Opening the list is what fills it. A key that turns up later appears at the next opening,
  // which is why the popup is hidden and shown again below.
  frame.cbMetadataField->showPopup();
  EXPECT_EQ(frame.cbMetadataField->count(), dateKeys());
  frame.cbMetadataField->hidePopup();

  // Adding a value to any dictionary makes its name known to the shared key list; the frame never
  // sees this object.
  TMetaDataDictionary dictionary;
  dictionary.AddValue("Test:ShotDateTime", "2020:01:01 10:00:00");
  dictionary.AddValue("Test:CameraModel", "X");
  frame.cbMetadataField->showPopup();
  EXPECT_GE(frame.cbMetadataField->findText("Test:ShotDateTime"), 0);
  EXPECT_EQ(frame.cbMetadataField->findText("Test:CameraModel"), -1);
  // Refilling the entries must neither replace the text the user typed nor report a change, or
  // opening the list would alter the method.
  EXPECT_EQ(frame.cbMetadataField->currentText(), "typed");
  frame.cbMetadataField->hidePopup();
  EXPECT_EQ(f.Changes, 0);
}

QStringList Rows(const QTableWidget& grid) {
  QStringList rows;
  for (int row = 0; row < grid.rowCount(); ++row) {
    // A cell that was never set has no item, and item returns null for it. It reads as empty text
    // here, so a row without a second value gives "c|".
    const QTableWidgetItem* a = grid.item(row, 0);
    const QTableWidgetItem* b = grid.item(row, 1);
    rows << (a ? a->text() : "") + "|" + (b ? b->text() : "");
  }
  return rows;
}

TEST_F(MethodFramesBTest, ListReplaceShowsEveryEntryOfUnevenListsAndKeepsThemOnAChange) {
  TLoadedFrame f("listreplace", TJson{{"replace", {"a", "b", "c"}}, {"replacewith", {"x", "y"}}});
  auto& frame = dynamic_cast<TMethodFrameListReplace&>(*f.Frame);
  auto& method = dynamic_cast<TBatchMethodListReplace&>(*f.Method);
  EXPECT_EQ(frame.edtReplaceValues->horizontalHeaderItem(0)->text(), "Replace");
  EXPECT_EQ(frame.edtReplaceValues->horizontalHeaderItem(1)->text(), "Replace with");
  EXPECT_EQ(Rows(*frame.edtReplaceValues), QStringList({"a|x", "b|y", "c|"}));
  // Any change of a control stores the grid as well. The missing partner of "c" is stored as an
  // empty text, so both lists now have three entries and stay paired by index.
  frame.chkCaseSensitive->setChecked(true);
  EXPECT_EQ(method.ReplaceText, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(method.ReplaceWith, (std::vector<std::string>{"x", "y", ""}));
}

TEST_F(MethodFramesBTest, ListReplaceTypingReachesTheMethodOnceThePauseIsOver) {
  // Lifts the fixture's override so that the frame's own pause of 300 can be read. The override of
  // 40 set further down applies to a timer that already exists.
  TDebounceTimer::SetIntervalOverride(std::nullopt);
  TLoadedFrame f("listreplace", TJson{{"replace", {"a"}}, {"replacewith", {"x"}}});
  auto& frame = dynamic_cast<TMethodFrameListReplace&>(*f.Frame);
  auto& method = dynamic_cast<TBatchMethodListReplace&>(*f.Method);
  EXPECT_EQ(frame.ValuesTimer->Interval(), 300);
  EXPECT_FALSE(frame.ValuesTimer->IsPending()) << "loading starts no timer";
  TDebounceTimer::SetIntervalOverride(40);
  frame.edtReplaceValues->item(0, 1)->setText("x1");
  frame.edtReplaceValues->item(0, 1)->setText("x12");
  // Two edits in a row with no events processed between them: the method still has its old value
  // and the timer is waiting. Both edits then arrive as one change carrying the last text.
  EXPECT_EQ(method.ReplaceWith, std::vector<std::string>{"x"});
  EXPECT_TRUE(frame.ValuesTimer->IsPending());
  QTRY_COMPARE(f.Changes, 1);
  EXPECT_EQ(method.ReplaceWith, std::vector<std::string>{"x12"});
  // Waits longer than the interval of 40, so a second notification would have had time to arrive.
  QTest::qWait(60);
  EXPECT_EQ(f.Changes, 1);
}

TEST_F(MethodFramesBTest, ListReplaceRowsComeAndGoAtOnce) {
  TLoadedFrame f("listreplace", TJson{{"replace", {"a", "b", "c"}}, {"replacewith", {"x", "y", "z"}}});
  auto& frame = dynamic_cast<TMethodFrameListReplace&>(*f.Frame);
  // The grid needs a real size and must be shown for its scroll bar to have a range, which the
  // check after adding rows relies on.
  frame.resize(400, 300);
  frame.show();

  frame.edtReplaceValues->setCurrentCell(1, 0);
  QTest::mouseClick(frame.btnRemove, Qt::LeftButton);
  // Removing a row is reported at once, without the pause that typing has. Both lists lose the
  // entry at the same index, here "b" and "y".
  EXPECT_EQ(f.Changes, 1);
  EXPECT_EQ(f.Json(), DumpJson(ParseJson(R"({"methodname": "listreplace", "active": true, "replace": ["a", "c"],
      "replacewith": ["x", "z"], "casesensitive": false, "regularexpressions": false, "applyto": "name"})", "x")));

  frame.edtReplaceValues->setCurrentCell(0, 1);
  frame.mniRemoveRow->trigger();
  EXPECT_EQ(f.Changes, 2);
  EXPECT_EQ(Rows(*frame.edtReplaceValues), QStringList{"c|z"});

  for (int i = 0; i < 9; ++i) QTest::mouseClick(frame.btnAdd, Qt::LeftButton);
  EXPECT_EQ(frame.edtReplaceValues->rowCount(), 10);
  // How many rows fit depends on font and style, so the expected position is limited to what the
  // bar can reach.
  EXPECT_EQ(frame.edtReplaceValues->verticalScrollBar()->value(),
            std::min(5, frame.edtReplaceValues->verticalScrollBar()->maximum()));
  EXPECT_EQ(f.Changes, 2) << "an empty row changes nothing yet";

  // Answers are queued before the action that asks and are used up in order, so a missing or extra
  // one would shift the replies to later questions.
  services.Answers.push_back(false);
  frame.mniClear->trigger();
  EXPECT_EQ(services.Last("yesno"), "Remove all rows?");
  EXPECT_EQ(frame.edtReplaceValues->rowCount(), 10);
  EXPECT_EQ(f.Changes, 2);
  services.Answers.push_back(true);
  frame.mniClear->trigger();
  EXPECT_EQ(frame.edtReplaceValues->rowCount(), 0);
  EXPECT_EQ(f.Changes, 3);
  auto& method = dynamic_cast<TBatchMethodListReplace&>(*f.Method);
  EXPECT_TRUE(method.ReplaceText.empty());
  EXPECT_TRUE(method.ReplaceWith.empty());
}

// Reads in binary mode, so that line breaks are compared as they are in the file and not as the
// platform translates them.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(MethodFramesBTest, ListLoadsFileNamesFromAnyListFileAndSavesPlainLines) {
  TLoadedFrame f("list", TJson::object());
  auto& frame = dynamic_cast<TMethodFrameList&>(*f.Frame);
  auto& method = dynamic_cast<TBatchMethodList&>(*f.Method);
  const std::filesystem::path dir = test::NewTempDir("list");
  const std::filesystem::path in = dir / "in.txt";
  // One file with everything the loader has to cope with: a byte order mark, a Unix and a Windows
  // path, and lines ended by CR LF and by a lone CR. Just the last part of each path is kept.
  std::ofstream(in, std::ios::binary) << "\xEF\xBB\xBF/home/ana/Photos/a b.jpg\r\nc.jpg\r\nC:\\scans\\d.png\re.png";

  // An empty list of files is how the open dialog reports that the user cancelled.
  services.Answers.push_back(QStringList{});
  frame.btnLoad->click();
  EXPECT_EQ(f.Changes, 0) << "cancelled";
  services.Answers.push_back(QStringList{QString::fromStdString(in.string())});
  frame.btnLoad->click();
  EXPECT_EQ(services.Last("open"), "Load list");
  EXPECT_EQ(method.NewNames, (std::vector<std::string>{"a b.jpg", "c.jpg", "d.png", "e.png"}));
  EXPECT_EQ(f.Changes, 1);
  EXPECT_EQ(frame.GetSummary(), "");

  const std::filesystem::path out = dir / "out.txt";
  services.Answers.push_back(QString::fromStdString(out.string()));
  frame.btnSave->click();
  EXPECT_EQ(services.Count("yesno"), 0) << "a new file is written without asking";
  EXPECT_EQ(ReadAll(out), "a b.jpg\nc.jpg\nd.png\ne.png\n");

  frame.NewNames->setText("x");
  // Two answers for one click: first the file from the save dialog, then the reply to the question
  // about overwriting it.
  services.Answers.push_back(QString::fromStdString(out.string()));
  services.Answers.push_back(false);
  frame.btnSave->click();
  EXPECT_TRUE(services.Last("yesno").contains(QString::fromStdString(out.string())));
  EXPECT_EQ(ReadAll(out), "a b.jpg\nc.jpg\nd.png\ne.png\n") << "No writes nothing";
  services.Answers.push_back(QString::fromStdString(out.string()));
  services.Answers.push_back(true);
  frame.btnSave->click();
  EXPECT_EQ(ReadAll(out), "x\n");
}

TEST_F(MethodFramesBTest, ListPopulatesFromTheMainWindowsCurrentList) {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  for (const char* path : {"/p/photo.jpg", "/p/README"}) window.FilesList().Add(std::make_unique<TRenInfo>(path, true));
  window.FoldersList().Add(std::make_unique<TRenInfo>("/p/holiday.2024", false));
  const TJson settings = {{"applyto", "extension"}};
  auto& ui = window.Methods().MethodList()[window.Methods().AddNewMethod(*FindMethodClass("list"), true, &settings)];
  auto& frame = dynamic_cast<TMethodFrameList&>(*ui.Frame);
  auto& method = dynamic_cast<TBatchMethodList&>(*ui.Method);

  frame.btnPopulate->click();
  EXPECT_EQ(services.Count("yesno"), 0) << "an empty editor is filled without asking";
  // With the extension chosen, README gives an empty line instead of none. Dropping it would move
  // the names after it to the wrong files.
  EXPECT_EQ(method.NewNames, (std::vector<std::string>{".jpg", ""}));

  services.Answers.push_back(false);
  frame.cbApplyTo->setCurrentIndex(0);
  frame.btnPopulate->click();
  EXPECT_EQ(services.Count("yesno"), 1);
  EXPECT_EQ(frame.NewNames->text(), ".jpg\n") << "no numbered line after the last name, the empty one kept";
  frame.NewNames->setText("a\nb");
  EXPECT_EQ(method.NewNames, (std::vector<std::string>{"a", "b"}));
  frame.NewNames->setText("a\r\n");
  EXPECT_EQ(method.NewNames, (std::vector<std::string>{"a", ""})) << "a final break is a last empty line";
  frame.NewNames->setText("");
  // An empty editor means no names at all, not a single empty one, although a break at the end of
  // a text does add an empty last name.
  EXPECT_EQ(method.NewNames, std::vector<std::string>{});

  services.Answers.push_back(true);
  frame.btnPopulate->click();
  EXPECT_EQ(method.NewNames, (std::vector<std::string>{"photo", "README"}));

  // From here the window's current list is the folders. Extension is chosen again to show that the
  // setting does not split a folder name: "holiday.2024" is not cut to ".2024".
  window.SetItemMode(false);
  frame.cbApplyTo->setCurrentIndex(1);
  services.Answers.push_back(true);
  frame.btnPopulate->click();
  EXPECT_EQ(method.NewNames, std::vector<std::string>{"holiday.2024"}) << "folders give their whole name";
}

}  // namespace
}  // namespace qorv
