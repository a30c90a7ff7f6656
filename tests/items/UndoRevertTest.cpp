#include "items/UndoRevert.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/StatusCodes.h"
#include "platform/Stuff_AppFiles.h"
#include "items/ItemFileOperation.h"
#include "platform/FileOps.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadFileBytes;
using test::WriteFileBytes;

class UndoRevert : public testing::Test {
 protected:
  void SetUp() override {
    appfiles::testing::ResetAppFolders(NewTempDir("exe").string());
    dir_ = NewTempDir("revert");
  }
  void TearDown() override { appfiles::testing::ResetAppFolders(""); }

  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  std::string Content(const std::string& name) const {
    return fs::exists(dir_ / name) ? ReadFileBytes(dir_ / name) : "(none)";
  }
  // Does what a batch does: the operation, recorded with what it made, in a list saved to an undo file.
  // A copy also records what it copied.
  void Do(TUndoList& list, const std::string& from, const std::string& to) {
    const std::optional<TFileIdentity> source =
        list.BatchMode == TBatchMode::Copy ? TargetIdentityAt(P(from)) : std::nullopt;
    const TFileOpResult done = DoFileOperation(list.BatchMode, P(from), P(to));
    ASSERT_TRUE(done.Ok) << done.Message;
    list.Add(P(from), P(to), IdentityAt(P(to)), source);
  }
  static std::string Outcomes(const std::vector<TRevertResult>& results) {
    std::string text;
    for (const TRevertResult& r : results)
      text += std::to_string(r.Index) + (r.Reverted ? "+" : ":" + std::to_string(r.Status)) + " ";
    return text;
  }

  fs::path dir_;
};

// Newest first, so that a chain comes undone; the file keeps exactly what is left, or goes when nothing is.
TEST_F(UndoRevert, RevertsNewestFirstAndKeepsWhatIsLeft) {
  WriteFileBytes(P("a"), "a");
  WriteFileBytes(P("b"), "b");
  WriteFileBytes(P("x"), "x");
  TUndoList list;
  Do(list, "b", "c");
  Do(list, "a", "b");
  Do(list, "x", "y");
  list.SaveToFile(MakeUndoFileName());
  const std::string file = list.FileName;

  // Only the chain is chosen.
  const auto results = RevertUndoList(list, {true, true, false});
  EXPECT_EQ(Outcomes(results), "1+ 0+ ");
  EXPECT_EQ(Content("a") + Content("b") + Content("c") + Content("y"), "ab(none)x");
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetItem(0).NewFileName, P("y"));
  TUndoList saved;
  saved.LoadFromFile(file);
  ASSERT_EQ(saved.GetCount(), 1u);
  EXPECT_EQ(saved.GetItem(0).Made, list.GetItem(0).Made);

  EXPECT_EQ(Outcomes(RevertUndoList(saved)), "0+ ");
  EXPECT_EQ(Content("x"), "x");
  EXPECT_FALSE(fs::exists(file));
}

// A copy edited after the batch is kept and its row fails; the untouched copy goes. The same holds for a copy
// that an editor saved anew (another inode), and for a copy recorded by an earlier version (no identity), which
// is compared with its source.
TEST_F(UndoRevert, EditedCopyIsKept) {
  for (const char* name : {"a", "b", "c", "d", "e"}) WriteFileBytes(P(name), name);
  TUndoList list;
  list.BatchMode = TBatchMode::Copy;
  Do(list, "a", "a2");
  Do(list, "b", "b2");
  Do(list, "c", "c2");
  Do(list, "d", "d2");
  list.Add(P("e"), P("e2"));
  ASSERT_TRUE(CopyFile(P("e"), P("e2")).Ok);
  // Same size, a moment later; a new file under the old name; earlier form, edited.
  WriteFileBytes(P("b2"), "B");
  fs::last_write_time(P("b2"), fs::last_write_time(P("b")) + std::chrono::seconds(5));
  fs::remove(P("c2"));
  WriteFileBytes(P("c2"), "c");
  WriteFileBytes(P("e2"), "edited");
  const auto results = RevertUndoList(list);
  EXPECT_EQ(Outcomes(results), "4:131 3+ 2:131 1:131 0+ ");
  EXPECT_EQ(Content("a2") + Content("b2") + Content("c2") + Content("d2") + Content("e2"), "(none)Bc(none)edited");
  EXPECT_EQ(list.GetCount(), 3u);
}

// A revert killed halfway leaves its file listing every entry. Run again, it drops the entries that the disk shows
// reverted (what the batch moved back at the old path, also where a later entry's revert has filled the new path
// since, or further back along a chain; a copy gone while its original is what was copied) and reverts the rest:
// nothing fails.
TEST_F(UndoRevert, RevertKilledHalfwayIsRunAgain) {
  for (const TBatchMode mode : {TBatchMode::Rename, TBatchMode::Copy}) {
    // Every point inside the swap, and after the last entry (before the file is rewritten).
    for (const std::size_t killAfter : {1u, 2u, 3u, mode == TBatchMode::Rename ? 5u : 4u}) {
      SCOPED_TRACE(BatchModeToStr(mode) + " killed after " + std::to_string(killAfter));
      const std::string round = BatchModeToStr(mode) + std::to_string(killAfter);
      TUndoList list;
      list.BatchMode = mode;
      const auto doOne = [&](const std::string& from, const std::string& to) { Do(list, round + from, round + to); };
      for (const char* name : {"a", "b", "c", "d"}) WriteFileBytes(P(round + name), name);
      doOne("c", "c2");
      doOne("d", "d2");
      if (mode == TBatchMode::Rename) {
        // A swap through a free name, reverted first.
        doOne("a", "t");
        doOne("b", "a");
        doOne("t", "b");
      } else {
        doOne("a", "a2");
        doOne("b", "b2");
      }
      list.SaveToFile(MakeUndoFileName());
      const std::string file = list.FileName;
      const std::size_t count = list.GetCount();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        RevertUndoList(list, {}, [&](std::size_t tried, std::size_t, std::size_t) {
          if (tried == killAfter) kill(getpid(), SIGKILL);
          return true;
        });
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status));
      TUndoList again;
      again.LoadFromFile(file);
      ASSERT_EQ(again.GetCount(), count);
      for (const TRevertResult& result : RevertUndoList(again)) EXPECT_TRUE(result.Reverted) << result.Message;
      EXPECT_FALSE(fs::exists(file));
      std::string names;
      for (const char* name : {"a", "b", "c", "d", "t", "c2", "d2", "a2", "b2"}) names += Content(round + name) + " ";
      EXPECT_EQ(names, "a b c d (none) (none) (none) (none) (none) ");
    }
  }
}

// Entries that a batch did not write are refused and touch nothing: paths to another file, through "..", or
// through a link to a folder elsewhere, and relative paths.
TEST_F(UndoRevert, TamperedEntriesAreRefused) {
  const fs::path elsewhere = NewTempDir("elsewhere");
  WriteFileBytes(elsewhere / "victim", "victim");
  fs::create_directory_symlink(elsewhere, dir_ / "link");
  WriteFileBytes(P("a"), "a");
  WriteFileBytes(P("other"), "other");
  TUndoList made;
  Do(made, "a", "b");
  const TFileIdentity identity = *made.GetItem(0).Made;
  for (const TBatchMode mode : {TBatchMode::Rename, TBatchMode::Copy}) {
    SCOPED_TRACE(BatchModeToStr(mode));
    TUndoList list;
    list.BatchMode = mode;
    list.Add(P("x"), P("other"), identity);
    list.Add(P("y"), P("sub/../other"), identity);
    list.Add(P("z"), P("link/victim"), identity);
    list.Add(P("w"), "b", identity);
    list.Add("../b", P("b"), identity);
    EXPECT_EQ(Outcomes(RevertUndoList(list)), "4:131 3:131 2:131 1:131 0:131 ");
    EXPECT_EQ(list.GetCount(), 5u);
    EXPECT_EQ(Content("other") + Content("b") + ReadFileBytes(elsewhere / "victim"), "otheravictim");
    for (const char* name : {"x", "y", "z", "w"}) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  }
}

// A revert stopped between entries leaves the undo file listing exactly what is still undone.
TEST_F(UndoRevert, StoppedRevertKeepsTheRest) {
  TUndoList list;
  for (int i = 0; i < 5; ++i) {
    WriteFileBytes(P("f" + std::to_string(i)), std::to_string(i));
    Do(list, "f" + std::to_string(i), "g" + std::to_string(i));
  }
  list.SaveToFile(MakeUndoFileName());
  std::vector<std::size_t> told;
  const auto results = RevertUndoList(list, {}, [&](std::size_t tried, std::size_t failed, std::size_t total) {
    EXPECT_EQ(failed, 0u);
    EXPECT_EQ(total, 5u);
    told.push_back(tried);
    return tried < 2;
  });
  EXPECT_EQ(Outcomes(results), "4+ 3+ ");
  EXPECT_EQ(told, (std::vector<std::size_t>{1, 2}));
  TUndoList saved;
  saved.LoadFromFile(list.FileName);
  ASSERT_EQ(saved.GetCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(saved.GetItem(i).NewFileName, P("g" + std::to_string(i)));
    EXPECT_EQ(Content("g" + std::to_string(i)), std::to_string(i));
  }
  EXPECT_EQ(Content("f3") + Content("f4"), "34");
}

// A failure says why, and the entry stays for a later try.
TEST_F(UndoRevert, FailedEntryStays) {
  WriteFileBytes(P("a"), "a");
  TUndoList list;
  Do(list, "a", "b");
  WriteFileBytes(P("a"), "new a");
  auto results = RevertUndoList(list);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, kStatusError);
  EXPECT_NE(results[0].Message.find("File exists"), std::string::npos) << results[0].Message;
  fs::remove(P("a"));
  fs::remove(P("b"));
  results = RevertUndoList(list);
  EXPECT_NE(results[0].Message.find("could not be found"), std::string::npos) << results[0].Message;
  EXPECT_EQ(list.GetCount(), 1u);
}

// The file of a batch still running, or of another revert, is not touched: the revert refuses before it reverts
// anything, and the journal goes on to a whole file that reverts as usual once it has ended.
TEST_F(UndoRevert, FileInUseIsRefusedWhole) {
  WriteFileBytes(P("a"), "a");
  WriteFileBytes(P("b"), "b");
  TUndoList running;
  running.BatchMode = TBatchMode::Rename;
  TUndoJournal journal(running);
  ASSERT_TRUE(DoFileOperation(running.BatchMode, P("a"), P("a2")).Ok);
  journal.Add(P("a"), P("a2"), *IdentityAt(P("a2")));
  const std::string file = journal.FileName();

  TUndoList seen;
  seen.LoadFromFile(file);
  ASSERT_EQ(seen.GetCount(), 1u);
  const auto refused = [&](TUndoList& list) {
    try {
      RevertUndoList(list);
    } catch (const Exception& e) {
      return std::string(e.what()).find("still in use") != std::string::npos;
    }
    return false;
  };
  EXPECT_TRUE(refused(seen));
  EXPECT_EQ(Content("a") + Content("a2"), "(none)a");

  ASSERT_TRUE(DoFileOperation(running.BatchMode, P("b"), P("b2")).Ok);
  journal.Add(P("b"), P("b2"), *IdentityAt(P("b2")));
  journal.Complete();
  // What was read while the batch ran is not the whole list: it would drop the later entries from the file.
  EXPECT_THROW(RevertUndoList(seen), EUndoFileChanged);
  EXPECT_EQ(Content("a") + Content("a2"), "(none)a");
  seen.LoadFromFile(file);
  ASSERT_EQ(seen.GetCount(), 2u);
  {
    TFileLock otherRevert;
    ASSERT_EQ(otherRevert.TryLock(file), 0);
    EXPECT_TRUE(refused(seen));
  }
  EXPECT_EQ(Outcomes(RevertUndoList(seen)), "1+ 0+ ");
  EXPECT_EQ(Content("a") + Content("b"), "ab");
  EXPECT_FALSE(fs::exists(file));
}

// A list read before another window reverted from its file, or before the file went, is refused whole: the file
// keeps what it holds (or stays gone), and nothing of the list is reverted.
TEST_F(UndoRevert, ListThatIsNoLongerTheFilesIsRefused) {
  for (const std::string p : {"kept", "gone"}) {
    WriteFileBytes(P(p + "a"), "a");
    WriteFileBytes(P(p + "b"), "b");
    TUndoList list;
    Do(list, p + "a", p + "a2");
    Do(list, p + "b", p + "b2");
    list.SaveToFile(MakeUndoFileName());
    const std::string file = list.FileName;
    TUndoList stale;
    stale.LoadFromFile(file);
    // Another window reverts one entry, or all, which takes the file away.
    RevertUndoList(list, p == "kept" ? std::vector<bool>{false, true} : std::vector<bool>{});
    const std::string left = fs::exists(file) ? ReadFileBytes(file) : "(none)";
    EXPECT_THROW(RevertUndoList(stale), EUndoFileChanged) << p;
    EXPECT_EQ(fs::exists(file) ? ReadFileBytes(file) : "(none)", left) << p;
    EXPECT_EQ(Content(p + "a2"), p == "kept" ? "a" : "(none)") << p;
  }
}

}  // namespace
}  // namespace qorv
