// The methods presenter on a bare form of the controls it binds, with a host that records what it is asked: the
// batch options reach the preview and the window only through the host.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "settings/Config.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/NameCollisionRule.h"
#include "engine/MethodRegistry.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/MethodsPresenter.h"

namespace qorv {
namespace {

class TFakeMethodsHost : public TMethodsHost {
 public:
  bool FileMode = true;
  int Previews = 0, ModeChanges = 0, Captions = 0, PairStates = 0;

  void Caption(QObject* /*target*/, const TResourceString& /*text*/) override { ++Captions; }
  void SchedulePreview() override { ++Previews; }
  bool IsFileMode() const override { return FileMode; }
  void UpdateModeCaptions() override { ++Captions; }
  void BatchModeChanged() override { ++ModeChanges; }
  void UpdatePairRenamingState() override { ++PairStates; }
  TBatchList& ShownList() override { return Items; }
  TBatchList Items;
};

class MethodsPresenterTest : public GuiTest {
 protected:
  MethodsPresenterTest() {
    auto* layout = new QVBoxLayout(&form);
    auto* page = new QWidget;
    page->setObjectName("pnlMethodsOuter");
    new QVBoxLayout(page);
    page->layout()->addWidget(new QLabel);  // the page's title
    layout->addWidget(page);
    const auto add = [&](QWidget* w, const char* name) {
      w->setObjectName(name);
      layout->addWidget(w);
    };
    add(new QLabel, "lblNoMethodsFound");
    add(new QComboBox, "cbBatchMode");
    add(new QLineEdit, "edtOutputFolder");
    add(new QComboBox, "mnNameCollisionRule");
    add(new QLineEdit, "mnuNameCollisionRuleSeparator");
    add(new QLineEdit, "mnuNameCollisionRulePattern");
    add(new QLabel, "lblNameCollisionRuleSeparator");
    add(new QLabel, "lblNameCollisionRulePattern");
    for (const char* name : {"btnOutputFolderSelect", "btnOutputFolderTags", "btnOutputFolderPreset"})
      add(new QToolButton, name);
    TAppGuiHelper::FillBatchModeItems(Control<QComboBox>(form, "cbBatchMode"));
    methods = std::make_unique<TMethodsPresenter>(form, host);
    methods->BindBatchOptions();
  }

  void SelectMode(TBatchMode mode) {
    auto& combo = Control<QComboBox>(form, "cbBatchMode");
    combo.setCurrentIndex(combo.findData(static_cast<int>(mode)));
    methods->cbBatchModeSelect();
  }

  QWidget form;
  TFakeMethodsHost host;
  std::unique_ptr<TMethodsPresenter> methods;
};

TEST_F(MethodsPresenterTest, CopyIsRefusedForFoldersAndOtherModesReachTheHost) {
  host.FileMode = false;
  SelectMode(TBatchMode::Copy);
  EXPECT_EQ(methods->BatchMode, TBatchMode::Rename);
  EXPECT_EQ(Control<QComboBox>(form, "cbBatchMode").currentData().toInt(), static_cast<int>(TBatchMode::Rename));
  EXPECT_EQ(services.Count("info"), 1);
  EXPECT_EQ(host.ModeChanges, 0);

  SelectMode(TBatchMode::Move);
  EXPECT_EQ(methods->BatchMode, TBatchMode::Move);
  EXPECT_EQ(host.ModeChanges, 1);
  SelectMode(TBatchMode::Move);  // no change, no report
  EXPECT_EQ(host.ModeChanges, 1);
}

TEST_F(MethodsPresenterTest, BatchOptionsReachTheRunAndSchedulePreviews) {
  const int before = host.Previews;
  Control<QLineEdit>(form, "edtOutputFolder").setText("/out");
  EXPECT_EQ(methods->OutputFolderMethod->OutputFolder, "/out");
  auto& rules = Control<QComboBox>(form, "mnNameCollisionRule");
  rules.setCurrentIndex(methods->CollisionRuleManager->IndexOfRule(TNameCollisionRuleAppendNumber()));
  methods->mnNameCollisionRuleChange();
  EXPECT_NE(dynamic_cast<TNameCollisionRuleAppendNumber*>(methods->CollisionRule.get()), nullptr);
  EXPECT_FALSE(Control<QLineEdit>(form, "mnuNameCollisionRuleSeparator").isHidden());
  EXPECT_TRUE(Control<QLineEdit>(form, "mnuNameCollisionRulePattern").isHidden());
  Control<QLineEdit>(form, "mnuNameCollisionRuleSeparator").setText("_");
  EXPECT_EQ(methods->CollisionRuleManager->Separator, "_");
  EXPECT_EQ(host.Previews, before + 3);
}

TEST_F(MethodsPresenterTest, AMethodListFileRestoresMethodsAndOptionsQuietly) {
  const auto path = (test::NewTempDir("methods") / "set.qorv").string();
  methods->AddNewMethod(*FindMethodClass("add"), true);
  SelectMode(TBatchMode::Move);
  Control<QLineEdit>(form, "edtOutputFolder").setText("/out");
  methods->SaveMethodsFile(path, false);

  methods->AddNewMethod(*FindMethodClass("add"), true);
  SelectMode(TBatchMode::Rename);
  Control<QLineEdit>(form, "edtOutputFolder").setText("/other");
  const int modeChanges = host.ModeChanges, pairStates = host.PairStates;
  methods->LoadMethodsFile(path, false);
  EXPECT_EQ(methods->MethodList.Count(), 1);
  EXPECT_EQ(methods->BatchMode, TBatchMode::Move);
  EXPECT_EQ(Control<QComboBox>(form, "cbBatchMode").currentData().toInt(), static_cast<int>(TBatchMode::Move));
  EXPECT_EQ(methods->OutputFolderMethod->OutputFolder, "/out");
  EXPECT_EQ(host.PairStates, pairStates + 1);
  // A load sets the mode without the preview that a user's choice runs.
  EXPECT_EQ(host.ModeChanges, modeChanges);
}

}  // namespace
}  // namespace qorv
