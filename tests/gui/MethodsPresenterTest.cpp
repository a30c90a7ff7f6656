// The methods presenter on a bare form of the controls it binds, with a host that records what it is asked: the
// batch options reach the preview and the window only through the host.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "settings/Config.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/NameCollisionRule.h"
#include "engine/MethodRegistry.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/MainHost.h"
#include "gui/main/MethodsPresenter.h"

namespace qorv {
namespace {

// Calls the presenter is expected to make are counted or answered from plain fields. Any other
// request ends in a thrown exception or a recorded test failure, so an unexpected call cannot pass
// unnoticed.
class TFakeMethodsHost : public TMainHost {
 public:
  // Tests change this between calls. IsFileMode() reads it afresh each time, so the presenter sees
  // the new value at its next question.
  bool FileMode = true;
  // Captions is raised by both Caption() and UpdateModeCaptions(), so it cannot tell the two
  // apart; the other counters belong to one call each.
  int Previews = 0, ModeChanges = 0, Captions = 0, PairStates = 0;

  void Caption(QObject* /*target*/, const TResourceString& /*text*/) override { ++Captions; }
  void SchedulePreview() override { ++Previews; }
  bool IsFileMode() const override { return FileMode; }
  void UpdateModeCaptions() override { ++Captions; }
  void BatchModeChanged() override { ++ModeChanges; }
  void UpdatePairRenamingState() override { ++PairStates; }
  TBatchList& ShownList() override { return Items; }
  TBatchList Items;

  // What the methods never ask.
  TItemsListHelper& ListHelper() override { throw std::logic_error("ListHelper"); }
  // A getter that returns a reference has no object to give here, so it throws. The void calls
  // below record a failure and let the test run on.
  TColumnList& CurrentColumns() const override { throw std::logic_error("CurrentColumns"); }
  void SetItemMode(bool /*fileMode*/) override { ADD_FAILURE() << "SetItemMode"; }
  void WaitForExifTool() override { ADD_FAILURE() << "WaitForExifTool"; }
  void ReadItemsAgain() override { ADD_FAILURE() << "ReadItemsAgain"; }
  void AddItems(const std::vector<std::string>& /*paths*/) override { ADD_FAILURE() << "AddItems"; }
  void ItemsReverted(const std::vector<TUndoItem>& /*reverted*/) override { ADD_FAILURE() << "ItemsReverted"; }
  void UpdateStatusBar() override { ADD_FAILURE() << "UpdateStatusBar"; }
  void ShowRunStatus(const QString& /*text*/) override { ADD_FAILURE() << "ShowRunStatus"; }
};

class MethodsPresenterTest : public GuiTest {
 protected:
  // Builds the controls by hand on a form that is never shown. Each bound control gets an object
  // name, because the tests look it up by that name and not through a member.
  MethodsPresenterTest() {
    // A layout constructed with a widget installs itself on it. For the page this is what makes
    // page->layout() valid two statements later.
    auto* layout = new QVBoxLayout(&form);
    auto* page = new QWidget;
    page->setObjectName("pnlMethodsOuter");
    new QVBoxLayout(page);
    page->layout()->addWidget(new QLabel);  // the page's title
    layout->addWidget(page);
    // The generic parameter keeps the concrete widget type, so the returned pointer fits its typed
    // field in TBatchOptionsWidgets. Adding the widget to the form's layout also makes the form
    // its parent and owner.
    const auto add = [&](auto* w, const char* name) {
      w->setObjectName(name);
      layout->addWidget(w);
      return w;
    };
    // Designated initializers have to follow the order in which TBatchOptionsWidgets declares its
    // fields, so a new control goes in at its declared place and not simply at the end.
    methods = std::make_unique<TMethodsPresenter>(
        form, host, *page,
        TBatchOptionsWidgets{.BatchMode = add(new QComboBox, "cbBatchMode"),
                             .OutputFolderLabel = add(new QLabel, "lblOutputFolder"),
                             .OutputFolder = add(new QLineEdit, "edtOutputFolder"),
                             .OutputFolderSelect = add(new QToolButton, "btnOutputFolderSelect"),
                             .OutputFolderTags = add(new QToolButton, "btnOutputFolderTags"),
                             .OutputFolderPreset = add(new QToolButton, "btnOutputFolderPreset"),
                             .CollisionRule = add(new QComboBox, "mnNameCollisionRule"),
                             .CollisionSeparatorLabel = add(new QLabel, "lblNameCollisionRuleSeparator"),
                             .CollisionSeparator = add(new QLineEdit, "mnuNameCollisionRuleSeparator"),
                             .CollisionPatternLabel = add(new QLabel, "lblNameCollisionRulePattern"),
                             .CollisionPattern = add(new QLineEdit, "mnuNameCollisionRulePattern"),
                             .SmallMenuNameCollision = add(new QToolButton, "tbSmallMenuNameCollision")});
    // The combo boxes were created empty, and their entries come from the presenter. SelectMode()
    // can find a mode by its data only after this set-up.
    methods->BindBatchOptions();
  }

  // Stands for a user's choice in the mode box. Setting an index from code does not emit
  // activated(), which Qt keeps for the user, so the presenter's handler is called directly.
  void SelectMode(TBatchMode mode) {
    auto& combo = Control<QComboBox>(form, "cbBatchMode");
    combo.setCurrentIndex(combo.findData(static_cast<int>(mode)));
    methods->cbBatchModeSelect();
  }

  // Members are destroyed in reverse order: the presenter goes first, while the host and the form
  // it refers to still exist. Keep it declared last.
  QWidget form;
  TFakeMethodsHost host;
  std::unique_ptr<TMethodsPresenter> methods;
};

// With folders shown, choosing Copy falls back to Rename in both the presenter and the box, with
// one message and no report to the host. Move is accepted in the same state and reported once.
TEST_F(MethodsPresenterTest, CopyIsRefusedForFoldersAndOtherModesReachTheHost) {
  host.FileMode = false;
  SelectMode(TBatchMode::Copy);
  EXPECT_EQ(methods->BatchMode(), TBatchMode::Rename);
  EXPECT_EQ(Control<QComboBox>(form, "cbBatchMode").currentData().toInt(), static_cast<int>(TBatchMode::Rename));
  EXPECT_EQ(services.Count("info"), 1);
  EXPECT_EQ(host.ModeChanges, 0);

  SelectMode(TBatchMode::Move);
  EXPECT_EQ(methods->BatchMode(), TBatchMode::Move);
  EXPECT_EQ(host.ModeChanges, 1);
  SelectMode(TBatchMode::Move);  // no change, no report
  EXPECT_EQ(host.ModeChanges, 1);
}

TEST_F(MethodsPresenterTest, BatchOptionsReachTheRunAndSchedulePreviews) {
  // Counted from here, so previews scheduled while the fixture was set up do not matter.
  const int before = host.Previews;
  Control<QLineEdit>(form, "edtOutputFolder").setText("/out");
  EXPECT_EQ(methods->OutputFolderMethod().OutputFolder, "/out");
  auto& rules = Control<QComboBox>(form, "mnNameCollisionRule");
  rules.setCurrentIndex(TNameCollisionRuleManager::IndexOfRule(TNameCollisionRuleAppendNumber()));
  methods->mnNameCollisionRuleChange();
  EXPECT_NE(dynamic_cast<TNameCollisionRuleAppendNumber*>(methods->CollisionRule()), nullptr);
  // isHidden() is used because the form is never shown: isVisible() would be false for every
  // control on it. Appending a number needs a separator but no pattern, so just one of the two
  // fields is offered.
  EXPECT_FALSE(Control<QLineEdit>(form, "mnuNameCollisionRuleSeparator").isHidden());
  EXPECT_TRUE(Control<QLineEdit>(form, "mnuNameCollisionRulePattern").isHidden());
  Control<QLineEdit>(form, "mnuNameCollisionRuleSeparator").setText("_");
  EXPECT_EQ(methods->CollisionRule()->Separator, "_");
  // One preview each for the folder text, the rule and the separator text. A handler that ran
  // twice for one change would make this number too high.
  EXPECT_EQ(host.Previews, before + 3);
}

TEST_F(MethodsPresenterTest, AMethodListFileRestoresMethodsAndOptionsQuietly) {
  const auto path = (test::NewTempDir("methods") / "set.qorv").string();
  // The saved state is one method, Move and "/out". Everything is then changed to something else,
  // so that each value checked after the load must have come from the file.
  methods->AddNewMethod(*FindMethodClass("add"), true);
  SelectMode(TBatchMode::Move);
  Control<QLineEdit>(form, "edtOutputFolder").setText("/out");
  methods->SaveMethodsFile(path, false);

  methods->AddNewMethod(*FindMethodClass("add"), true);
  SelectMode(TBatchMode::Rename);
  Control<QLineEdit>(form, "edtOutputFolder").setText("/other");
  // Both counters are read after the set-up, which has itself changed modes and methods.
  const int modeChanges = host.ModeChanges, pairStates = host.PairStates;
  methods->LoadMethodsFile(path, false);
  // Two methods were listed before the load and the file holds one. A result of one shows that the
  // list is replaced; appending would give three.
  EXPECT_EQ(methods->MethodList().Count(), 1);
  EXPECT_EQ(methods->BatchMode(), TBatchMode::Move);
  EXPECT_EQ(Control<QComboBox>(form, "cbBatchMode").currentData().toInt(), static_cast<int>(TBatchMode::Move));
  EXPECT_EQ(methods->OutputFolderMethod().OutputFolder, "/out");
  EXPECT_EQ(host.PairStates, pairStates + 1);
  // A load sets the mode without the preview that a user's choice runs.
  EXPECT_EQ(host.ModeChanges, modeChanges);
}

// The controls are the window's and live on after the presenter: a language switch then reaches no presenter.
TEST_F(MethodsPresenterTest, ControlsOutliveThePresenterAcrossALanguageSwitch) {
  auto& modes = Control<QComboBox>(form, "cbBatchMode");
  const int count = modes.count();
  // The presenter is destroyed while the form and its combo box live on. A connection left behind
  // would make the signal below call into a destroyed object or fill the box again.
  methods.reset();
  emit GuiApp().languageChanged();
  EXPECT_EQ(modes.count(), count);
}

}  // namespace
}  // namespace qorv
