/*
 * Drives the method panel from its parts up to the whole window: a frame bound to a method, then
 * the condition, collision and pattern dialogs, the header and list, and last TQorvMain with its
 * presenter. The fixtures derive from GuiTest, whose services answer for the user: OnDialog gets a
 * dialog and returns its result code, Answers holds queued replies, and Count and Last tell what
 * was shown. A reply must therefore be queued before the action that asks for it. Tests act
 * through widgets or presenter calls and then compare method values, titles and stored settings.
 * Config(), AppColors(), the translations and the tag window are shared global state, so a test
 * sets what it needs first, and several put it back at the end.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <filesystem>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "items/HelpTargets.h"
#include "platform/Stuff_AppFiles.h"
#include "engine/BatchMethod_Add.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/BatchMethod_Renumber.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/BatchMethodConditionU.h"
#include "gui/dialogs/NameCollisionRuleU.h"
#include "gui/dialogs/PatternU.h"
#include "gui/dialogs/SettingsU.h"
#include "gui/widgets/FolderTree.h"
#include "gui/frames/MethodFrame.h"
#include "gui/main/MethodHeaderFrameU.h"
#include "gui/main/MethodList.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/EditPopup.h"
#include "gui/widgets/InsertTagU.h"
#include "gui/widgets/TagWindow.h"

namespace qorv {
namespace {

// The panel tests build their main window with these options, so its start does not query
// ExifTool.
TQorvMainOptions Offline() {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  return options;
}

// The class found for the id is used without a null check, so the id must be a registered kind
// such as "add" or "trim". The caller owns the new method.
std::unique_ptr<TBatchMethod> NewMethod(const char* id) { return FindMethodClass(id)->Create(); }

// ---- the frame base, through a frame of its own

class TTestFrame : public TMethodFrameOf<TBatchMethodRenumber> {
 public:
  // The controls exist before they are bound, and FinishBindings follows the last Bind. The frame
  // is the parent of each control, so Qt deletes them together with it.
  TTestFrame() {
    edtDescription = new QLineEdit(this);
    edtNewNumber = new QLineEdit(this);
    edtSkip = new QLineEdit(this);
    chkNegative = new QCheckBox(this);
    cbApplyTo = new QComboBox(this);
    // The condition button gets no Bind call: its value comes from the condition dialog, not from
    // copying a control into a field.
    btnCondition = MakeConditionButton();
    Binder.Bind(edtDescription, &TBatchMethodRenumber::Description);
    Binder.Bind(edtNewNumber, &TBatchMethodRenumber::NewNumber);
    Binder.Bind(edtSkip, &TBatchMethodRenumber::Skip);
    Binder.Bind(chkNegative, &TBatchMethodRenumber::NegativeNumbers);
    Binder.Bind(cbApplyTo, &TBatchMethodRenumber::ApplyTo);
    FinishBindings();
  }
  // The summary is read from the edit box and not from the method, so it is right only after
  // LoadMethod has filled the box. The header test relies on this to get "42".
  std::string GetSummary() const override { return edtNewNumber->text().toStdString(); }

  QLineEdit* edtDescription;
  QLineEdit* edtNewNumber;
  QLineEdit* edtSkip;
  QCheckBox* chkNegative;
  QComboBox* cbApplyTo;
  QToolButton* btnCondition;
  // Counts the runs of ApplyRules, so a test can tell one run for a change from a run for each
  // copied control.
  int rulesRun = 0;

 protected:
  // The count check keeps a repeated call from adding the entries twice. Their order has to match
  // TApplyTo, because the row stands for the enum value: row 2 is NameAndExtension.
  void FillLists() override {
    if (cbApplyTo->count() == 0) cbApplyTo->addItems({"Name", "Extension", "Name and extension"});
  }
  // Ticking the negative box disables the skip box. That gives the tests a visible effect of the
  // rules besides the counter.
  void ApplyRules() override {
    ++rulesRun;
    edtSkip->setEnabled(!chkNegative->isChecked());
  }
};

using MethodFrameTest = GuiTest;

TEST_F(MethodFrameTest, LoadingCopiesEveryFieldAndWritesNothingBack) {
  TBatchMethodRenumber method;
  method.Description = "d";
  method.NewNumber = 7;
  method.Skip = 2;
  method.NegativeNumbers = true;
  method.ApplyTo = TApplyTo::NameAndExtension;
  // The snapshot covers whatever the method saves, not just the five bound fields, so a stray
  // write during loading shows up in the comparison at the end.
  const TJson before = method.SaveToJSON();
  TTestFrame frame;
  int changes = 0;
  // Set before LoadMethod on purpose: filling the controls emits Qt signals, and a callback caused
  // by them would be counted here.
  frame.OnChange = [&](TMethodFrame&) { ++changes; };
  frame.LoadMethod(method);
  EXPECT_EQ(frame.edtDescription->text(), "d");
  EXPECT_EQ(frame.edtNewNumber->text(), "7");
  EXPECT_EQ(frame.edtSkip->text(), "2");
  EXPECT_TRUE(frame.chkNegative->isChecked());
  EXPECT_EQ(frame.cbApplyTo->currentIndex(), 2);
  EXPECT_FALSE(frame.edtSkip->isEnabled());  // the rules ran for the loaded values
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(method.SaveToJSON(), before);
}

TEST_F(MethodFrameTest, OneChangeCopiesEveryControlThenRulesThenCallback) {
  TBatchMethodRenumber method;
  TTestFrame frame;
  frame.LoadMethod(method);
  // Controls changed behind the frame's back (signals blocked) are copied too by the next change.
  {
    // While the blockers live, these three controls emit nothing, so the frame does not learn of
    // the new values. When the block ends, the controls and the method disagree in three fields.
    const QSignalBlocker a(frame.edtSkip), b(frame.cbApplyTo), c(frame.edtDescription);
    frame.edtSkip->setText("5");
    frame.cbApplyTo->setCurrentIndex(1);
    frame.edtDescription->setText("from code");
  }
  std::vector<std::string> seen;
  // The callback reads the method and not the controls, so each recorded string shows what had
  // been copied by the time OnChange ran.
  frame.OnChange = [&](TMethodFrame& sender) {
    EXPECT_EQ(&sender, &frame);
    seen.push_back(fmt::format("{} {} {} {}", method.NewNumber, method.Skip, static_cast<int>(method.ApplyTo),
                               method.Description));
  };
  // Loading has already run the rules, so the check below is relative to this count.
  const int rules = frame.rulesRun;
  frame.edtNewNumber->setText("12");  // from code: textChanged counts
  // An assertion and not an expectation, because seen[0] is read next and would be out of range if
  // no callback had come.
  ASSERT_EQ(seen.size(), 1u);
  // 12 comes from the edit that signalled; 5, row 1 and the description come from the silent
  // controls. A frame that copied only the changed control would leave the last three at their old
  // values.
  EXPECT_EQ(seen[0], "12 5 1 from code");
  EXPECT_EQ(frame.rulesRun, rules + 1);
}

TEST_F(MethodFrameTest, IntegerEditThatIsNoNumberKeepsThePreviousValue) {
  TBatchMethodRenumber method;
  method.NewNumber = 3;
  TTestFrame frame;
  frame.LoadMethod(method);
  // Letters, an empty text, digits followed by a letter, and a number beyond the 32-bit range are
  // all refused as a whole. "4x" must not be read as 4, and the last one must not wrap around or
  // be clamped.
  for (const char* text : {"abc", "", "4x", "99999999999"}) {
    frame.edtNewNumber->setText(text);
    EXPECT_EQ(method.NewNumber, 3) << text;
  }
  // Blanks around a number are accepted and so is a minus sign, so the stored 3 becomes -8.
  frame.edtNewNumber->setText(" -8 ");
  EXPECT_EQ(method.NewNumber, -8);
}

TEST_F(MethodFrameTest, ConditionButtonFollowsTheStoredCondition) {
  TBatchMethodRenumber method;
  method.Condition.SetPattern("x");
  method.Condition.SetActive(true);
  TTestFrame frame;
  frame.LoadMethod(method);
  EXPECT_TRUE(frame.btnCondition->isChecked());
  EXPECT_TRUE(frame.btnCondition->font().bold());
  int changes = 0;
  frame.OnChange = [&](TMethodFrame&) { ++changes; };
  // Cancelled: the button shows the stored condition again, even though the click toggled it.
  frame.btnCondition->click();
  // No OnDialog handler has been set at this point, so the dialog ends as cancelled, yet it is
  // counted as shown.
  EXPECT_EQ(services.Count("dialog"), 1);
  EXPECT_TRUE(frame.btnCondition->isChecked());
  EXPECT_TRUE(frame.btnCondition->font().bold());
  EXPECT_EQ(changes, 0);
  // OK with the condition turned off.
  services.OnDialog = [](QDialog& d) {
    // The handler receives a plain QDialog, so the check box is looked up by its object name. Only
    // the active flag changes; the pattern "x" is left alone, and that is enough to raise the
    // button and count as one change.
    d.findChild<QCheckBox*>("chkActive")->setChecked(false);
    return int(QDialog::Accepted);
  };
  frame.btnCondition->click();
  EXPECT_FALSE(frame.btnCondition->isChecked());
  EXPECT_FALSE(frame.btnCondition->font().bold());
  EXPECT_EQ(changes, 1);
}

TEST_F(MethodFrameTest, DetachedFrameNeverWritesIntoItsMethod) {
  auto method = std::make_unique<TBatchMethodRenumber>();
  TTestFrame frame;
  int changes = 0;
  frame.OnChange = [&](TMethodFrame&) { ++changes; };
  frame.LoadMethod(*method);
  // Detach has to come before the method is freed. From then on the frame may outlive its method:
  // edits are not copied, and the condition button opens no dialog because there is no condition
  // to show.
  frame.Detach();
  method.reset();
  frame.edtNewNumber->setText("5");  // under the address sanitizer a write would be caught
  frame.btnCondition->click();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(services.Count("dialog"), 0);
}

TEST_F(MethodFrameTest, TagButtonsNeedATagWindow) {
  QLineEdit target;
  // Without a tag window the call returns false.
  EXPECT_FALSE(OpenTagWindow(target, target, true, nullptr));
  int calls = 0;
  // The function hands back the numeric flag it was given, so the true result below shows both
  // that it was called and that the flag came through. The cast holds because the target passed in
  // is a QLineEdit.
  SetTagWindow([&](QWidget&, QWidget& t, bool numeric, QCheckBox*) {
    ++calls;
    static_cast<QLineEdit&>(t).insert("<Name>");
    return numeric;
  });
  EXPECT_TRUE(OpenTagWindow(target, target, true, nullptr));
  EXPECT_EQ(target.text(), "<Name>");
  // The tag window is shared by the whole process, so it is removed again for the tests that
  // follow.
  SetTagWindow({});
  EXPECT_EQ(calls, 1);
}

TEST_F(MethodFrameTest, EditMenuFollowsTheFieldsState) {
  QLineEdit edit("abc");
  // The clipboard belongs to the desktop session, and text left in it would enable the paste
  // entry.
  QApplication::clipboard()->clear();
  // Builds a fresh menu for each call, since the entries reflect the edit's state when the menu is
  // made. The result has one digit per entry in menu order, separators skipped.
  auto enabled = [&] {
    std::string flags;
    const std::unique_ptr<QMenu> menu = TEditPopup::Make(edit);
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) flags += a->isEnabled() ? '1' : '0';
    return flags;
  };
  // Insert tag, undo, cut, copy, paste, select all.
  EXPECT_EQ(enabled(), "000001");
  // With everything selected, cut and copy become possible and select all has nothing left to do.
  // Paste stays off because the clipboard is still empty.
  edit.selectAll();
  EXPECT_EQ(enabled(), "001100");
  // Inserting replaces the selected "abc" with "x". That creates an undo step and clears the
  // selection, so undo turns on while cut and copy turn off; the clipboard text set next enables
  // paste.
  edit.insert("x");
  QApplication::clipboard()->setText("clip");
  EXPECT_EQ(enabled(), "010011");
  SetTagWindow([](QWidget&, QWidget&, bool, QCheckBox*) { return true; });
  EXPECT_EQ(enabled()[0], '1');
  SetTagWindow({});
}

// ---- the condition dialog

using ConditionDialogTest = GuiTest;

TEST_F(ConditionDialogTest, OkWritesEveryValueCancelNone) {
  TBatchMethodRenumber method;
  method.Condition.SetPattern("old");
  // The same script runs twice, and only the result code differs. Its opening checks, inactive and
  // "old", can hold on the second run only if the cancelled first run wrote nothing.
  services.OnDialog = [](QDialog& d) {
    auto& dialog = static_cast<TfrmBatchMethodCondition&>(d);
    EXPECT_FALSE(dialog.cbField->isEnabled());  // inactive: everything but the match label off
    EXPECT_TRUE(dialog.lblMatch->isEnabled());
    EXPECT_EQ(dialog.edtPattern->text(), "old");
    dialog.chkActive->setChecked(true);
    EXPECT_TRUE(dialog.cbField->isEnabled());
    // Rows stand for enum values: after OK, row 3 must arrive as NewExt and row 4 of the match box
    // as Regex.
    dialog.cbField->setCurrentIndex(3);
    dialog.cbMatch->setCurrentIndex(4);
    dialog.edtPattern->setText("[");  // an invalid expression is accepted here
    dialog.chkNotMatching->setChecked(true);
    return int(QDialog::Rejected);
  };
  EXPECT_FALSE(TfrmBatchMethodCondition::Execute(nullptr, method));
  EXPECT_FALSE(method.Condition.Active());
  EXPECT_EQ(method.Condition.Pattern(), "old");
  EXPECT_EQ(method.Condition.Field, TConditionField::Name);
  // The handler is copied before it is replaced. A wrapper that called services.OnDialog itself
  // would call itself without end.
  auto inner = services.OnDialog;
  services.OnDialog = [inner](QDialog& d) {
    inner(d);
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(TfrmBatchMethodCondition::Execute(nullptr, method));
  EXPECT_TRUE(method.Condition.Active());
  EXPECT_EQ(method.Condition.Field, TConditionField::NewExt);
  EXPECT_EQ(method.Condition.MatchType(), TConditionMatchType::Regex);
  EXPECT_EQ(method.Condition.Pattern(), "[");
  EXPECT_TRUE(method.Condition.NotMatching);
}

TEST_F(ConditionDialogTest, InactiveConditionShowsTheButtonUpAndInNormalType) {
  TBatchMethodRenumber method;
  QToolButton button;
  // Qt ignores setChecked on a button that is not checkable, so this has to come first. The button
  // then starts out down, and the test proves that the update raises it and does not merely leave
  // it alone.
  button.setCheckable(true);
  button.setChecked(true);
  TfrmBatchMethodCondition::UpdateConditionButton(button, method);
  EXPECT_FALSE(button.isChecked());
  EXPECT_FALSE(button.font().bold());
}

// ---- the name-collision dialog

using NameCollisionDialogTest = GuiTest;

TEST_F(NameCollisionDialogTest, EachRuleShowsTheInputsItUses) {
  TfrmNameCollisionRule dialog;
  // The test fills the list itself, in the order of the manager's display names. The case indexes
  // below depend on that order.
  for (const std::string& name : TNameCollisionRuleManager::GetDisplayNames())
    dialog.mnNameCollisionRule->addItem(QString::fromStdString(name));
  // isVisible is false for every child of a window that is not shown, so without this call the
  // cases that expect true would fail.
  dialog.show();
  struct TCase {
    int Index;
    bool Separator, Pattern;
  };
  // Fail, Ignore, Append number, Append image sub second, Append pattern, New name.
  for (const TCase& c : {TCase{0, false, false}, TCase{1, false, false}, TCase{2, true, false}, TCase{3, true, false},
                         TCase{4, true, true}, TCase{5, false, true}}) {
    // Separator and pattern are independent: row 2 uses the first alone, row 4 both, row 5 the
    // pattern alone and row 0 neither. Going from row 4 to row 5 also shows that an input is
    // hidden again.
    dialog.mnNameCollisionRule->setCurrentIndex(c.Index);
    EXPECT_EQ(dialog.mnuNameCollisionRuleSeparator->isVisible(), c.Separator) << c.Index;
    EXPECT_EQ(dialog.lblNameCollisionRuleSeparator->isVisible(), c.Separator) << c.Index;
    EXPECT_EQ(dialog.mnuNameCollisionRulePattern->isVisible(), c.Pattern) << c.Index;
  }
}

// ---- the pattern dialog

class PatternDialogTest : public GuiTest {
 protected:
  // Three known patterns are stored before each test, and the target starts as "typed", so both a
  // change and the lack of one can be seen.
  PatternDialogTest() { Config().Patterns = {"a", "b", "c"}; }
  // Reads the list on screen, which can differ from Config().Patterns while the dialog is open,
  // for instance after an Add that is later cancelled.
  QStringList Items(const TfrmPattern& d) const {
    QStringList items;
    for (int i = 0; i < d.lstPatterns->count(); ++i) items << d.lstPatterns->item(i)->text();
    return items;
  }
  QLineEdit target{"typed"};
};

TEST_F(PatternDialogTest, CancelKeepsListAndTarget) {
  services.OnDialog = [](QDialog& d) {
    auto& dialog = static_cast<TfrmPattern&>(d);
    dialog.edtSelectedPattern->setText("new");
    // Add changes the dialog's own list at once, but the result below is Rejected, so neither
    // "new" nor any other change may reach the settings or the target.
    dialog.btnAddClick();
    return int(QDialog::Rejected);
  };
  TfrmPattern::Execute(target, nullptr);
  EXPECT_EQ(Config().Patterns, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(target.text(), "typed");
}

TEST_F(PatternDialogTest, OkTakesTheEditBoxNotTheSelectedEntry) {
  services.OnDialog = [](QDialog& d) {
    auto& dialog = static_cast<TfrmPattern&>(d);
    EXPECT_EQ(dialog.edtSelectedPattern->text(), "typed");
    EXPECT_EQ(dialog.btnAdd->text(), "Add");
    dialog.lstPatterns->setCurrentRow(1);
    // Setting the row from code emits no click, so the click handler is called by hand. It puts
    // the entry in the edit box and turns the button to Edit.
    dialog.lstPatternsClick();
    EXPECT_EQ(dialog.btnAdd->text(), "Edit");
    dialog.edtSelectedPattern->setText("b changed");
    // OK is pressed without Edit first, so "b changed" goes to the target while the stored list
    // keeps "b". Returning the dialog's own result lets its OK handler decide the outcome.
    dialog.btnOKClick();
    return dialog.result();
  };
  TfrmPattern::Execute(target, nullptr);
  EXPECT_EQ(target.text(), "b changed");
  EXPECT_EQ(Config().Patterns, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(PatternDialogTest, EnterInTheEditBoxAddsOrUpdates) {
  TfrmPattern dialog(&target);
  dialog.show();
  dialog.edtSelectedPattern->setFocus();
  dialog.edtSelectedPattern->setText("d");
  // Return must be used up by the edit box. If it went on to a default button the dialog would
  // close, which the visibility check would catch.
  QTest::keyClick(dialog.edtSelectedPattern, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Items(dialog), (QStringList{"a", "b", "c", "d"}));
  // The added entry is now the selected one, so the next Return replaces "d" with "D" and does not
  // add a fifth entry.
  EXPECT_EQ(dialog.btnAdd->text(), "Edit");
  dialog.edtSelectedPattern->setFocus();
  dialog.edtSelectedPattern->setText("D");
  QTest::keyClick(dialog.edtSelectedPattern, Qt::Key_Return);
  EXPECT_EQ(Items(dialog), (QStringList{"a", "b", "c", "D"}));
}

TEST_F(PatternDialogTest, DeletingSelectsTheNextOrTheNewLast) {
  TfrmPattern dialog(&target);
  dialog.Delete1Click();  // nothing selected: nothing happens
  EXPECT_EQ(Items(dialog).size(), 3);
  dialog.lstPatterns->setCurrentRow(2);
  // The last of a, b, c goes, so row 2 no longer exists and the selection moves to row 1, with "b"
  // loaded into the edit box.
  QTest::keyClick(dialog.lstPatterns, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Items(dialog), (QStringList{"a", "b"}));
  EXPECT_EQ(dialog.lstPatterns->currentRow(), 1);
  EXPECT_EQ(dialog.edtSelectedPattern->text(), "b");
  dialog.lstPatterns->setCurrentRow(0);
  // Removing row 0 while an entry follows selects that follower, "b". Deleting it as well empties
  // the list, and with nothing left to edit the button returns to Add.
  dialog.Delete1Click();
  EXPECT_EQ(dialog.lstPatterns->currentItem()->text(), "b");
  dialog.Delete1Click();
  EXPECT_EQ(dialog.lstPatterns->count(), 0);
  EXPECT_EQ(dialog.btnAdd->text(), "Add");
}

TEST_F(PatternDialogTest, ATranslatedEditCaptionStillUpdates) {
  // The button's caption is translated text, so whether a press adds or updates cannot be told by
  // comparing it with "Edit". A wrong choice here would leave "a" in place and add "A" as a fourth
  // entry.
  SetTranslations({{"lang.txtedit", "Bearbeiten"}, {"lang.txtadd", "Hinzufügen"}});
  {
    TfrmPattern dialog(&target);
    dialog.lstPatterns->setCurrentRow(0);
    dialog.lstPatternsClick();
    EXPECT_EQ(dialog.btnAdd->text(), "Bearbeiten");
    dialog.edtSelectedPattern->setText("A");
    dialog.btnAddClick();
    EXPECT_EQ(Items(dialog), (QStringList{"A", "b", "c"}));
  }
  // Translations are global. The dialog above has its own block so that it is gone before they are
  // cleared.
  ClearTranslations();
}

// ---- the header and the list

class MethodListTest : public GuiTest {
 protected:
  // The stretch is the layout's last item and takes up the spare height, which keeps the panels
  // together at the top. The container has to be set before the first AddMethod, which throws
  // without one.
  MethodListTest() {
    container.resize(400, 300);
    auto* layout = new QVBoxLayout(&container);
    layout->addStretch(1);
    list.Container = &container;
  }
  // Declared before the list, so the list is destroyed first, while the container that holds its
  // panels still exists.
  QWidget container;
  TMethodList list;
};

TEST_F(MethodListTest, WithoutContainerAddingRaises) {
  TMethodList bare;
  EXPECT_THROW(bare.AddMethod(NewMethod("add"), 0), Exception);
}

TEST_F(MethodListTest, PanelsStackInListOrder) {
  list.AddMethod(NewMethod("add"), 0);
  list.AddMethod(NewMethod("trim"), 1);
  // Inserting at 0 gives replace, add, trim. The reference is used again after Move, so an entry
  // must keep its address when the order changes.
  TMethodUI& first = list.AddMethod(NewMethod("replace"), 0);
  auto* layout = container.layout();
  EXPECT_EQ(layout->indexOf(first.Panel), 0);
  EXPECT_EQ(first.Header->TitleText(), "1: Replace");
  EXPECT_EQ(list[2].Header->TitleText(), "3: Trim");
  // Moving 0 to 2 gives add, trim, replace. The layout and the one-based numbers in the titles
  // both have to follow, so the same panel goes from "1: Replace" to "3: Replace".
  list.Move(0, 2);
  EXPECT_EQ(layout->indexOf(first.Panel), 2);
  EXPECT_EQ(list[0].Header->TitleText(), "1: Add");
  EXPECT_EQ(first.Header->TitleText(), "3: Replace");
}

TEST_F(MethodListTest, SummaryLevelCountsEachKind) {
  // Appending at Count() keeps the order given. The level is the number of methods of the same
  // kind, so three times replace and one trim give 3 and 1, and a kind not in the list gives 0.
  for (const char* id : {"replace", "replace", "replace", "trim"}) list.AddMethod(NewMethod(id), list.Count());
  list.RenumberHeaders();
  EXPECT_EQ(list.SummaryLevel("replace"), 3);
  EXPECT_EQ(list.SummaryLevel("trim"), 1);
  EXPECT_EQ(list.SummaryLevel("add"), 0);
}

// The header shows the frame's summary by "main.methoddescription" and the number of methods of its kind; a
// description always.
TEST_F(MethodListTest, HeaderShowsSummaryByModeAndLevel) {
  TBatchMethodRenumber method;
  method.NewNumber = 42;
  TTestFrame frame;
  frame.LoadMethod(method);
  TMethodHeaderFrame header;
  // The header needs both links: the frame supplies the summary, the method the kind and the
  // description.
  header.MethodFrame = &frame;
  header.SetMethod(&method);
  struct TCase {
    TMethodDescriptionMode Mode;
    int Level;
    const char* Title;
  };
  // In Auto mode the count decides: three of a kind need the summary to be told apart, a single
  // one does not. Always and Never ignore the count, which is why they are paired with 1 and 3.
  for (const TCase& c : {TCase{TMethodDescriptionMode::Auto, 3, "1: Renumber: 42"},
                         TCase{TMethodDescriptionMode::Auto, 1, "1: Renumber"},
                         TCase{TMethodDescriptionMode::Always, 1, "1: Renumber: 42"},
                         TCase{TMethodDescriptionMode::Never, 3, "1: Renumber"}}) {
    Config().MethodDescription = c.Mode;
    header.SetSummaryLevel(c.Level);
    header.UpdateTitle();
    EXPECT_EQ(header.TitleText(), c.Title) << static_cast<int>(c.Mode) << " " << c.Level;
    // section drops the first two parts of the title, the number and the kind. "1: Renumber: 42"
    // leaves "42" and "1: Renumber" leaves nothing, so the tooltip has to be the summary alone or
    // empty.
    EXPECT_EQ(header.pnlTitle->toolTip(), QString(c.Title).section(": ", 2));
  }
  // A description takes the place of the summary, so "42" disappears, and it is shown even in
  // Never mode.
  method.Description = "mine";
  Config().MethodDescription = TMethodDescriptionMode::Never;
  header.UpdateTitle();
  EXPECT_EQ(header.TitleText(), "1: Renumber: mine");
  EXPECT_EQ(header.pnlTitle->toolTip(), "mine");
}

TEST_F(MethodListTest, HeaderColoursByStateAndMode) {
  TMethodUI& ui = list.AddMethod(NewMethod("add"), 0);
  container.show();
  struct TCase {
    bool Active, Dark;
    QRgb Background;
  };
  for (const TCase& c : {TCase{false, false, 0xC5C5C5}, TCase{false, true, 0x78706D}, TCase{true, false, 0x7EAFE8},
                         TCase{true, true, 0x415873}}) {
    // Both values are changed behind the header's back with no update call, so the painting itself
    // has to look them up each time.
    AppColors().IsDarkMode = c.Dark;
    ui.Method->Active = c.Active;
    const QImage image = ui.Header->grab().toImage();
    // QImage::pixel returns the colour with its alpha byte on top, for example 0xFFC5C5C5; the
    // mask leaves 0xC5C5C5 to compare.
    EXPECT_EQ(image.pixel(100, 12) & 0xFFFFFF, c.Background) << c.Active << c.Dark;
    EXPECT_EQ(HeaderColors(c.Active, c.Dark).Background.rgb() & 0xFFFFFF, c.Background);
  }
  // The colour mode is shared by the whole process, so light mode is put back for later tests.
  AppColors().IsDarkMode = false;
}

// ---- the main window's method panel

class MethodPanelTest : public GuiTest {
 protected:
  // The window is shown and its pending events are handled first, because many checks ask whether
  // a control is visible.
  MethodPanelTest() {
    window.show();
    QApplication::processEvents();
  }
  // Appends without expanding anything, so a test that needs an expanded method toggles one
  // itself.
  void Add(std::initializer_list<const char*> ids) {
    for (const char* id : ids) window.Methods().AddNewMethod(*FindMethodClass(id), false);
  }
  // Each name is followed by a blank, the last one too, which is why the expected strings end in
  // one.
  std::string Kinds() {
    std::string kinds;
    for (const auto& m : window.Methods().MethodList().Methods()) kinds += m->GetMethodName() + " ";
    return kinds;
  }
  // The timer is found by its object name. A pending timer means that a new preview has been asked
  // for but has not started yet.
  bool PreviewPending() { return window.findChild<TDebounceTimer*>("StartBatchTimer")->IsPending(); }
  // Writes a preset with options that the loading test can recognise afterwards: the separator
  // "#", copy mode and the folder "/out". The file lies in this fixture's own temporary folder.
  std::string Preset(const std::string& name, std::initializer_list<const char*> ids) {
    const std::string path = (dir / name).string();
    TBatchJob job;
    for (const char* id : ids) job.Methods.push_back(NewMethod(id));
    job.Rule = std::make_shared<TNameCollisionRuleAppendNumber>();
    job.Rule->Separator = "#";
    job.BatchMode = TBatchMode::Copy;
    job.OutputFolder = "/out";
    job.Settings.PairRename = false;
    TBatchMethodPersist::SaveToFile(path, job);
    return path;
  }
  std::filesystem::path dir = test::NewTempDir("presets");
  TQorvMain window{Offline()};
};

TEST_F(MethodPanelTest, AddingInsertsAfterTheExpandedMethodAndExpandsItAlone) {
  Add({"add", "trim", "swap", "move", "remove"});
  // trim at index 1 is expanded, so replace goes in at index 2 and not at the end. Expanding the
  // new one has to collapse trim.
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[1]);
  window.Methods().AddMethodClick("replace");
  EXPECT_EQ(Kinds(), "add trim replace swap move remove ");
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), 2);
  int expanded = 0;
  // Expanded is added as 0 or 1, so the sum counts the expanded methods.
  for (int i = 0; i < window.Methods().MethodList().Count(); ++i) expanded += window.Methods().MethodList()[i].Expanded;
  EXPECT_EQ(expanded, 1);
  EXPECT_TRUE(PreviewPending());
}

TEST_F(MethodPanelTest, ClickingATitleExpandsItAloneAndAgainCollapsesIt) {
  Add({"add", "trim"});
  // The first method is expanded beforehand, so the click on the second title has one to collapse.
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[0]);
  QWidget* title = window.Methods().MethodList()[1].Header->pnlTitle;
  QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(40, 10));
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), 1);
  EXPECT_FALSE(window.Methods().MethodList()[0].Frame->isVisibleTo(&window));
  EXPECT_TRUE(window.Methods().MethodList()[1].Frame->isVisibleTo(&window));
  QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(40, 10));
  // -1 means that none is expanded. Delete acts on the expanded method, so its action has to be
  // disabled then.
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), -1);
  EXPECT_FALSE(Control<QAction>(window, "mniDeleteBatchMethod").isEnabled());
}

TEST_F(MethodPanelTest, DeletingTheLastExpandsTheNewLast) {
  Add({"add", "trim", "swap"});
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[2]);
  // swap was at index 2, which no longer exists after the removal, so the expansion falls back to
  // index 1.
  window.Methods().MethodBarItemClick(TMethodsPresenter::TMethodCommand::Remove);
  EXPECT_EQ(Kinds(), "add trim ");
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), 1);
}

TEST_F(MethodPanelTest, HeaderDeleteButtonRemovesItsMethodSafely) {
  Add({"add", "trim"});
  // The clicked button lies inside the panel it removes. Freeing the panel during the click would
  // destroy the sender of a running signal, so the release has to wait for the event loop.
  window.Methods().MethodList()[0].Header->btnDelete->click();
  QApplication::processEvents();  // the panel's deferred release
  EXPECT_EQ(Kinds(), "trim ");
  EXPECT_NE(Config().GetMethodDefault("add"), nullptr);
}

TEST_F(MethodPanelTest, ControlsFollowCountAndExpandedMethod) {
  struct TCase {
    int Count, Expanded;
    bool Remove, Clear, Up, Down, NoMethodsLabel;
  };
  for (const TCase& c : {TCase{0, -1, false, false, false, false, true}, TCase{3, -1, false, true, false, false, false},
                         TCase{3, 0, true, true, false, true, false}, TCase{3, 1, true, true, true, true, false},
                         TCase{3, 2, true, true, true, false, false}, TCase{1, 0, true, true, false, false, false}}) {
    // Each case starts from an empty list. This call goes to the list directly and not through the
    // presenter, so the controls are refreshed explicitly before the checks.
    window.Methods().MethodList().ClearAndStoreDefaults();
    for (int i = 0; i < c.Count; ++i) Add({"add"});
    if (c.Expanded >= 0) window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[c.Expanded]);
    window.Methods().UpdateMethodControls();
    const std::string at = fmt::format("{} {}", c.Count, c.Expanded);
    EXPECT_EQ(Control<QAction>(window, "mniDeleteBatchMethod").isEnabled(), c.Remove) << at;
    EXPECT_EQ(Control<QAction>(window, "mniClearBatchMethods").isEnabled(), c.Clear) << at;
    EXPECT_EQ(Control<QAction>(window, "mniBatchMethodsSave").isEnabled(), c.Clear) << at;
    // Up and Top need a method above the expanded one, Down and Bottom one below. Of three
    // methods, index 0 can only go down, index 1 both ways and index 2 only up; a single one
    // cannot move at all.
    EXPECT_EQ(Control<QAction>(window, "mniBatchMethodsUp").isEnabled(), c.Up) << at;
    EXPECT_EQ(Control<QAction>(window, "mniBatchMethodsTop").isEnabled(), c.Up) << at;
    EXPECT_EQ(Control<QAction>(window, "mniBatchMethodsDown").isEnabled(), c.Down) << at;
    EXPECT_EQ(Control<QAction>(window, "mniBatchMethodsBottom").isEnabled(), c.Down) << at;
    EXPECT_EQ(Control<QLabel>(window, "lblNoMethodsFound").isVisible(), c.NoMethodsLabel) << at;
  }
}

TEST_F(MethodPanelTest, MovesActOnTheExpandedMethod) {
  Add({"add", "trim", "swap", "move"});
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[1]);
  // The expansion travels with the method, so one toggle serves all the moves: trim goes from
  // index 1 to 3, then up to 2, then to 0.
  window.Methods().MethodBarItemClick(TMethodsPresenter::TMethodCommand::Bottom);
  EXPECT_EQ(Kinds(), "add swap move trim ");
  window.Methods().MethodBarItemClick(TMethodsPresenter::TMethodCommand::Up);
  EXPECT_EQ(Kinds(), "add swap trim move ");
  window.Methods().MethodBarItemClick(TMethodsPresenter::TMethodCommand::Top);
  EXPECT_EQ(Kinds(), "trim add swap move ");
  window.Methods().MethodBarItemClick(TMethodsPresenter::TMethodCommand::Up);  // already at the top
  EXPECT_EQ(Kinds(), "trim add swap move ");
  EXPECT_EQ(window.Methods().MethodList()[0].Header->TitleText(), "1: Trim");
}

TEST_F(MethodPanelTest, UpdateCounterRaisesBelowZeroAndHoldsControlsWhileRaised) {
  // Ending an update that was never begun would take the counter below zero, and this throws.
  EXPECT_THROW(window.Methods().EndMethodsUpdate(), Exception);
  {
    // The object raises the counter for the length of the block and lowers it when destroyed.
    // Until then the controls stay as they were, so the label still shows although the list
    // already holds a method.
    TMethodsPresenter::TMethodsUpdate update(window.Methods());
    Add({"add"});
    EXPECT_TRUE(Control<QLabel>(window, "lblNoMethodsFound").isVisible());
  }
  EXPECT_FALSE(Control<QLabel>(window, "lblNoMethodsFound").isVisible());
}

TEST_F(MethodPanelTest, CheckImageAndCheckAllScheduleThePreview) {
  Add({"add", "trim"});
  TMethodHeaderFrame& header = *window.Methods().MethodList()[0].Header;
  header.btnChecked->click();
  EXPECT_FALSE(window.Methods().MethodList()[0].Method->Active);
  EXPECT_TRUE(PreviewPending());
  EXPECT_EQ(header.grab().toImage().pixel(100, 12) & 0xFFFFFF, 0xC5C5C5u);  // greyed
  // The click above has left the timer pending. It is stopped so that the next check can be met
  // only by CheckAllMethods.
  window.findChild<TDebounceTimer*>("StartBatchTimer")->Stop();
  window.Methods().CheckAllMethods(true);
  EXPECT_EQ(window.Methods().MethodList().ActiveCount(), 2);
  EXPECT_TRUE(PreviewPending());
  window.Methods().CheckAllMethods(false);
  EXPECT_EQ(window.Methods().MethodList().ActiveCount(), 0);
}

TEST_F(MethodPanelTest, DuplicateChangeToAndDescription) {
  Add({"add", "trim"});
  window.Methods().MethodList()[0].Method->Description = "first";
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[0]);
  // The copy goes directly below its source, takes its description along and becomes the expanded
  // one. ChangeMethodTo acts on the expanded method, so it turns the copy into swap and leaves the
  // first add as it was.
  window.Methods().DuplicateMethod();
  EXPECT_EQ(Kinds(), "add add trim ");
  EXPECT_EQ(window.Methods().MethodList()[1].Method->Description, "first");
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), 1);
  window.Methods().ChangeMethodTo("swap");
  EXPECT_EQ(Kinds(), "add swap trim ");
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), 1);
  EXPECT_EQ(Config().GetMethodDefault("add"), nullptr);  // changing the kind stores no default
  // Queued before the call, because ChangeDescription asks for the text and takes the next answer.
  services.Answers.push_back(QString("renamed"));
  window.Methods().ChangeDescription();
  EXPECT_EQ(window.Methods().MethodList()[1].Method->Description, "renamed");
  EXPECT_EQ(window.Methods().MethodList()[1].Header->TitleText(), "2: Swap: renamed");
}

// A kind that is left by delete, clear, load or adding another kind keeps its settings as its default, in the
// settings file's "methods.defaults".
TEST_F(MethodPanelTest, LeavingAKindStoresItsDefault) {
  // The cast is unchecked, so the index must hold an "add" method at the time of the call.
  auto text = [&](int index) -> std::string& {
    return static_cast<TBatchMethodAdd&>(*window.Methods().MethodList()[index].Method).AddText;
  };
  // The settings in memory are thrown away and loaded again, so the value can only come from the
  // file. "none" means that no default is stored, "?" that one exists without the text.
  auto stored = [] {
    Config() = TConfig();
    Config().Load();
    const TJson* json = Config().GetMethodDefault("add");
    return json ? json->value("add", std::string("?")) : "none";
  };
  Add({"add"});
  text(0) = "by delete";
  window.Methods().DeleteMethod(0);
  EXPECT_EQ(stored(), "by delete");
  // The next method of that kind starts with it.
  Add({"add"});
  EXPECT_EQ(text(0), "by delete");
  // Expanding the first method makes trim go in at index 1, so index 0 is still the add method
  // that the later steps edit.
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[0]);
  text(0) = "by adding another";
  window.Methods().AddMethodClick("trim");
  EXPECT_EQ(stored(), "by adding another");
  text(0) = "by clear";
  // Clearing asks for confirmation first, and this is the yes.
  services.Answers.push_back(true);
  window.Methods().MethodBarItemClick(TMethodsPresenter::TMethodCommand::Clear);
  EXPECT_EQ(window.Methods().MethodList().Count(), 0);
  EXPECT_EQ(stored(), "by clear");
  Add({"add"});
  text(0) = "by load";
  window.Methods().LoadMethodsFile(Preset("p.qorv", {"trim"}), true);
  EXPECT_EQ(stored(), "by load");
}

TEST_F(MethodPanelTest, LoadingExpandsOnlyTheLastAndTakesTheOptions) {
  Add({"trim"});
  // The preset replaces the trim that was there and does not add to it. Of its three methods only
  // the last, at index 2, ends up expanded.
  window.Methods().LoadMethodsFile(Preset("set.qorv", {"add", "replace", "script"}), true);
  EXPECT_EQ(Kinds(), "add replace script ");
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), 2);
  EXPECT_FALSE(window.Methods().MethodList()[0].Expanded);
  EXPECT_FALSE(window.Methods().MethodList()[1].Expanded);
  EXPECT_EQ(window.Methods().BatchMode(), TBatchMode::Copy);
  EXPECT_EQ(Control<QLineEdit>(window, "edtOutputFolder").text(), "/out");
  EXPECT_EQ(Control<QLineEdit>(window, "mnuNameCollisionRuleSeparator").text(), "#");
  EXPECT_EQ(window.Methods().CollisionRule()->Separator, "#");
  // Row 2 is Append number, the rule that the preset was saved with. Its separator must reach both
  // the edit box and the rule object.
  EXPECT_EQ(Control<QComboBox>(window, "mnNameCollisionRule").currentIndex(), 2);
  // Append number: separator shown, pattern hidden.
  EXPECT_TRUE(Control<QLineEdit>(window, "mnuNameCollisionRuleSeparator").isVisibleTo(&window));
  EXPECT_FALSE(Control<QLineEdit>(window, "mnuNameCollisionRulePattern").isVisibleTo(&window));
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").currentText(), "set");
}

TEST_F(MethodPanelTest, CorruptPresetChangesNothing) {
  Add({"add", "trim"});
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[1]);
  const std::string bad = (dir / "bad.qorv").string();
  // This is well-formed JSON that names an unknown kind, so the fault shows only when the methods
  // are created. The list, the expansion and the collision rule must survive that, so nothing may
  // be replaced before the whole file has been read.
  test::WriteFileBytes(bad, "{ \"methods\": [ { \"methodname\": \"nosuchmethod\" } ] }");
  services.Answers.push_back(QStringList{QString::fromStdString(bad)});
  Control<QAction>(window, "mniBatchMethodsLoad").trigger();
  EXPECT_EQ(services.Count("error"), 1);
  EXPECT_TRUE(services.Last("error").startsWith("Error"));
  EXPECT_EQ(Kinds(), "add trim ");
  EXPECT_EQ(window.Methods().MethodList().FirstExpandedIndex(), 1);
  EXPECT_NE(window.Methods().CollisionRule(), nullptr);
  // A file that failed to load must not enter the recent list.
  EXPECT_TRUE(Config().RecentMethods.empty());
  // The bar still follows the list.
  window.Methods().MethodList().ClearAndStoreDefaults();
  window.Methods().UpdateMethodControls();
  EXPECT_TRUE(Control<QLabel>(window, "lblNoMethodsFound").isVisible());
  Add({"add"});
  EXPECT_FALSE(Control<QLabel>(window, "lblNoMethodsFound").isVisible());
}

TEST_F(MethodPanelTest, SavingPutsThePresetFirstAndKeepsTwenty) {
  Add({"add"});
  for (int i = 0; i < 21; ++i) {
    // One file name is queued for each save, since every save asks where to write.
    services.Answers.push_back(QString::fromStdString((dir / fmt::format("p{}.qorv", i)).string()));
    window.Methods().SaveMethodListClick();
  }
  // The 21 saves p0 to p20 exceed the limit by one. The newest is put in front and the oldest
  // falls off the end, so p0 is gone, p20 leads and p1 closes the list.
  ASSERT_EQ(Config().RecentMethods.size(), 20u);
  EXPECT_EQ(Config().RecentMethods.front(), (dir / "p20.qorv").string());
  EXPECT_EQ(Config().RecentMethods.back(), (dir / "p1.qorv").string());
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").count(), 20);
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").currentText(), "p20");
  // Paths differing in letter case are different presets.
  window.Methods().AddRecentFile((dir / "P20.qorv").string());
  // The capital P20 went in at the front as a new entry and pushed p20 to index 1. Had the two
  // been taken for one preset, p19 would be there.
  EXPECT_EQ(Config().RecentMethods[1], (dir / "p20.qorv").string());
}

TEST_F(MethodPanelTest, PresetWhoseFileIsGoneIsReportedAndDropped) {
  const std::string kept = Preset("kept.qorv", {"trim"});
  Config().RecentMethods = {(dir / "gone.qorv").string(), kept};
  // The recent list was assigned directly, so the combo has to be filled again before its rows
  // match it.
  window.Methods().FillPresetsCombo({});
  Control<QComboBox>(window, "PresetsCombo").setCurrentIndex(0);
  window.Methods().PresetsComboSelect();
  EXPECT_EQ(services.Last("error"), "File not found: " + QString::fromStdString((dir / "gone.qorv").string()));
  // The missing file leaves both the settings and the combo. That moves the kept preset up to row
  // 0, where the same selection now loads it.
  EXPECT_EQ(Config().RecentMethods, std::vector<std::string>{kept});
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").count(), 1);
  Control<QComboBox>(window, "PresetsCombo").setCurrentIndex(0);
  window.Methods().PresetsComboSelect();
  EXPECT_EQ(Kinds(), "trim ");
}

// Help opens the page of a keyword, or the guide's start page for one the table lacks: every keyword that a
// window can send has a page of its own.
TEST_F(MethodPanelTest, EveryHelpKeywordHasAPageOfItsOwn) {
  // Adds one method of each registered kind, so that the frames of all kinds are in the window
  // when its widgets are searched.
  for (const TMethodClass& method : MethodClasses()) window.Methods().AddNewMethod(method, false);
  TSettings settings;
  for (QWidget* form : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&settings)}) {
    // findChildren searches at every depth, so controls nested inside frames and panels are
    // checked too.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
      const QString keyword = TAppGuiHelper::FindHelpKeyword(*form, widget);
      EXPECT_NE(HelpPage(keyword.toStdString()), kUserGuideStartPage) << keyword.toStdString();
    }
  }
  TInsertTag picker;
  for (int page = 0; page < picker.PageCount(); ++page) {
    picker.SetPageIndex(page);
    EXPECT_NE(HelpPage(picker.HelpKeyword().toStdString()), kUserGuideStartPage) << page;
  }
}

TEST_F(MethodPanelTest, ShippedPresetsFollowTheRecentOnesAndStayOutOfThem) {
  // What the user saves goes to a folder of the user's, never beside the program.
  EXPECT_EQ(Config().MethodsFolder, GetAppFilePath(TAppFileKind::UserPresetsFolder));
  EXPECT_TRUE(std::filesystem::is_directory(Config().MethodsFolder));
  const std::filesystem::path shipped = GetAppFilePath(TAppFileKind::ProgramFolder) + "BatchMethods";
  std::filesystem::create_directories(shipped);
  // copy_file throws when the target exists, so the program folder must not hold an example.qorv
  // from an earlier run.
  std::filesystem::copy_file(Preset("example.qorv", {"add", "replace"}), shipped / "example.qorv");
  Config().RecentMethods = {Preset("mine.qorv", {"trim"})};
  window.Methods().FillPresetsCombo({});
  // Recent presets come first and shipped ones after them, which makes "mine" row 0 and "example"
  // row 1.
  ASSERT_EQ(Control<QComboBox>(window, "PresetsCombo").count(), 2);
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").itemText(0), "mine");
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").itemText(1), "example");
  Control<QComboBox>(window, "PresetsCombo").setCurrentIndex(1);
  window.Methods().PresetsComboSelect();
  EXPECT_EQ(Kinds(), "add replace ");
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").currentText(), "example");
  // Choosing the shipped preset loads it but must not record it as recent; otherwise it would
  // appear in the combo twice.
  EXPECT_EQ(Config().RecentMethods, std::vector<std::string>{(dir / "mine.qorv").string()});
  // Without recent files the shipped ones stand alone.
  Config().RecentMethods.clear();
  window.Methods().FillPresetsCombo({});
  ASSERT_EQ(Control<QComboBox>(window, "PresetsCombo").count(), 1);
  EXPECT_EQ(Control<QComboBox>(window, "PresetsCombo").itemText(0), "example");
}

TEST_F(MethodPanelTest, CompactCollisionEntryCopiesBackOnOkOnly) {
  services.OnDialog = [](QDialog& d) {
    auto& dialog = static_cast<TfrmNameCollisionRule&>(d);
    // Row 4 is Append pattern. The first run returns Rejected, so the window must stay at row 0
    // with an empty pattern.
    dialog.mnNameCollisionRule->setCurrentIndex(4);
    dialog.mnuNameCollisionRulePattern->setText("<Counter>");
    return int(QDialog::Rejected);
  };
  window.Methods().tbSmallMenuNameCollisionClick();
  EXPECT_EQ(Control<QComboBox>(window, "mnNameCollisionRule").currentIndex(), 0);
  EXPECT_EQ(window.Methods().CollisionRule()->Pattern, "");
  auto inner = services.OnDialog;
  services.OnDialog = [inner](QDialog& d) {
    inner(d);
    return int(QDialog::Accepted);
  };
  window.Methods().tbSmallMenuNameCollisionClick();
  EXPECT_EQ(Control<QComboBox>(window, "mnNameCollisionRule").currentIndex(), 4);
  EXPECT_EQ(window.Methods().CollisionRule()->Pattern, "<Counter>");
  // For a polymorphic object typeid gives the actual class. This shows that the rule object was
  // exchanged for one of the new kind, and not just the row in the combo.
  EXPECT_EQ(typeid(*window.Methods().CollisionRule()), typeid(TNameCollisionRuleAppendPattern));
}

TEST_F(MethodPanelTest, QuickAddBarFollowsTheSettingsFile) {
  EXPECT_TRUE(Control<QWidget>(window, "pnlMethodsAdd").isVisible());
  Config().MethodQuickAdd = false;
  // Saved before ApplySettings, so that the file and the settings in memory agree when it runs.
  Config().Save();
  window.ApplySettings();
  EXPECT_FALSE(Control<QWidget>(window, "pnlMethodsAdd").isVisible());
  // click() requires an enabled button but not a visible one, so a method can still be added this
  // way while the bar is hidden.
  window.findChild<QToolButton*>("mnuAddBatchMethod_trim")->click();
  EXPECT_EQ(Kinds(), "trim ");
}

TEST_F(MethodPanelTest, MethodHelpOpensThePageOfTheExpandedKind) {
  Add({"add", "trim"});
  // The expanded method decides which page opens: trim at index 1, although add comes first in the
  // list.
  window.Methods().ToggleMethodExpanded(window.Methods().MethodList()[1]);
  window.findChild<QAction*>("mniMethodHelp")->trigger();
  EXPECT_TRUE(services.Last("url").endsWith("method_trim")) << services.Last("url").toStdString();
}

// The program's folder selector, not a generic chooser; a cancelled one keeps the text.
TEST_F(MethodPanelTest, OutputFolderFromSelectorAndPatternDialog) {
  const std::string chosen = test::NewTempDir("output").string();
  services.OnDialog = [&](QDialog& d) {
    // A dynamic_cast of a reference throws when the type is wrong, so this line also proves that
    // the program's own folder dialog was opened.
    auto& selector = dynamic_cast<TAddDir&>(d);
    EXPECT_EQ(selector.windowTitle(), "Select folder");
    selector.treeFolders->OpenAt(chosen);
    return int(QDialog::Accepted);
  };
  Control<QToolButton>(window, "btnOutputFolderSelect").click();
  EXPECT_EQ(window.Methods().OutputFolderMethod().OutputFolder, chosen);
  EXPECT_EQ(Config().AddDirPath, chosen) << "the next add-folder dialog opens there";
  // With no handler the dialog counts as cancelled, and the folder chosen before has to remain.
  services.OnDialog = nullptr;
  Control<QToolButton>(window, "btnOutputFolderSelect").click();
  EXPECT_EQ(window.Methods().OutputFolderMethod().OutputFolder, chosen);
  // The second button opens the pattern dialog instead. Its edit text may contain tags, and it
  // must reach the output folder unchanged.
  services.OnDialog = [](QDialog& d) {
    auto& dialog = static_cast<TfrmPattern&>(d);
    dialog.edtSelectedPattern->setText("/out/<Name>");
    dialog.btnOKClick();
    return dialog.result();
  };
  Control<QToolButton>(window, "btnOutputFolderPreset").click();
  EXPECT_EQ(window.Methods().OutputFolderMethod().OutputFolder, "/out/<Name>");
}

}  // namespace
}  // namespace qorv
