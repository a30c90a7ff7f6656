// The preview and the real batch of the main window: when runs start, what a run leaves in the window, the batch
// dialogs, the add-back and the result frame.
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <utility>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "base/Errors.h"
#include "items/RenInfo.h"
#include "engine/BatchMethod_NewName.h"
#include "engine/BatchRunner.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/PreRenaming.h"
#include "gui/dialogs/Progress.h"
#include "gui/dialogs/ProgressError.h"
#include "gui/dialogs/UndoBatchForm.h"
#include "gui/frames/BatchResultFrame.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/LinkLabel.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// New Name with a hook that runs inside the run, before the names are set.
class THookMethod : public TBatchMethodNewName {
 public:
  std::function<void()> Hook;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override {
    if (Hook) Hook();
    TBatchMethodNewName::Apply(items, context);
  }
};

class BatchRunTest : public GuiTest {
 protected:
  BatchRunTest() {
    TDebounceTimer::SetIntervalOverride(20);
    TTimeSlice::SetIntervalOverride(0);
    TQorvMainOptions options;
    options.QueryExifTool = false;
    window = std::make_unique<TQorvMain>(options);
    window->show();
    // The preview that the start-up scheduled, however slow the machine.
    const auto& timer = Control<TDebounceTimer>(*window, "StartBatchTimer");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.IsPending() && !window->Preview().Busy(); }, 5000));
    folder = test::NewTempDir("batch");
  }
  ~BatchRunTest() override {
    window.reset();
    TDebounceTimer::SetIntervalOverride(std::nullopt);
    TTimeSlice::SetIntervalOverride(std::nullopt);
  }

  // Files of distinct content in the test folder, added as items.
  void AddFiles(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) {
      const fs::path path = folder / name;
      test::WriteFileBytes(path, std::string("bytes of ") + name);
      paths.push_back(path.string());
    }
    window->FilesList().AddFiles(paths, nullptr);
  }
  THookMethod& AddMethod(const std::string& mask) {
    auto method = std::make_unique<THookMethod>();
    method->Mask = mask;
    THookMethod& result = *method;
    window->Methods().AddMethod(std::move(method), false);
    return result;
  }
  void Wait(int ms) { QTest::qWait(ms); }
  // Until the preview has run Runs times, however slow the machine; then a little longer, so that a run too many
  // would show.
  void WaitForRuns(int runs) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Preview().RunCount() >= runs; }, 5000)) << runs << " runs";
    Wait(60);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    for (const TRenInfo* item : window->FilesList().Items()) names.push_back(fs::path(item->Filename()).filename());
    return names;
  }

  std::unique_ptr<TQorvMain> window;
  fs::path folder;
};

TEST_F(BatchRunTest, DebouncedPreviewRunsOnceAfterTheLastChange) {
  AddFiles({"a.txt"});
  const int runs = window->Preview().RunCount();
  for (int i = 0; i < 5; ++i) window->SchedulePreview();
  EXPECT_EQ(window->Preview().RunCount(), runs);
  WaitForRuns(runs + 1);
  EXPECT_EQ(window->Preview().RunCount(), runs + 1);

  // A hidden window keeps the change pending until it shows.
  window->hide();
  window->SchedulePreview();
  Wait(80);
  EXPECT_EQ(window->Preview().RunCount(), runs + 1);
  window->show();
  WaitForRuns(runs + 2);
  EXPECT_EQ(window->Preview().RunCount(), runs + 2);
}

TEST_F(BatchRunTest, AutoTestOffRunsOnlyOnRefresh) {
  AddFiles({"a.txt"});
  AddMethod("x");
  Control<QAction>(*window, "AutoRefresh").setChecked(false);
  const int runs = window->Preview().RunCount();
  window->SchedulePreview();
  window->Preview().RefreshRows(false, false, 0, -1);
  Wait(60);
  EXPECT_EQ(window->Preview().RunCount(), runs);
  EXPECT_TRUE(Control<QAction>(*window, "mniTestNames").isVisible());
  Control<QAction>(*window, "mniTestNames").trigger();
  EXPECT_EQ(window->Preview().RunCount(), runs + 1);
  EXPECT_EQ(window->FilesList().GetItem(0).NewName, "x.txt");
  Control<QAction>(*window, "AutoRefresh").trigger();  // on again: at once
  EXPECT_EQ(window->Preview().RunCount(), runs + 2);
  EXPECT_FALSE(Control<QAction>(*window, "mniTestNames").isVisible());
}

TEST_F(BatchRunTest, TurningAutoTestOffDropsTheScheduledPreview) {
  AddFiles({"a.txt"});
  AddMethod("x");
  window->SchedulePreview();
  const int runs = window->Preview().RunCount();
  const int rowPasses = window->Preview().RowsInViewCount();
  Control<QAction>(*window, "AutoRefresh").setChecked(false);
  Wait(60);
  EXPECT_EQ(window->Preview().RunCount(), runs);
  EXPECT_EQ(window->Preview().RowsInViewCount(), rowPasses);
}

TEST_F(BatchRunTest, TestRunTouchesNoDialogAndCountsOnce) {
  AddFiles({"a.txt", "b.txt"});
  AddMethod("x");
  QString during;
  AddMethod("").Hook = [&] { during = Control<QLabel>(*window, "lblStatusStatus").text(); };
  window->Preview().RunBatch(true);
  EXPECT_EQ(during, "Status: Testing names...");
  EXPECT_FALSE(window->Preview().ProgressForm());
  EXPECT_TRUE(services.Calls.empty());
  // Both items became x.txt: a clash for each, counted in the status bar.
  EXPECT_EQ(Control<QLabel>(*window, "lblStatusErrors").text(), "2 errors");
  EXPECT_EQ(Control<QLabel>(*window, "lblStatusStatus").text(), "Status: Errors found");
  EXPECT_FALSE(Control<QAction>(*window, "mniGPSValues").isEnabled());
  EXPECT_TRUE(fs::exists(folder / "a.txt"));
}

TEST_F(BatchRunTest, ACallDuringARunDoesNothing) {
  AddFiles({"a.txt"});
  int nested = -1;
  AddMethod("x").Hook = [&] {
    // A timer that fires while the run lets events through, and a direct call.
    QTimer::singleShot(0, window.get(), [&] { window->Preview().RunBatch(true); });
    window->Preview().RunBatch(false);
    QTest::qWait(5);
    nested = window->Preview().RunCount();
  };
  const int runs = window->Preview().RunCount();
  window->Preview().RunBatch(true);
  EXPECT_EQ(nested, runs + 1);
  EXPECT_EQ(window->Preview().RunCount(), runs + 1);
  EXPECT_FALSE(window->Preview().Busy());
}

// A long method pass lets an event that was queued meanwhile run before the pass ends.
TEST_F(BatchRunTest, AQueuedEventRunsWithinALongMethodPass) {
  constexpr int kItems = 3 * 1024;
  std::vector<std::string> paths;
  for (int i = 0; i < kItems; ++i) {
    paths.push_back((folder / ("f" + std::to_string(i) + ".txt")).string());
    test::WriteFileBytes(paths.back(), "");
  }
  window->FilesList().AddFiles(paths, nullptr);
  THookMethod& method = AddMethod("x");
  std::vector<std::string> seen;  // the first and the last item's new names when the event ran
  bool queued = false;
  method.Hook = [&] {
    if (std::exchange(queued, true)) return;
    QTimer::singleShot(0, window.get(), [&] {
      seen = {window->FilesList().GetItem(0).NewName, window->FilesList().GetItem(kItems - 1).NewName};
    });
  };
  window->Preview().RunBatch(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"x.txt", "f" + std::to_string(kItems - 1) + ".txt"}));
}

// What each item holds after a run: new name and status.
std::vector<std::string> Results(const TBatchList& list) {
  std::vector<std::string> results;
  for (const TRenInfo* item : list.Items()) results.push_back(item->NewName + ":" + std::to_string(item->ErrorCode()));
  return results;
}

// Keys typed into a method's field give the rows in view their names at once, every key; the test runs once
// after the last, with the statuses that need the whole list.
TEST_F(BatchRunTest, TypingShowsTheRowsInViewAtOnceAndRunsOnceAfterTheLastKey) {
  AddFiles({"a.txt", "b.txt"});
  const TJson atTheStart = {{"position", "1"}};
  const int before = window->Preview().RunCount();
  window->Methods().AddNewMethod(*FindMethodClass("add"), true, &atTheStart);
  window->SchedulePreview();  // as the command that adds a method does
  WaitForRuns(before + 1);
  auto* edit = window->findChild<QLineEdit*>("edtAdd");
  ASSERT_TRUE(edit);
  TDebounceTimer::SetIntervalOverride(10'000);  // no run before the burst is over
  const int runs = window->Preview().RunCount();
  const int rows = window->Preview().RowsInViewCount();
  std::string typed;
  for (char key = 'a'; key < 'a' + 10; ++key) {
    QTest::keyClick(edit, key);
    typed += key;
    QCoreApplication::processEvents();
    EXPECT_EQ(Results(window->FilesList()), (std::vector<std::string>{typed + "a.txt:100", typed + "b.txt:100"}));
  }
  EXPECT_EQ(window->Preview().RowsInViewCount(), rows + 10);
  EXPECT_EQ(window->Preview().RunCount(), runs);

  TDebounceTimer::SetIntervalOverride(20);
  edit->setText("x");
  WaitForRuns(runs + 1);
  EXPECT_EQ(window->Preview().RunCount(), runs + 1);
  EXPECT_EQ(Results(window->FilesList()), (std::vector<std::string>{"xa.txt:100", "xb.txt:100"}));

  // A script may run long: its keys wait for the debounced run.
  window->Methods().AddNewMethod(*FindMethodClass("script"), false);
  Wait(80);
  const int rowsBefore = window->Preview().RowsInViewCount();
  edit->setText("y");
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Preview().RowsInViewCount(), rowsBefore);
}

// A change while the test runs ends that run; the one after the debounce settles on what the engine gives.
TEST_F(BatchRunTest, AChangeDuringATestRunAbandonsItAndTheNextSettlesOnTheEnginesResult) {
  AddFiles({"a.txt", "b.txt", "c.txt"});
  const int before = window->Preview().RunCount();
  THookMethod& method = AddMethod("x");
  window->SchedulePreview();
  WaitForRuns(before + 1);
  // Once: the hook may not clear itself, which would free the closure it runs in.
  bool changed = false;
  method.Hook = [&] {
    if (std::exchange(changed, true)) return;
    method.Mask = "y";  // as the method's field does on a key
    window->SchedulePreview();
  };
  const int runs = window->Preview().RunCount();
  const int abandoned = window->Preview().AbandonedCount();
  window->Preview().RunBatch(true);
  EXPECT_EQ(window->Preview().AbandonedCount(), abandoned + 1);
  EXPECT_FALSE(window->Preview().Busy());
  // The rows in view already have the new names; the clash waits for the run.
  EXPECT_EQ(Results(window->FilesList()), (std::vector<std::string>{"y.txt:100", "y.txt:100", "y.txt:100"}));

  WaitForRuns(runs + 2);
  EXPECT_EQ(window->Preview().RunCount(), runs + 2);
  const std::vector<std::string> settled = Results(window->FilesList());
  TBatchRunner engine;
  engine.Items = &window->FilesList();
  engine.Job = window->Methods().CurrentJob();
  engine.Run(true);
  EXPECT_EQ(settled, Results(window->FilesList()));
  EXPECT_EQ(settled[2], "y.txt:109");
}

TEST_F(BatchRunTest, AnExceptionEndsTheRunAndClearsBusy) {
  AddFiles({"a.txt"});
  AddMethod("x").Hook = [] { throw Exception("broken method"); };
  for (bool testMode : {true, false}) {
    EXPECT_THROW(window->Preview().RunBatch(testMode), Exception);
    EXPECT_FALSE(window->Preview().Busy());
    // The progress dialog, without a button before the end, does not stay over the window.
    EXPECT_FALSE(window->Preview().ProgressForm());
  }
  EXPECT_TRUE(fs::exists(folder / "a.txt"));
}

TEST_F(BatchRunTest, PreRenamingCancelledOrEmptyRunsNothing) {
  AddFiles({"a.txt"});
  AddMethod("x");
  const int runs = window->Preview().RunCount();
  window->Preview().ShowPreRenaming();  // the fake cancels every dialog
  EXPECT_EQ(window->Preview().RunCount(), runs);
  EXPECT_TRUE(fs::exists(folder / "a.txt"));

  // An empty list: Start refuses with an error and the dialog stays.
  TPreRenaming dialog(0);
  dialog.btnStartClick();
  EXPECT_EQ(services.Last("error").toStdString(),
            "Error\n\nCannot start renaming because there are no files in the list.");
  EXPECT_EQ(dialog.result(), 0);

  std::vector<QString> rows;
  services.OnDialog = [&](QDialog& d) {
    auto& pre = static_cast<TPreRenaming&>(d);
    for (int i = 0; i < pre.ListView1->topLevelItemCount(); ++i)
      rows.push_back(pre.ListView1->topLevelItem(i)->text(0) + pre.ListView1->topLevelItem(i)->text(1));
    pre.btnStartClick();
    return pre.result();
  };
  window->Preview().ShowPreRenaming();
  EXPECT_EQ(rows, (std::vector<QString>{"Methods:1", "Items:1", "Batch mode:Rename"}));

  // Short rows fit: no horizontal scroll bar with nothing to scroll.
  TPreRenaming shown(1);
  shown.AddRow("Output folder:", "/home/ana/out");
  shown.show();
  QApplication::processEvents();
  EXPECT_EQ(shown.ListView1->horizontalScrollBar()->maximum(), 0);
  EXPECT_FALSE(shown.ListView1->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(fs::exists(folder / "x.txt"));
}

TEST_F(BatchRunTest, RealBatchRemovesCheckedItemsAndAddsBackBySetting) {
  struct TCase {
    int AddBack;
    std::vector<std::string> Listed;  // after the batch
    bool DialogOpen;
  };
  const TCase cases[] = {
      {0, {"u.txt"}, false},
      {1, {"u.txt", "a1.txt", "b1.txt"}, false},
      {100, {"u.txt"}, true},
  };
  int round = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.AddBack);
    window->FilesList().Clear();
    while (window->Methods().MethodList().Count() > 0) window->Methods().MethodList().Delete(0);
    fs::remove_all(folder);
    fs::create_directories(folder);
    Config().AddFilesAfterBatch = c.AddBack;
    AddFiles({"a.txt", "b.txt", "u.txt"});
    window->FilesList().GetItem(2).FMarked = false;
    AddMethod("<Name>1");
    window->Preview().RunBatch(false);
    EXPECT_EQ(ListedNames(), c.Listed);
    EXPECT_TRUE(fs::exists(folder / "a1.txt") && fs::exists(folder / "b1.txt") && fs::exists(folder / "u.txt"));
    ASSERT_TRUE(window->Preview().ProgressForm());
    EXPECT_EQ(window->Preview().ProgressForm()->isVisible(), c.DialogOpen);
    // An add-back, like every add, hides the last result.
    EXPECT_EQ(Control<QWidget>(*window, "pnlLastResult").isVisible(), c.AddBack != 1);
    EXPECT_EQ(window->Preview().ResultFrame()->lblTotalNumber->text(), "2");
    EXPECT_FALSE(window->Preview().ResultFrame()->btnShowErrors->isVisible());
    if (c.DialogOpen) {
      EXPECT_EQ(window->Preview().ProgressForm()->cbAddFiles->itemText(1), "All items (2)");
      window->Preview().ProgressForm()->cbAddFiles->setCurrentIndex(3);
      window->Preview().ProgressForm()->btnOK->click();
      EXPECT_FALSE(window->Preview().ProgressForm()->isVisible());
      EXPECT_EQ(ListedNames(), (std::vector<std::string>{"u.txt", "a1.txt", "b1.txt"}));
      EXPECT_FALSE(Control<QWidget>(*window, "pnlLastResult").isVisible());
    }
    ++round;
  }
  EXPECT_EQ(round, 3);
}

TEST_F(BatchRunTest, ProgressRefusesToCloseBeforeTheEnd) {
  TProgress progress;
  progress.show();
  EXPECT_FALSE(progress.close());
  EXPECT_TRUE(progress.isVisible());
  Config().AddFilesAfterBatch = 100;
  progress.ShowBatchResult();
  EXPECT_TRUE(progress.close());
}

TEST_F(BatchRunTest, ErrorPromptStopsOrSkips) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    window->FilesList().Clear();
    while (window->Methods().MethodList().Count() > 0) window->Methods().MethodList().Delete(0);
    fs::remove_all(folder);
    fs::create_directories(folder);
    Config().AddFilesAfterBatch = 0;
    AddFiles({"a.txt", "b.txt"});
    test::WriteFileBytes(folder / "taken.txt", "");
    window->FilesList().GetItem(0).NewNameOverride = "new.txt";
    window->FilesList().GetItem(1).NewNameOverride = "taken.txt";  // a file is there
    int rows = -1;
    services.OnDialog = [&](QDialog& d) {
      auto& prompt = static_cast<TProgressError&>(d);
      rows = prompt.ListView1->topLevelItemCount();
      QStringList panels;
      for (const QLabel* panel : prompt.StatusBar1->findChildren<QLabel*>()) panels << panel->text();
      EXPECT_EQ(panels, (QStringList{"Total files: 2", "Errors: 1"}));
      // The window behind the prompt counts the same.
      EXPECT_EQ(Control<QLabel>(*window, "lblStatusErrors").text(), "1 error");
      EXPECT_EQ(Control<QLabel>(*window, "lblStatusStatus").text(), "Status: Errors found");
      EXPECT_TRUE(prompt.ListView1->topLevelItem(0)->text(1).startsWith("(109) "));
      (skip ? prompt.btnSkip : prompt.btnStop)->click();
      return prompt.result();
    };
    window->Preview().RunBatch(false);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(fs::exists(folder / "new.txt"), skip);
    EXPECT_TRUE(fs::exists(folder / "b.txt"));
    EXPECT_EQ(static_cast<bool>(window->Preview().ProgressForm()), skip);
    if (!skip) {
      // The status bar counts the statuses the rows show, and says that the batch stopped.
      EXPECT_EQ(Control<QLabel>(*window, "lblStatusErrors").text(), "1 error");
      EXPECT_EQ(Control<QLabel>(*window, "lblStatusStatus").text(), "Status: Batch stopped, 2 items not done");
      window->Preview().RunBatch(true);  // the next preview has its own status
      EXPECT_EQ(Control<QLabel>(*window, "lblStatusStatus").text(), "Status: Errors found");
    }
    if (skip) {
      EXPECT_EQ(window->Preview().ResultFrame()->lblNumberErrors->text(), "1");
      EXPECT_TRUE(window->Preview().ResultFrame()->btnShowErrors->isVisibleTo(window->Preview().ResultFrame()));
      EXPECT_TRUE(window->Preview().ProgressForm()->isVisible());  // errors keep it open
    }
  }
}

// Stop in the progress dialog: the items done leave the list, the rest stay checked, and every panel says so.
TEST_F(BatchRunTest, StopInTheProgressDialogKeepsTheRestAndSaysSo) {
  Config().AddFilesAfterBatch = 0;
  AddFiles({"a.txt", "b.txt", "c.txt"});
  AddMethod("<Name>1");
  QTimer stopper;
  stopper.setInterval(0);
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    TProgress* progress = window->Preview().ProgressForm();
    if (progress && progress->AllItems.size() == 1) progress->btnStop->click();
  });
  stopper.start();
  window->Preview().RunBatch(false);
  stopper.stop();
  EXPECT_TRUE(fs::exists(folder / "a1.txt"));
  EXPECT_TRUE(fs::exists(folder / "b.txt") && fs::exists(folder / "c.txt"));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"b.txt", "c.txt"}));
  EXPECT_TRUE(window->FilesList().GetItem(0).FMarked && window->FilesList().GetItem(1).FMarked);

  TProgress& progress = *window->Preview().ProgressForm();
  EXPECT_TRUE(progress.isVisible());  // it says what was left
  EXPECT_EQ(progress.lblDoneValue->text(), "1 of 3");
  EXPECT_EQ(progress.lblPleaseWait->text(), "Stopped: 2 items were not done.");
  EXPECT_FALSE(progress.btnStop->isVisibleTo(&progress));
  TBatchResultFrame& frame = *window->Preview().ResultFrame();
  EXPECT_EQ(frame.State(), TBatchResultFrame::TState::Stopped);
  EXPECT_EQ(frame.lblLastResult->text(), "Last result: batch stopped");
  EXPECT_EQ(frame.lblNumberNotDone->text(), "2");
  EXPECT_TRUE(frame.lblNumberNotDone->isVisibleTo(&frame));
  EXPECT_EQ(Control<QLabel>(*window, "lblStatusItemCount").text(), "   2 items");
  EXPECT_EQ(Control<QLabel>(*window, "lblStatusStatus").text(), "Status: Batch stopped, 2 items not done");
  progress.btnOK->click();

  // Start again: the rest is done.
  window->Preview().RunBatch(false);
  EXPECT_TRUE(fs::exists(folder / "b1.txt") && fs::exists(folder / "c1.txt"));
  EXPECT_EQ(window->Preview().ResultFrame()->State(), TBatchResultFrame::TState::Done);
  EXPECT_FALSE(window->Preview().ResultFrame()->lblNumberNotDone->isVisibleTo(window->Preview().ResultFrame()));
}

// An undo through the panel or the undo window turns the panel into a report of the undo: nothing it offers acts
// on the paths the batch made.
TEST_F(BatchRunTest, UndoneBatchLeavesNothingToActOnInTheResultPanel) {
  Config().AddFilesAfterBatch = 0;
  AddFiles({"a.txt", "b.txt"});
  AddMethod("<Name>1");
  window->Preview().RunBatch(false);
  TBatchResultFrame& frame = *window->Preview().ResultFrame();
  auto shown = [&frame](QWidget* w) { return w->isVisibleTo(&frame); };
  EXPECT_TRUE(shown(frame.linkAddAll) && shown(frame.btnUndoBatch));

  // Reverts the first job's rows; Keep of them stay.
  auto revert = [this](int keep) {
    services.OnDialog = [keep](QDialog& d) {
      auto& form = static_cast<TUndoBatchForm&>(d);
      form.SelectJob(0);
      QAbstractItemModel& rows = *form.listUndoFiles->model();
      for (int row = 0; row < keep; ++row) rows.setData(rows.index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
      form.btnUndoListClick();
      return int(QDialog::Rejected);
    };
  };
  revert(1);
  frame.btnUndoBatchClick();
  EXPECT_EQ(frame.State(), TBatchResultFrame::TState::PartlyUndone);
  EXPECT_EQ(frame.lblLastResult->text(), "Last result: partly undone");
  for (QWidget* link : {frame.linkAddAll, frame.linkAddSuccessfulItems, frame.linkAddErrors, frame.linkAddUnchangedItems})
    EXPECT_FALSE(shown(link));
  EXPECT_TRUE(shown(frame.btnUndoBatch));  // the rest can still be undone

  revert(0);
  window->mniUndoBatchClick();
  EXPECT_EQ(frame.State(), TBatchResultFrame::TState::Undone);
  EXPECT_EQ(frame.lblLastResult->text(), "Last result: undone");
  EXPECT_FALSE(shown(frame.btnUndoBatch));
  EXPECT_TRUE(fs::exists(folder / "a.txt") && fs::exists(folder / "b.txt"));

  // The undo window without a revert, or a revert of another batch, changes nothing.
  TBatchResultFrame other({}, {}, {"/x/a1.txt"}, {}, {0, "/x/undo.json"});
  other.BatchUndone({});
  other.BatchUndone({"/x/another.json"});
  EXPECT_EQ(other.State(), TBatchResultFrame::TState::Done);
}

// Every add hides the last result: the panel's links, a loaded list.
TEST_F(BatchRunTest, AddingHidesTheLastResult) {
  Config().AddFilesAfterBatch = 0;
  AddFiles({"a.txt", "b.txt"});
  AddMethod("<Name>1");
  window->Preview().RunBatch(false);
  QWidget& panel = Control<QWidget>(*window, "pnlLastResult");
  ASSERT_TRUE(panel.isVisible());
  emit window->Preview().ResultFrame()->linkAddAll->clicked();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a1.txt", "b1.txt"}));
  EXPECT_FALSE(panel.isVisible());

  window->Preview().SetLastResultVisible(true);
  const fs::path list = folder / "list.txt";
  test::WriteFileBytes(folder / "c.txt", "c");
  test::WriteFileBytes(list, (folder / "c.txt").string() + "\n");
  services.Answers.push_back(QStringList{QString::fromStdString(list.string())});
  window->Adder().ListLoadClick();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a1.txt", "b1.txt", "c.txt"}));
  EXPECT_FALSE(panel.isVisible());
}

// Items added back after a batch and then reverted by the undo window stand at their restored paths, in their
// places and with their checks, and the preview finds them there.
TEST_F(BatchRunTest, RevertedItemsShowTheirRestoredPaths) {
  Config().AddFilesAfterBatch = 1;  // all items
  AddFiles({"a.txt", "b.txt", "c.txt"});
  AddMethod("<Name>1");
  window->Preview().RunBatch(false);
  AddFiles({"u.txt"});
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"a1.txt", "b1.txt", "c1.txt", "u.txt"}));
  window->FilesList().GetItem(1).FMarked = false;
  while (window->Methods().MethodList().Count() > 0) window->Methods().MethodList().Delete(0);
  // b1 and c1 go back first, through the result panel; a1 then through the window's command.
  auto revert = [this](std::vector<int> keep) {
    services.OnDialog = [keep](QDialog& d) {
      auto& form = static_cast<TUndoBatchForm&>(d);
      form.SelectJob(0);
      QAbstractItemModel& rows = *form.listUndoFiles->model();
      for (int row : keep) rows.setData(rows.index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
      form.btnUndoListClick();
      return int(QDialog::Rejected);
    };
  };
  revert({0});
  window->Preview().ResultFrame()->btnUndoBatchClick();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a1.txt", "b.txt", "c.txt", "u.txt"}));
  revert({});
  window->mniUndoBatchClick();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "u.txt"}));
  std::string checks;
  for (const TRenInfo* item : window->FilesList().Items()) checks += item->FMarked ? 'x' : '-';
  EXPECT_EQ(checks, "x-xx");
  window->ReadItemsAgain();
  for (const TRenInfo* item : window->FilesList().Items()) {
    EXPECT_TRUE(fs::exists(item->Filename())) << item->Filename();
    EXPECT_EQ(item->Size, static_cast<std::int64_t>(fs::file_size(item->Filename())));
    if (item->FMarked) {
      EXPECT_EQ(item->ErrorCode(), kStatusOK) << item->Filename();
    }
  }
}

// Two batches undone in one visit of the undo window: the item shows the path the first batch took it from.
TEST_F(BatchRunTest, ItemRevertedTwiceInOneVisitShowsItsFirstPath) {
  Config().AddFilesAfterBatch = 1;  // all items
  AddFiles({"a.txt"});
  AddMethod("<Name>1");
  window->Preview().RunBatch(false);
  window->Preview().RunBatch(false);
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"a11.txt"}));
  services.OnDialog = [](QDialog& d) {
    auto& form = static_cast<TUndoBatchForm&>(d);
    // The newest job first; a whole revert takes its job off the list.
    for (int job = 0; job < 2; ++job) {
      form.SelectJob(0);
      form.btnUndoListClick();
    }
    return int(QDialog::Rejected);
  };
  window->mniUndoBatchClick();
  ASSERT_TRUE(fs::exists(folder / "a.txt"));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.txt"}));
}

// An ignored duplicate was not touched: the add-back finds it where it was.
TEST_F(BatchRunTest, IgnoredDuplicateComesBackWithItsOriginalPath) {
  Config().AddFilesAfterBatch = 3;  // without errors
  AddFiles({"a.txt", "b.txt"});
  Control<QComboBox>(*window, "mnNameCollisionRule")
      .setCurrentIndex(TNameCollisionRuleManager::IndexOfRule(TNameCollisionRuleIgnore()));
  window->Methods().mnNameCollisionRuleChange();
  AddMethod("same");
  window->Preview().RunBatch(false);
  ASSERT_TRUE(window->Preview().ProgressForm());
  EXPECT_EQ(window->Preview().ProgressForm()->SuccessfulItems,
            (std::vector<std::string>{(folder / "same.txt").string(), (folder / "b.txt").string()}));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"same.txt", "b.txt"}));
}

TEST_F(BatchRunTest, ResultFrameLinksAddBackAndClose) {
  TBatchResultFrame frame({}, {"/nowhere/e.txt"}, {"/nowhere/e.txt"}, {});
  std::vector<std::string> added;
  bool closed = false;
  frame.OnAddItems = [&](const TPathList& paths) { added = paths; };
  frame.OnClose = [&] { closed = true; };
  emit frame.linkAddErrors->clicked();
  EXPECT_EQ(added, (std::vector<std::string>{"/nowhere/e.txt"}));
  EXPECT_EQ(frame.linkAddErrors->toolTip(), "1 item");
  EXPECT_EQ(frame.lblNumberErrors->palette().color(QPalette::WindowText), AppColors().StatusColorError);
  frame.btnClose->click();
  EXPECT_TRUE(closed);
  frame.btnUndoBatchClick();
  EXPECT_EQ(services.Last("dialog"), "UndoBatchForm");
}

}  // namespace
}  // namespace qorv
