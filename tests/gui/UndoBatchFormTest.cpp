// The undo window over real batches of the runner and over hand-made undo files.
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "items/RenInfo.h"
#include "items/Undo.h"
#include "items/UndoRevert.h"
#include "platform/FileOps.h"
#include "gui/app/Colors.h"
#include "gui/dialogs/UndoBatchForm.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DelayedProgress.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

class UndoBatchFormTest : public GuiTest {
 protected:
  UndoBatchFormTest() : folder(test::NewTempDir("undo")) { Config().AddFilesAfterBatch = 0; }

  fs::path Write(const std::string& name) {
    test::WriteFileBytes(folder / name, "bytes of " + name);
    return folder / name;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // One real batch of the landed runner: each pair is an item and its new name, in list order.
  void Batch(const std::vector<std::pair<std::string, std::string>>& renames) {
    TQorvMainOptions options;
    options.QueryExifTool = false;
    TQorvMain window(options);
    for (const auto& [from, to] : renames) {
      window.FilesList().AddFiles({(folder / from).string()}, nullptr);
      window.FilesList().GetItem(window.FilesList().GetCount() - 1).NewNameOverride = to;
    }
    window.Preview().RunBatch(false);
    ASSERT_EQ(window.FilesList().GetCount(), 0);
  }
  // A hand-made undo file.
  void SaveUndo(TBatchMode mode, const std::vector<std::pair<fs::path, fs::path>>& pairs,
                TUndoType type = TUndoType::Files) {
    TUndoList list;
    list.BatchMode = mode;
    list.UndoType = type;
    for (const auto& [from, to] : pairs) list.Add(from.string(), to.string());
    list.SaveToFile(MakeUndoFileName());
  }
  static QModelIndex Cell(const TUndoBatchForm& form, int row, int column) {
    return form.listUndoFiles->model()->index(row, column);
  }
  static QString Text(const TUndoBatchForm& form, int row, int column) { return Cell(form, row, column).data().toString(); }
  static Qt::CheckState Check(const TUndoBatchForm& form, int row) {
    return Cell(form, row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
  }
  static void SetCheck(const TUndoBatchForm& form, int row, Qt::CheckState state) {
    form.listUndoFiles->model()->setData(Cell(form, row, 0), state, Qt::CheckStateRole);
  }
  static QString Caption(const TUndoBatchForm& form, int column) {
    return form.listUndoFiles->model()->headerData(column, Qt::Horizontal).toString();
  }
  std::vector<QString> Statuses(const TUndoBatchForm& form) const {
    std::vector<QString> result;
    for (int i = 0; i < form.listUndoFiles->model()->rowCount(); ++i) result.push_back(Text(form, i, 2));
    return result;
  }
  fs::path folder;
};

TEST_F(UndoBatchFormTest, ChainRevertsInOnePress) {
  Write("a");
  Write("b");
  Batch({{"b", "c"}, {"a", "b"}});  // b -> c first, then a takes b's name
  ASSERT_EQ(Read("b"), "bytes of a");
  TUndoBatchForm form;
  ASSERT_EQ(form.listUndoJobs->count(), 1);
  EXPECT_TRUE(form.lblSelectUndoJob->isVisibleTo(&form));
  form.listUndoJobs->setCurrentRow(0);
  // b's old name is taken by the second rename: reverting in list order would fail.
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"Original file still exists", "OK"}));
  EXPECT_EQ(Caption(form, 1), "Renamed item");
  form.btnUndoList->click();
  EXPECT_EQ(services.Last("info"), "The batch has been successfully reverted.");
  EXPECT_EQ(Read("a"), "bytes of a");
  EXPECT_EQ(Read("b"), "bytes of b");
  EXPECT_FALSE(fs::exists(folder / "c"));
  EXPECT_EQ(form.listUndoJobs->count(), 0);
}

TEST_F(UndoBatchFormTest, SwapRevertsNewestFirstAndNeverReplaces) {
  Write("a");
  Write("b");
  Batch({{"a", "t"}, {"b", "a"}});
  Batch({{"t", "b"}});
  ASSERT_EQ(Read("a"), "bytes of b");
  ASSERT_EQ(Read("b"), "bytes of a");
  TUndoBatchForm form;
  ASSERT_EQ(form.listUndoJobs->count(), 2);
  // The older batch first: both targets are taken or gone, so nothing moves.
  form.listUndoJobs->setCurrentRow(1);
  form.btnUndoList->click();
  EXPECT_EQ(services.Last("info"), "Undo batch has ended with 2 errors.");
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"Could not revert item", "Could not revert item"}));
  EXPECT_EQ(Read("a"), "bytes of b");
  EXPECT_EQ(Read("b"), "bytes of a");
  EXPECT_FALSE(fs::exists(folder / "t"));
  // Newest first.
  form.listUndoJobs->setCurrentRow(0);
  form.btnUndoList->click();
  ASSERT_EQ(form.listUndoJobs->count(), 1);
  form.listUndoJobs->setCurrentRow(0);
  form.btnUndoList->click();
  EXPECT_EQ(form.listUndoJobs->count(), 0);
  EXPECT_EQ(Read("a"), "bytes of a");
  EXPECT_EQ(Read("b"), "bytes of b");
  EXPECT_FALSE(fs::exists(folder / "t"));
}

TEST_F(UndoBatchFormTest, StatusOfEachPair) {
  const fs::path kept = Write("kept"), link = folder / "link";
  fs::create_hard_link(kept, link);  // one inode under both names, as a case-only rename on a case-blind mount
  const fs::path both = Write("both"), bothNew = Write("both2");
  SaveUndo(TBatchMode::Rename, {{folder / "gone-old", folder / "gone-new"},  // renamed back by hand
                                {kept, link},
                                {both, bothNew}});
  TUndoBatchForm form;
  form.listUndoJobs->setCurrentRow(0);
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"Renamed file could not be found", "OK", "Original file still exists"}));
  const auto color = [&](int row, int column) { return Cell(form, row, column).data(Qt::ForegroundRole).value<QColor>(); };
  EXPECT_EQ(color(0, 0), AppColors().StatusColorError);
  EXPECT_EQ(color(1, 2), AppColors().StatusColorOK);
  EXPECT_EQ(Text(form, 1, 0), "kept");
  EXPECT_EQ(Text(form, 1, 3).toStdString(), folder.string() + "/");
  form.UncheckErroneous();
  EXPECT_EQ(Check(form, 0), Qt::Unchecked);
  EXPECT_EQ(Check(form, 1), Qt::Checked);
}

// A copy whose original is gone, or is another file since (as the batch recorded what it copied), is the only one
// left of its content: its row says so and the copy stays.
TEST_F(UndoBatchFormTest, CopyWhoseOriginalIsGoneOrChangedStays) {
  const fs::path copy = Write("copy");
  const fs::path replaced = Write("replaced"), replacedCopy = folder / "replaced2";
  fs::copy_file(replaced, replacedCopy);
  TUndoList list;
  list.BatchMode = TBatchMode::Copy;
  list.Add((folder / "original").string(), copy.string());
  list.Add(replaced.string(), replacedCopy.string(), IdentityAt(replacedCopy.string()),
           TargetIdentityAt(replaced.string()));
  list.SaveToFile(MakeUndoFileName());
  test::WriteFileBytes(folder / "new", "another file");
  fs::rename(folder / "new", replaced);
  TUndoBatchForm form;
  form.listUndoJobs->setCurrentRow(0);
  const QString onlyCopy = "Original gone or changed; its copy is the only one left";
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"Original file not found", onlyCopy}));
  EXPECT_EQ(Caption(form, 4), "Copied item path");
  form.btnUndoList->click();
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_EQ(Read("replaced2"), "bytes of replaced");
  EXPECT_EQ(Statuses(form), (std::vector<QString>{onlyCopy, onlyCopy}));
}

TEST_F(UndoBatchFormTest, EditedCopyIsKeptAndItsRowFails) {
  const fs::path original = Write("a"), copy = folder / "a2";
  fs::copy_file(original, copy);
  TUndoList list;
  list.BatchMode = TBatchMode::Copy;
  list.Add(original.string(), copy.string(), IdentityAt(copy.string()));
  list.SaveToFile(MakeUndoFileName());
  test::WriteFileBytes(copy, "edited");
  TUndoBatchForm form;
  form.listUndoJobs->setCurrentRow(0);
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"Changed since the batch"}));
  form.btnUndoList->click();
  EXPECT_EQ(services.Last("info"), "Undo batch has ended with 1 error.");
  EXPECT_EQ(Read("a2"), "edited");
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"Changed since the batch"}));
}

TEST_F(UndoBatchFormTest, SecondPressRetriesOnlyTheFailedRow) {
  const fs::path a2 = Write("a2"), b2 = Write("b2");
  Write("b");  // b2 cannot go back
  SaveUndo(TBatchMode::Rename, {{folder / "a", a2}, {folder / "b", b2}});
  TUndoBatchForm form;
  form.listUndoJobs->setCurrentRow(0);
  form.btnUndoList->click();
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"Item reverted OK", "Could not revert item"}));
  fs::remove(folder / "b");
  form.btnUndoList->click();
  EXPECT_EQ(Read("b"), "bytes of b2");
  EXPECT_EQ(Read("a"), "bytes of a2");
  EXPECT_EQ(form.listUndoJobs->count(), 0);
}

// A pair that a revert cut off by a kill had done shows as reverted, and the revert run again ends without errors.
TEST_F(UndoBatchFormTest, PairRevertedByAKilledRevertIsDone) {
  const fs::path a2 = Write("a2"), b2 = Write("b2");
  TUndoList list;
  for (const fs::path& made : {a2, b2}) {
    list.Add((folder / made.filename().string().substr(0, 1)).string(), made.string(), IdentityAt(made.string()));
  }
  list.SaveToFile(MakeUndoFileName());
  fs::rename(b2, folder / "b");
  TUndoBatchForm form;
  form.listUndoJobs->setCurrentRow(0);
  EXPECT_EQ(Statuses(form), (std::vector<QString>{"OK", "Item reverted OK"}));
  form.btnUndoList->click();
  EXPECT_EQ(services.Last("info"), "The batch has been successfully reverted.");
  EXPECT_EQ(Read("a") + Read("b"), "bytes of a2bytes of b2");
  EXPECT_EQ(form.listUndoJobs->count(), 0);
}

TEST_F(UndoBatchFormTest, UncheckedRowsStayInTheUndoFile) {
  SaveUndo(TBatchMode::Rename, {{folder / "a", Write("a2")}, {folder / "b", Write("b2")}, {folder / "c", Write("c2")}});
  TUndoBatchForm form;
  form.listUndoJobs->setCurrentRow(0);
  SetCheck(form, 0, Qt::Unchecked);
  SetCheck(form, 1, Qt::Unchecked);
  form.btnUndoList->click();
  EXPECT_TRUE(fs::exists(folder / "c"));
  ASSERT_EQ(form.listUndoJobs->count(), 1);
  form.listUndoJobs->setCurrentRow(0);
  EXPECT_EQ(form.listUndoFiles->model()->rowCount(), 2);
  // Without a job the command says so.
  TUndoBatchForm empty;
  empty.btnUndoListClick();
  EXPECT_EQ(services.Last("error"), "No undo list has been selected.");
}

// The window opens with no job chosen, and stays so when its job list takes the focus (which in Qt makes a row
// current).
TEST_F(UndoBatchFormTest, OpensWithNoJobSelected) {
  SaveUndo(TBatchMode::Rename, {{folder / "a", Write("a2")}});
  SaveUndo(TBatchMode::Rename, {{folder / "b", Write("b2")}});
  TUndoBatchForm form;
  form.show();
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(form.listUndoJobs, &focusIn);
  ASSERT_EQ(form.listUndoJobs->count(), 2);
  EXPECT_FALSE(form.listUndoJobs->currentIndex().isValid());
  EXPECT_TRUE(form.listUndoJobs->selectedItems().isEmpty());
  EXPECT_TRUE(form.lblSelectUndoJob->isVisible());
  EXPECT_EQ(form.lblSelectUndoJob->text(), "Select an undo job in the list to the left");
  EXPECT_FALSE(form.listUndoFiles->isVisible());
  EXPECT_FALSE(form.btnUndoList->isEnabled());
  EXPECT_FALSE(form.mniDeleteUndoJob->isEnabled());
  // Choosing a job shows it; taking the choice away goes back.
  form.listUndoJobs->setCurrentRow(1);
  EXPECT_TRUE(form.listUndoFiles->isVisible());
  EXPECT_EQ(Text(form, 0, 1), "a2");
  form.listUndoJobs->clearSelection();
  EXPECT_TRUE(form.lblSelectUndoJob->isVisible());
  EXPECT_FALSE(form.btnUndoList->isEnabled());
}

// The job of a batch still running (its journal holds the file) is neither shown, which would show part of it, nor
// deleted: the window says why, and the file and the renamed item stay.
TEST_F(UndoBatchFormTest, JobOfARunningBatchIsLeftAlone) {
  TUndoList running;
  TUndoJournal journal(running);
  const fs::path made = Write("a2");
  journal.Add((folder / "a").string(), made.string(), *IdentityAt(made.string()));
  TUndoBatchForm form;
  form.show();
  ASSERT_EQ(form.listUndoJobs->count(), 1);
  form.listUndoJobs->setCurrentRow(0);
  EXPECT_EQ(services.Count("error"), 1);
  EXPECT_FALSE(form.listUndoFiles->isVisible());
  EXPECT_FALSE(form.btnUndoList->isEnabled());
  form.mniDeleteUndoJob->trigger();
  EXPECT_EQ(services.Count("error"), 2);
  EXPECT_TRUE(services.Last("error").contains("still in use")) << services.Last("error").toStdString();
  EXPECT_TRUE(fs::exists(journal.FileName()));
  EXPECT_TRUE(fs::exists(made));
  EXPECT_EQ(form.listUndoJobs->count(), 1);
}

// A job that another window reverted after this one showed it is not reverted from the stale rows: the window says
// so and lists the jobs as they are now.
TEST_F(UndoBatchFormTest, JobChangedSinceShownIsListedAnew) {
  SaveUndo(TBatchMode::Rename, {{folder / "a", Write("a2")}});
  TUndoJobList jobs;
  jobs.LoadAll();
  ASSERT_EQ(jobs.Count(), 1);
  TUndoBatchForm form;
  form.show();
  form.listUndoJobs->setCurrentRow(0);
  ASSERT_TRUE(form.btnUndoList->isEnabled());
  TUndoList other;
  other.LoadFromFile(jobs[0].FileName);
  RevertUndoList(other);
  form.btnUndoList->click();
  EXPECT_EQ(services.Count("error"), 1);
  EXPECT_TRUE(services.Last("error").contains("changed since it was shown")) << services.Last("error").toStdString();
  EXPECT_EQ(form.listUndoJobs->count(), 0);
  EXPECT_FALSE(form.btnUndoList->isEnabled());
  EXPECT_EQ(Read("a"), "bytes of a2");
}

// A revert that takes long shows its counts and a Stop; a stopped one marks the rows it reverted and keeps the
// others checked and in the undo file.
TEST_F(UndoBatchFormTest, LongRevertShowsProgressAndStops) {
  constexpr int kEntries = 40;
  std::vector<std::pair<fs::path, fs::path>> pairs;
  for (int i = 0; i < kEntries; ++i)
    pairs.emplace_back(folder / ("f" + std::to_string(i)), Write("g" + std::to_string(i)));
  Write("f39");  // the newest entry, tried first, cannot go back
  SaveUndo(TBatchMode::Rename, pairs);
  const int showAfter = TDelayedProgress::ShowAfterMs;
  TDelayedProgress::ShowAfterMs = 0;
  TTimeSlice::SetIntervalOverride(0);
  TUndoBatchForm form;
  form.show();
  form.listUndoJobs->setCurrentRow(0);
  QString shown;
  int tried = 0;
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    auto* progress = form.findChild<QProgressDialog*>("RevertProgress");
    if (!progress || !progress->isVisible() || progress->value() < 10 || progress->wasCanceled()) return;
    tried = progress->value();
    shown = progress->labelText();
    progress->cancel();
  });
  stopper.start(0);
  form.btnUndoList->click();
  stopper.stop();
  TDelayedProgress::ShowAfterMs = showAfter;
  ASSERT_GE(tried, 10) << "no progress shown";
  EXPECT_EQ(shown.toStdString(), fmt::format("{} of {} items processed, 1 errors", tried, kEntries));
  EXPECT_EQ(services.Last("info"), "Undo batch has ended with 1 error.");
  EXPECT_EQ(form.findChild<QProgressDialog*>("RevertProgress"), nullptr);
  const std::vector<QString> statuses = Statuses(form);
  for (int i = 0; i < kEntries; ++i) {
    const bool back = i >= kEntries - tried && i < kEntries - 1;
    const QString status = i == kEntries - 1 ? "Could not revert item" : back ? "Item reverted OK" : "OK";
    EXPECT_EQ(statuses[static_cast<std::size_t>(i)], status) << i;
    EXPECT_EQ(Check(form, i), back ? Qt::Unchecked : Qt::Checked) << i;
    EXPECT_EQ(fs::exists(folder / ("g" + std::to_string(i))), !back) << i;
  }
  ASSERT_EQ(form.listUndoJobs->count(), 1);
  TUndoJobList jobs;
  jobs.LoadAll();
  TUndoList rest;
  rest.LoadFromFile(jobs[0].FileName);
  EXPECT_EQ(rest.GetCount(), static_cast<std::size_t>(kEntries - tried + 1));

  // Pressed again, it goes to the end.
  form.btnUndoList->click();
  EXPECT_EQ(services.Count("info"), 2);
  for (int i = 0; i < kEntries - 1; ++i) EXPECT_FALSE(fs::exists(folder / ("g" + std::to_string(i)))) << i;
}

TEST_F(UndoBatchFormTest, UnreadableUndoFileGoesToTheFunnel) {
  SaveUndo(TBatchMode::Rename, {{folder / "a", Write("a2")}});
  TUndoJobList jobs;
  jobs.LoadAll();
  ASSERT_EQ(jobs.Count(), 1);
  TUndoBatchForm form;
  {
    // Still listed by its name, but no longer an undo list.
    std::ofstream broken(jobs[0].FileName, std::ios::trunc);
    broken << "[1, 2, 3]";
  }
  form.listUndoJobs->setCurrentRow(0);
  EXPECT_EQ(services.Count("error"), 1);
  EXPECT_FALSE(form.listUndoFiles->isVisibleTo(&form));
  EXPECT_FALSE(form.btnUndoList->isEnabled());
  form.btnUndoList->click();
  EXPECT_EQ(services.Count("error"), 1);
}

TEST_F(UndoBatchFormTest, ColumnWidthsAreStoredAsTheyAre) {
  Config().UndoListViewColumnsWidth = "100,120,140,160";  // not one per column: ignored
  {
    TUndoBatchForm form;
    EXPECT_EQ(form.listUndoFiles->columnWidth(0), 188);
    form.listUndoFiles->setColumnWidth(1, 77);
  }
  EXPECT_EQ(Config().UndoListViewColumnsWidth, "188,77,150,188,188");
  Config().UndoListViewColumnsWidth = "100,120,0,x,140";
  SaveUndo(TBatchMode::Rename, {{folder / "a", Write("a2")}});
  TUndoBatchForm form;
  EXPECT_EQ(form.listUndoFiles->columnWidth(0), 100);
  EXPECT_EQ(form.listUndoFiles->columnWidth(2), 150);
  EXPECT_EQ(form.listUndoFiles->columnWidth(3), 188);
  EXPECT_EQ(form.listUndoFiles->columnWidth(4), 140);
  // The list first shows with a job: the restored widths stay, narrower than their texts or not.
  form.show();
  form.listUndoJobs->setCurrentRow(0);
  EXPECT_EQ(form.listUndoFiles->columnWidth(0), 100);
  EXPECT_EQ(form.listUndoFiles->columnWidth(1), 120);
  EXPECT_EQ(form.listUndoFiles->columnWidth(4), 140);
}

}  // namespace
}  // namespace qorv
