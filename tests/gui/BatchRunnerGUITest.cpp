// The GUI's runner reports a run through its view alone: what a test run and a real run ask of it, in order.
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "settings/Config.h"
#include "engine/BatchMethod_NewName.h"
#include "engine/NameCollisionRule.h"
#include "gui/dialogs/Progress.h"
#include "gui/main/BatchRunnerGUI.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

class TFakeRunView : public TBatchRunView {
 public:
  std::vector<std::string> Calls;
  QWidget Parent;
  std::unique_ptr<TProgress> Dialog;
  bool StopAtStart = false;

  QWidget& DialogParent() override { return Parent; }
  void UpdateStatusBar() override { Calls.push_back("status bar"); }
  void ShowRunStatus(const QString& text) override { Calls.push_back("status " + text.toStdString()); }
  TProgress& StartProgress(int count) override {
    Calls.push_back("progress " + std::to_string(count));
    Dialog = std::make_unique<TProgress>(&Parent);
    Dialog->Start(count);
    if (StopAtStart) Dialog->btnStop->click();
    return *Dialog;
  }
  TProgress* Progress() override { return Dialog.get(); }
  void BatchStopped() override {
    Calls.push_back("stopped");
    Dialog.reset();
  }
  void RefreshItemRows(int first, int last) override {
    Calls.push_back("rows " + std::to_string(first) + ".." + std::to_string(last));
  }
  void BatchDone(const TBatchRunner& run) override {
    Calls.push_back("done " + std::to_string(Dialog->SuccessfulItems.size()) + " not done " +
                    std::to_string(run.NotDoneCount));
  }
};

class BatchRunnerGUITest : public GuiTest {
 protected:
  BatchRunnerGUITest() {
    TTimeSlice::SetIntervalOverride(0);
    const fs::path folder = test::NewTempDir("runview");
    std::vector<std::string> paths;
    for (const char* name : {"a.txt", "b.txt"}) {
      test::WriteFileBytes(folder / name, name);
      paths.push_back((folder / name).string());
    }
    items.AddFiles(paths, nullptr);
    method.Mask = "<Name>_x";
  }
  ~BatchRunnerGUITest() override { TTimeSlice::SetIntervalOverride(std::nullopt); }

  void Run(bool testMode) {
    TBatchRunnerGUI runner(view);
    runner.Items = &items;
    runner.Job.Methods = {test::Borrowed(method)};
    runner.Job.Rule = test::Borrowed(rule);
    runner.Run(testMode);
  }

  TFakeRunView view;
  TBatchList items;
  TBatchMethodNewName method;
  TNameCollisionRuleFail rule;
};

TEST_F(BatchRunnerGUITest, TestRunShowsItsStatusAndRefreshesTheRows) {
  Run(true);
  EXPECT_EQ(view.Calls, (std::vector<std::string>{"status bar", "status Status: Testing names...", "rows 0..1",
                                                   "status bar"}));
  EXPECT_EQ(view.Progress(), nullptr);
}

TEST_F(BatchRunnerGUITest, RealRunFillsItsProgressAndEndsOnce) {
  Run(false);
  EXPECT_EQ(view.Calls, (std::vector<std::string>{"status bar", "progress 2", "done 2 not done 0", "status bar"}));
  EXPECT_EQ(view.Dialog->AllItems.size(), 2u);
}

// Stop in the progress dialog is taken before the next item; the end still comes, with the rest not done.
TEST_F(BatchRunnerGUITest, StopInTheProgressDialogLeavesTheRestUndone) {
  view.StopAtStart = true;
  Run(false);
  EXPECT_EQ(view.Calls, (std::vector<std::string>{"status bar", "progress 2", "done 0 not done 2", "status bar"}));
  EXPECT_TRUE(fs::exists(items.GetItem(0).Filename()));
  EXPECT_TRUE(fs::exists(items.GetItem(1).Filename()));
}

// A declined extension question stops the batch before any file changes, and the progress dialog goes with it.
// The rows and the counts show the names asked about while the question stands.
TEST_F(BatchRunnerGUITest, DeclinedQuestionsStopTheBatch) {
  Config().ExtensionChangeWarning = true;
  method.Mask = "<Name>.dat";
  method.ApplyTo = TApplyTo::NameAndExtension;
  Run(false);  // the fake answers No
  EXPECT_EQ(view.Calls,
            (std::vector<std::string>{"status bar", "progress 2", "rows 0..1", "status bar", "stopped"}));
  EXPECT_EQ(view.Progress(), nullptr);
  EXPECT_EQ(services.Count("yesno"), 1);
}

}  // namespace
}  // namespace qorv
