#include "engine/BatchRunner.h"

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/BatchList.h"
#include "base/Errors.h"
#include "items/Json.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "platform/Stuff_AppFiles.h"
#include "items/FolderListing.h"
#include "items/Undo.h"
#include "items/UndoRevert.h"
#include "engine/BatchMethod_NewName.h"
#include "engine/BatchMethod_Script.h"
#include "engine/BatchMethod_Replace.h"
#include "engine/BatchRunContext.h"
#include "engine/NameCollisionRule.h"
#include "platform/FileOps.h"
#include "platform/PlatformUtils.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Gives each item the new name-with-extension its original one maps to, and optionally a status or a new
// modification time; every call can look at the run state through OnApply and RunContext.
class TMapMethod : public TBatchMethod {
 public:
  std::string GetDisplayName() const override { return "Map"; }
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override {
    RunContext = &context;
    for (std::size_t i = 0; i < items.size(); ++i) {
      TRenInfo& item = *items[i];
      const std::string name = std::string(item.Name()) + std::string(item.Extension());
      if (const auto found = Names.find(name); found != Names.end()) item.NewName = found->second;
      if (const auto found = Statuses.find(name); found != Statuses.end()) item.SetErrorCode(found->second);
      if (NewModified) item.NewModifiedDate = NewModified;
      if (OnApply) OnApply(item, static_cast<int>(i));
    }
  }
  void LoadFromStrings(const TNameValueList&) override {}
  void SaveToStrings(TNameValueList&) const override {}
  std::string GetMethodName() const override { return "map"; }
  std::string GetTagText() const override { return TagText; }
  std::unique_ptr<TBatchMethod> Clone() const override { return nullptr; }

  std::map<std::string, std::string> Names;
  std::map<std::string, int> Statuses;
  TDateTime NewModified = 0;
  std::string TagText;
  std::function<void(TRenInfo&, int)> OnApply;
  TBatchRunContext* RunContext = nullptr;  // the last run's, which its runner keeps
};

// Records what the runner reports and answers its questions as told.
class TRecordingRunner : public TBatchRunner {
 public:
  void DoBatchStart() override { events += "start;"; }
  void DoBatchEnd() override { events += "end;"; }
  void DoItemDone(TRenInfo& item) override {
    done.push_back(std::string(item.Name()) + std::string(item.Extension()));
    if (onItemDone) onItemDone(item);
  }
  bool ConfirmExtensionChange() override {
    events += "ext?;";
    if (onConfirmExtension) onConfirmExtension();
    return answerExtension;
  }
  bool ConfirmErrors() override {
    events += "errors?;";
    return answerErrors;
  }
  void DoMethodDone() override { events += "method;"; }

  std::string events;
  std::vector<std::string> done;
  bool answerExtension = true;
  bool answerErrors = true;
  // StopRequested answers True from this call on (counted from 1); 0 never.
  int stopAt = 0;
  int stopAsked = 0;
  bool StopRequested() override { return stopAt > 0 && ++stopAsked >= stopAt; }
  std::function<void()> onConfirmExtension;
  std::function<void(TRenInfo&)> onItemDone;
};

// The tree of a batch: every name with its bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    tree[entry.path().lexically_relative(dir).string()] = entry.is_regular_file() ? ReadFileBytes(entry.path()) : "/";
  return tree;
}

class BatchRunner : public testing::Test {
 protected:
  void SetUp() override {
    appfiles::testing::ResetAppFolders(NewTempDir("exe").string());
    undoFolder_ = GetAppFilePath(TAppFileKind::UndoListsFolder);
    fs::remove_all(undoFolder_);
    dir_ = NewTempDir("run");
    runner_.Items = &list_;
    runner_.Job.Methods = {test::Borrowed(method_)};
    runner_.Job.Rule = test::Borrowed(fail_);
  }
  void TearDown() override {
    appfiles::testing::ResetAppFolders("");
  }

  // A file holding its own name, listed in that order.
  TRenInfo& AddFile(const std::string& name) {
    WriteFileBytes(dir_ / name, name);
    TRenInfo& item = list_.Add(std::make_unique<TRenInfo>((dir_ / name).string(), true));
    item.ReadFileInfo();
    return item;
  }
  std::string Content(const std::string& name) const {
    return fs::exists(dir_ / name) ? ReadFileBytes(dir_ / name) : "(none)";
  }
  std::vector<fs::path> UndoFiles() const {
    std::vector<fs::path> files;
    if (fs::exists(undoFolder_)) {
      for (const auto& entry : fs::directory_iterator(undoFolder_)) files.push_back(entry.path());
    }
    return files;
  }
  std::string Result(const TRenInfo& item) const { return item.NewName + ":" + std::to_string(item.ErrorCode()); }
  // Reverts the undo files of the runs so far, each entry of which must revert, and removes them; returns how many
  // entries they held.
  std::size_t RevertAll() {
    std::size_t count = 0;
    for (const fs::path& file : UndoFiles()) {
      TUndoList undo;
      undo.LoadFromFile(file.string());
      count += undo.GetCount();
      for (const TRevertResult& result : RevertUndoList(undo)) EXPECT_TRUE(result.Reverted) << result.Message;
      fs::remove(file);
    }
    return count;
  }

  fs::path dir_;
  std::string undoFolder_;
  TBatchList list_;
  TMapMethod method_;
  TNameCollisionRuleFail fail_;
  TNameCollisionRuleIgnore ignore_;
  TRecordingRunner runner_;
};

TEST_F(BatchRunner, TestModeReportsEveryCheckedItemAndTouchesNothing) {
  TRenInfo& a = AddFile("a.txt");
  TRenInfo& b = AddFile("b.txt");
  TRenInfo& c = AddFile("c.txt");
  c.FMarked = false;
  method_.Names = {{"a.txt", "x.dat"}, {"b.txt", "y:z.txt"}, {"c.txt", "w.txt"}};
  method_.NewModified = EncodeDateTime(2001, 2, 3, 4, 5, 6, 0);
  runner_.Run(true);
  EXPECT_EQ(Result(a), "x.dat:115");
  EXPECT_EQ(Result(b), "y:z.txt:102");
  EXPECT_EQ(runner_.done, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(runner_.events, "start;method;end;");  // no question asked
  EXPECT_EQ(runner_.ErrorCount, 1);
  EXPECT_EQ(runner_.SuccessCount, 1);
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_EQ(Content("x.dat"), "(none)");
  EXPECT_NE(TPlatformUtils::ReadPathInfo((dir_ / "a.txt").string())->Modified, method_.NewModified);
  EXPECT_TRUE(UndoFiles().empty());
  // The run's loaders and state are gone afterwards.
  EXPECT_FALSE(a.FOnLoadExifTool);
  EXPECT_FALSE(a.FOnLoadGpsLocation);
  EXPECT_EQ(method_.RunContext->BatchRunState().BatchItems, nullptr);
}

TEST_F(BatchRunner, ChainsDependOnOrder) {
  {
    // a -> b first: b.txt is still there when a is checked.
    AddFile("a.txt");
    AddFile("b.txt");
    method_.Names = {{"a.txt", "b.txt"}, {"b.txt", "c.txt"}};
    for (TNameCollisionRule* rule : std::vector<TNameCollisionRule*>{&fail_, &ignore_}) {
      runner_.Job.Rule = test::Borrowed(*rule);
      runner_.Run(true);
      EXPECT_EQ(list_.GetItem(0).ErrorCode(), rule == &fail_ ? kStatusPossibleDuplicate : kStatusFileExists);
      EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusOK);
    }
  }
  list_.Clear();
  // b -> c first frees b.txt for a.
  AddFile("b.txt");
  AddFile("a.txt");
  runner_.Run(false);
  EXPECT_EQ(runner_.ErrorCount, 0);
  EXPECT_EQ(runner_.SuccessCount, 2);
  EXPECT_EQ(Content("c.txt"), "b.txt");
  EXPECT_EQ(Content("b.txt"), "a.txt");
  EXPECT_EQ(Content("a.txt"), "(none)");
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  ASSERT_EQ(undo.GetCount(), 2u);
  EXPECT_EQ(undo.GetItem(0).OldFileName, (dir_ / "b.txt").string());
  EXPECT_EQ(undo.GetItem(0).NewFileName, (dir_ / "c.txt").string());
}

TEST_F(BatchRunner, CopiesNeverFreeTheirSource) {
  AddFile("b.txt");
  AddFile("a.txt");
  method_.Names = {{"a.txt", "b.txt"}, {"b.txt", "c.txt"}};
  runner_.Job.BatchMode = TBatchMode::Copy;
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusOK);
  EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusPossibleDuplicate);
  EXPECT_EQ(Content("b.txt"), "b.txt");
  EXPECT_EQ(Content("c.txt"), "b.txt");
  EXPECT_EQ(Content("a.txt"), "a.txt");
  // An unchanged name in copy mode is a copy onto itself; an ignored duplicate is simply not copied.
  list_.Clear();
  AddFile("d.txt");
  AddFile("e.txt");
  AddFile("f.txt");
  method_.Names = {{"e.txt", "x.txt"}, {"f.txt", "x.txt"}};
  runner_.Run(true);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusPossibleDuplicate);
  runner_.Job.Rule = test::Borrowed(ignore_);
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusFileExists);
  EXPECT_EQ(Result(list_.GetItem(1)), "x.txt:100");
  EXPECT_EQ(Result(list_.GetItem(2)), "f.txt:127");
  EXPECT_EQ(Content("x.txt"), "e.txt");
  EXPECT_EQ(Content("f.txt"), "f.txt");
}

TEST_F(BatchRunner, DuplicateNewNames) {
  AddFile("a.txt");
  AddFile("b.txt");
  TRenInfo& c = AddFile("c.txt");
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "x.txt"}, {"c.txt", "x.txt"}};
  c.FMarked = false;  // an unchecked item holds its own name, not the one it will never get
  runner_.Run(true);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusPossibleDuplicate);
  EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusPossibleDuplicate);
  EXPECT_FALSE(c.FHasCollision);

  // A new name that is another unchecked item's file is taken.
  method_.Names = {{"a.txt", "c.txt"}};
  runner_.Job.Rule = test::Borrowed(ignore_);
  runner_.Run(true);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusFileExists);
  EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusOK);
}

// Items that keep their names need no table of names until one moves; one that moves late in a long list still meets
// the unchanged item whose name it takes, and a list in which nothing moves is all OK.
TEST_F(BatchRunner, LateNewNameMeetsAnUnchangedItem) {
  for (int i = 0; i < 40; ++i) AddFile(fmt::format("n{:02}.txt", i));
  runner_.Run(true);
  for (const TRenInfo* item : list_.Items()) EXPECT_EQ(item->ErrorCode(), kStatusOK);
  method_.Names = {{"n37.txt", "n02.txt"}};
  runner_.Run(true);
  EXPECT_EQ(list_.GetItem(2).ErrorCode(), kStatusPossibleDuplicate);
  EXPECT_EQ(list_.GetItem(37).ErrorCode(), kStatusPossibleDuplicate);
  EXPECT_EQ(list_.GetItem(3).ErrorCode(), kStatusOK);
}

TEST_F(BatchRunner, AppendNumberResolvesDuplicates) {
  AddFile("a.txt");
  AddFile("b.txt");
  WriteFileBytes(dir_ / "x.txt", "x.txt");  // not in the list: it stays and blocks its name
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "x.txt"}};
  TNameCollisionRuleAppendNumber rule;
  runner_.Job.Rule = test::Borrowed(rule);
  runner_.Run(false);
  EXPECT_EQ(Result(list_.GetItem(0)), "x_001.txt:130");
  EXPECT_EQ(Result(list_.GetItem(1)), "x_002.txt:130");
  EXPECT_EQ(Content("x_001.txt"), "a.txt");
  EXPECT_EQ(Content("x_002.txt"), "b.txt");
  EXPECT_EQ(Content("x.txt"), "x.txt");
}

// Two interleaved clashes, and an item that wants the name the rule gives an earlier duplicate: the later checks
// follow the names the rule changed, its own item's and the others'.
TEST_F(BatchRunner, InterleavedDuplicatesFollowTheRulesNames) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) AddFile(name);
  method_.Names = {
      {"a.txt", "x.txt"}, {"b.txt", "y.txt"}, {"c.txt", "x.txt"}, {"d.txt", "x_002.txt"}, {"e.txt", "y.txt"}};
  TNameCollisionRuleAppendNumber appendNumber;
  const struct {
    TNameCollisionRule* rule;
    std::vector<std::string> results;
  } cases[] = {
      {&appendNumber, {"x_001.txt:130", "y_001.txt:130", "x_002.txt:130", "x_002.txt:109", "y_002.txt:130"}},
      {&ignore_, {"x.txt:100", "y.txt:100", "c.txt:127", "x_002.txt:100", "e.txt:127"}},
  };
  for (const auto& [rule, results] : cases) {
    runner_.Job.Rule = test::Borrowed(*rule);
    runner_.Run(true);
    std::vector<std::string> got;
    for (const TRenInfo* item : list_.Items()) got.push_back(Result(*item));
    EXPECT_EQ(got, results);
  }
}

TEST_F(BatchRunner, ExtensionChangeIsConfirmed) {
  AddFile("a.txt");
  method_.Names = {{"a.txt", "a.dat"}};
  runner_.answerExtension = false;
  runner_.Run(false);
  EXPECT_EQ(runner_.events, "start;method;ext?;");  // stopped: no end event
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_TRUE(UndoFiles().empty());

  runner_.answerExtension = true;
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusExtensionChanged);
  EXPECT_EQ(runner_.SuccessCount, 1);
  EXPECT_EQ(Content("a.dat"), "a.txt");
}

TEST_F(BatchRunner, ErrorsAreConfirmed) {
  AddFile("a.txt");
  AddFile("b.txt");
  method_.Names = {{"a.txt", "c.txt"}, {"b.txt", "b?.txt"}};
  runner_.answerErrors = false;
  runner_.Run(false);
  EXPECT_EQ(runner_.events, "start;method;errors?;");
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_TRUE(UndoFiles().empty());
  runner_.answerErrors = true;
  runner_.Run(false);
  EXPECT_EQ(Content("c.txt"), "a.txt");
  EXPECT_EQ(runner_.ErrorCount, 1);
}

// A stop leaves the rest of the checked items where they are, and the undo file lists only what was done.
TEST_F(BatchRunner, StopLeavesTheRestUndone) {
  AddFile("a.txt");
  AddFile("u.txt").FMarked = false;
  AddFile("b.txt");
  AddFile("c.txt");
  method_.Names = {{"a.txt", "a1.txt"}, {"b.txt", "b1.txt"}, {"c.txt", "c1.txt"}};
  runner_.stopAt = 2;
  runner_.Run(false);
  EXPECT_EQ(runner_.done, (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(runner_.events, "start;method;end;");
  EXPECT_EQ(runner_.SuccessCount, 1);
  EXPECT_EQ(runner_.NotDoneCount, 2);
  EXPECT_EQ(runner_.FirstNotDone, 2);
  EXPECT_EQ(Content("a1.txt"), "a.txt");
  EXPECT_EQ(Content("b.txt"), "b.txt");
  EXPECT_EQ(Content("c.txt"), "c.txt");
  ASSERT_EQ(UndoFiles().size(), 1u);
  EXPECT_EQ(runner_.UndoFileName, UndoFiles()[0].string());
  EXPECT_EQ(runner_.UndoCount, 1u);

  // Test runs never stop; a run that changes nothing names no undo file.
  runner_.stopAsked = 0;
  runner_.stopAt = 1;
  runner_.Run(true);
  EXPECT_EQ(runner_.NotDoneCount, 0);
  EXPECT_EQ(runner_.FirstNotDone, -1);
  runner_.Run(false);
  EXPECT_EQ(runner_.NotDoneCount, 3);
  EXPECT_TRUE(runner_.UndoFileName.empty());
}

TEST_F(BatchRunner, NameLengthAndEmptyName) {
  AddFile("a.txt");
  AddFile("b.txt");
  AddFile("c.txt");
  method_.Names = {{"a.txt", std::string(252, 'x') + ".txt"}, {"b.txt", std::string(251, 'y') + ".txt"},
                   {"c.txt", "..."}};
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusNameTooLong);  // 256 bytes
  EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusOK);          // 255 bytes
  EXPECT_EQ(list_.GetItem(2).ErrorCode(), kStatusNoName);      // only dots, cleaned away
  EXPECT_EQ(Content(std::string(251, 'y') + ".txt"), "b.txt");
}

TEST_F(BatchRunner, RuleThatGivesAnEmptyNameIsNoName) {
  AddFile("a");
  AddFile("b");
  method_.Names = {{"a", "b"}, {"b", "b"}};
  TNameCollisionRuleNewName newName;
  newName.Separator = "";
  runner_.Job.Rule = test::Borrowed(newName);
  for (const bool testMode : {true, false}) {
    SCOPED_TRACE(testMode);
    runner_.Run(testMode);
    EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusNoName);
    EXPECT_EQ(runner_.ErrorCount, 1);
  }
  EXPECT_EQ(Content("a"), "a");
  EXPECT_EQ(Content("b"), "b");
}

TEST_F(BatchRunner, RenameOntoExistingFileKeepsBoth) {
  TRenInfo& a = AddFile("a.txt");
  WriteFileBytes(dir_ / "b.txt", "other");
  WriteFileBytes(dir_ / "C.TXT", "other C");
  AddFile("c.txt");
  AddFile("d.txt");
  method_.Names = {{"a.txt", "b.txt"}, {"c.txt", "C.TXT"}, {"d.txt", "D.TXT"}};
  runner_.Job.Rule = test::Borrowed(ignore_);
  runner_.Run(false);
  EXPECT_EQ(a.ErrorCode(), kStatusFileExists);
  EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusFileExists);  // a distinct file differing only in case
  EXPECT_EQ(list_.GetItem(2).ErrorCode(), kStatusOK);          // case only, onto nothing: no extension change
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_EQ(Content("b.txt"), "other");
  EXPECT_EQ(Content("c.txt"), "c.txt");
  EXPECT_EQ(Content("C.TXT"), "other C");
  EXPECT_EQ(Content("D.TXT"), "d.txt");
}

// A listing handed over from the adding stands for its folder in the next run's checks, and in that run only. A
// file that appeared after it is refused by the file operation itself.
TEST_F(BatchRunner, HandedOverListingServesOneRun) {
  TRenInfo& a = AddFile("a.txt");
  method_.Names = {{"a.txt", "b.txt"}};
  runner_.Job.Rule = test::Borrowed(ignore_);
  const auto handOver = [&] {
    runner_.Listed = std::make_unique<TFolderNames>();
    std::vector<std::string> paths;
    ListFiles(dir_.string(), false, paths, {"*"}, {}, false, runner_.Listed.get());
  };
  handOver();
  WriteFileBytes(dir_ / "b.txt", "other");
  runner_.Run(true);
  EXPECT_EQ(a.ErrorCode(), kStatusOK);
  runner_.Run(true);
  EXPECT_EQ(a.ErrorCode(), kStatusFileExists);

  fs::remove(dir_ / "b.txt");
  handOver();
  WriteFileBytes(dir_ / "b.txt", "other");
  runner_.Run(false);
  EXPECT_EQ(a.ErrorCode(), kStatusError);
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_EQ(Content("b.txt"), "other");
}

TEST_F(BatchRunner, TargetAppearingBeforeTheOperationIsNotReplaced) {
  TRenInfo& a = AddFile("a.txt");
  AddFile("b.txt");
  method_.Names = {{"a.txt", "x.dat"}, {"b.txt", "y.txt"}};
  runner_.onConfirmExtension = [&] { WriteFileBytes(dir_ / "x.dat", "intruder"); };
  runner_.Run(false);
  EXPECT_EQ(a.ErrorCode(), kStatusError);
  EXPECT_NE(a.ErrorMessage.find("x.dat"), std::string::npos);
  EXPECT_EQ(Content("x.dat"), "intruder");
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_EQ(Content("y.txt"), "b.txt");  // the batch went on
  EXPECT_EQ(runner_.ErrorCount, 1);
  EXPECT_EQ(runner_.SuccessCount, 1);
}

TEST_F(BatchRunner, TimesThatCannotBeSetFailOneItem) {
  AddFile("a.txt");
  AddFile("b.txt");
  AddFile("c.txt");
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "y.txt"}, {"c.txt", "z.txt"}};
  method_.NewModified = EncodeDateTime(2001, 2, 3, 4, 5, 6, 0);
  platform::testing::TInjectFaults faults;
  faults.Utimens = EPERM;  // the first item's times
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusError);
  EXPECT_EQ(list_.GetItem(0).ErrorMessage, "Could not change timestamp");
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_EQ(Content("y.txt"), "b.txt");
  EXPECT_EQ(Content("z.txt"), "c.txt");
  EXPECT_NEAR(TPlatformUtils::ReadPathInfo((dir_ / "z.txt").string())->Modified, method_.NewModified, 1e-8);
  EXPECT_EQ(runner_.events, "start;method;end;");
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  EXPECT_EQ(undo.GetCount(), 2u);
}

TEST_F(BatchRunner, CopyModeWritesTimesOnTheCopy) {
  AddFile("a.txt");
  const TDateTime before = TPlatformUtils::ReadPathInfo((dir_ / "a.txt").string())->Modified;
  method_.Names = {{"a.txt", "b.txt"}};
  method_.NewModified = EncodeDateTime(2001, 2, 3, 4, 5, 6, 0);
  runner_.Job.BatchMode = TBatchMode::Copy;
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusOK);
  EXPECT_EQ(TPlatformUtils::ReadPathInfo((dir_ / "a.txt").string())->Modified, before);
  EXPECT_NEAR(TPlatformUtils::ReadPathInfo((dir_ / "b.txt").string())->Modified, method_.NewModified, 1e-8);
  // The copy was recorded as it shows, with its new time: it is the one the batch made.
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  ASSERT_EQ(RevertUndoList(undo).size(), 1u);
  EXPECT_EQ(Content("b.txt"), "(none)");
  EXPECT_EQ(Content("a.txt"), "a.txt");
}

// A copy is deleted by the revert only while its original is still the file that was copied: one that another
// file took the name of, or that was edited since, leaves the copy as the only one of its content.
TEST_F(BatchRunner, CopyWhoseOriginalChangedIsKept) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) AddFile(name);
  method_.Names = {{"a.txt", "a2.txt"}, {"b.txt", "b2.txt"}, {"c.txt", "c2.txt"}};
  runner_.Job.BatchMode = TBatchMode::Copy;
  runner_.Run(false);
  ASSERT_EQ(runner_.SuccessCount, 3);
  WriteFileBytes(dir_ / "a.new", "other a");
  fs::rename(dir_ / "a.new", dir_ / "a.txt");
  WriteFileBytes(dir_ / "b.txt", "edited b");
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  const std::vector<TRevertResult> results = RevertUndoList(undo);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].Reverted) << results[0].Message;
  for (const std::size_t i : {1u, 2u}) {
    EXPECT_EQ(results[i].Status, kStatusSourceMissing);
    EXPECT_NE(results[i].Message.find("its copy is the only one left"), std::string::npos) << results[i].Message;
  }
  EXPECT_EQ(Content("a2.txt") + Content("b2.txt") + Content("c2.txt"), "a.txtb.txt(none)");
  EXPECT_EQ(Content("a.txt") + Content("b.txt"), "other aedited b");
  EXPECT_EQ(undo.GetCount(), 2u);
}

TEST_F(BatchRunner, OnlyCreatedTimeCannotBeSet) {
  TRenInfo& a = AddFile("a.txt");
  method_.OnApply = [](TRenInfo& item, int) { item.NewCreatedDate = EncodeDateTime(2001, 2, 3, 4, 5, 6, 0); };
  runner_.Run(false);
  EXPECT_EQ(a.ErrorCode(), kStatusError);
  EXPECT_EQ(a.ErrorMessage, TPlatformUtils::CreatedTimeNotSettable);
}

TEST_F(BatchRunner, EveryItemFailedLeavesNoUndoFile) {
  AddFile("a.txt");
  AddFile("b.txt");
  AddFile("c.txt");
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "x.txt"}, {"c.txt", "y.txt"}};
  // The operation that was recorded and then failed is taken back, and with it the file.
  platform::testing::TInjectFaults faults;
  faults.Rename = EIO;
  runner_.Run(false);
  EXPECT_EQ(runner_.ErrorCount, 3);
  EXPECT_EQ(Content("c.txt"), "c.txt");
  EXPECT_TRUE(UndoFiles().empty());
}

TEST_F(BatchRunner, SourceGoneSinceItWasListed) {
  AddFile("a.txt");
  AddFile("b.txt");
  AddFile("c.txt");
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "y.txt"}};
  fs::remove(dir_ / "a.txt");
  fs::remove(dir_ / "c.txt");  // not renamed: nothing to find
  for (const bool testMode : {true, false}) {
    SCOPED_TRACE(testMode);
    runner_.Run(testMode);
    EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusSourceMissing);
    EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusOK);
    EXPECT_EQ(list_.GetItem(2).ErrorCode(), kStatusOK);
    EXPECT_EQ(runner_.ErrorCount, 1);
  }
  EXPECT_EQ(Content("y.txt"), "b.txt");
}

// A real run looks at each item's path once more right before its operation: what is there now that is not the
// item that was added (a file saved anew by an editor, one edited in place, a folder of the same names put in
// its place) is left alone with 132, while the others go on, a link as itself, and their undo works.
TEST_F(BatchRunner, ItemsChangedSinceTheyWereAddedAreLeftAlone) {
  AddFile("a.txt");
  AddFile("b.txt");
  AddFile("c.txt");
  AddFile("d.txt");
  fs::create_symlink("b.txt", dir_ / "l.lnk");
  list_.Add(std::make_unique<TRenInfo>((dir_ / "l.lnk").string(), true)).ReadFileInfo();
  // As an editor saves: a new file put over the old name.
  WriteFileBytes(dir_ / "a.new", "edited");
  fs::rename(dir_ / "a.new", dir_ / "a.txt");
  WriteFileBytes(dir_ / "c.txt", "c.txt, longer");  // the same inode, edited
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "y.txt"}, {"c.txt", "z.txt"}, {"d.txt", "w.txt"}, {"l.lnk", "m.lnk"}};
  // An item whose new times go on before its rename is asked before they do.
  method_.OnApply = [](TRenInfo& item, int) {
    if (item.Filename().ends_with("c.txt") || item.Filename().ends_with("d.txt")) item.NewModifiedDate = 40000;
  };
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusChangedSinceAdded);
  EXPECT_EQ(list_.GetItem(0).GetStatusText(), "Changed since it was added");
  EXPECT_EQ(list_.GetItem(2).ErrorCode(), kStatusChangedSinceAdded);
  EXPECT_EQ(runner_.SuccessCount, 3);
  EXPECT_EQ(Content("a.txt"), "edited");
  EXPECT_EQ(Content("c.txt"), "c.txt, longer");
  EXPECT_EQ(Content("x.txt") + Content("z.txt"), "(none)(none)");
  EXPECT_GT(TPlatformUtils::ReadPathInfo((dir_ / "c.txt").string())->Modified, 40001);  // no new time on it
  EXPECT_EQ(Content("w.txt"), "d.txt");
  EXPECT_EQ(RevertAll(), 3u);
  EXPECT_TRUE(fs::is_symlink(dir_ / "l.lnk"));
  EXPECT_EQ(Content("b.txt") + Content("d.txt"), "b.txtd.txt");
}

// The items of a folder that was swapped for another of the same names (another memory card in the reader)
// after they were added are refused, and nothing of the other folder changes.
TEST_F(BatchRunner, SwappedFolderIsLeftAlone) {
  const fs::path card = dir_ / "DCIM";
  fs::create_directories(card);
  for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"}) {
    WriteFileBytes(card / name, "first card");
    list_.Add(std::make_unique<TRenInfo>((card / name).string(), true)).ReadFileInfo();
    method_.Names[name] = std::string("x_") + name;
  }
  fs::rename(card, dir_ / "first");
  fs::create_directories(card);
  for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"}) WriteFileBytes(card / name, "second card");
  const auto before = Tree(card);
  runner_.Run(false);
  for (const TRenInfo* item : list_.Items()) EXPECT_EQ(item->ErrorCode(), kStatusChangedSinceAdded);
  EXPECT_EQ(runner_.SuccessCount, 0);
  EXPECT_EQ(Tree(card), before);
  EXPECT_TRUE(UndoFiles().empty());
}

// A folder not yet reached that is replaced by a link to a folder elsewhere while the batch runs: its items are
// refused, the files elsewhere keep their names, and the undo of what the batch did works.
TEST_F(BatchRunner, FolderReplacedByALinkDuringTheRunIsLeftAlone) {
  platform::testing::TInjectFaults faults;
  static fs::path root;
  root = dir_;
  faults.At = [](const char* point) {
    if (std::string_view(point) != "rename" || fs::is_symlink(root / "B")) return;
    fs::rename(root / "B", root / "B.old");
    fs::create_directory_symlink(root / "elsewhere", root / "B");
  };
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "y.txt"}};
  for (const TBatchMode mode : {TBatchMode::Rename, TBatchMode::Move}) {
    SCOPED_TRACE(static_cast<int>(mode));
    list_.Clear();
    fs::remove_all(dir_);
    for (const char* folder : {"A", "B", "elsewhere", "out"}) fs::create_directories(dir_ / folder);
    for (const char* path : {"A/a.txt", "B/b.txt", "elsewhere/b.txt"}) WriteFileBytes(dir_ / path, path);
    for (const char* path : {"A/a.txt", "B/b.txt"})
      list_.Add(std::make_unique<TRenInfo>((dir_ / path).string(), true)).ReadFileInfo();
    runner_.Job.BatchMode = mode;
    runner_.Job.OutputFolder = (dir_ / "out").string();
    runner_.Run(false);
    EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusOK);
    EXPECT_EQ(list_.GetItem(1).ErrorCode(), kStatusChangedSinceAdded);
    EXPECT_EQ(Content("elsewhere/b.txt"), "elsewhere/b.txt");
    EXPECT_EQ(Content("B.old/b.txt"), "B/b.txt");
    EXPECT_EQ(Content(mode == TBatchMode::Move ? "out/x.txt" : "A/x.txt"), "A/a.txt");
    EXPECT_EQ(RevertAll(), 1u);
    EXPECT_EQ(Content("A/a.txt"), "A/a.txt");
  }
  runner_.Job.BatchMode = TBatchMode::Rename;
}

// Random small batches, each over a fresh tree, with every rule in every batch mode: a real run reports the
// statuses its test run promised, and so never fails a file operation that the test run passed. The names are
// few, and include those the rule makes, so that most batches clash.
TEST_F(BatchRunner, PreviewEqualsTheRun) {
  TNameCollisionRuleAppendNumber appendNumber;
  TNameCollisionRuleAppendImgSubsec appendSubsec;
  TNameCollisionRuleAppendPattern appendPattern;
  TNameCollisionRuleNewName newName;
  appendPattern.Pattern = "p";
  newName.Pattern = "x";  // a constant: every resolved name is the same
  const struct {
    TNameCollisionRule* rule;
    std::vector<std::string> made;  // names the rule makes from "c.txt" and "x.txt"
  } rules[] = {
      {&fail_, {}},
      {&ignore_, {}},
      {&appendNumber, {"c_001.txt", "c_002.txt", "x_001.txt"}},
      {&appendSubsec, {"c_.txt", "x_.txt"}},
      {&appendPattern, {"c_p.txt", "x_p.txt"}},
      {&newName, {}},
  };
  std::mt19937 random(5);  // a seed whose batches catch the rules that make names clashing with others
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  const fs::path out = dir_ / "out";
  runner_.Job.OutputFolder = out.string();
  for (const auto& [rule, made] : rules) {
    std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "x.txt"};
    names.insert(names.end(), made.begin(), made.end());
    for (const TBatchMode mode : {TBatchMode::Rename, TBatchMode::Move, TBatchMode::Copy}) {
      for (int batch = 0; batch < 10; ++batch) {
        list_.Clear();
        fs::remove_all(dir_);
        fs::create_directories(out);
        method_.Names.clear();
        for (std::size_t i = 4 + pick(4); i > 0; --i) {
          const std::string name = names[pick(names.size())];
          if (fs::exists(dir_ / name)) continue;
          AddFile(name);
          if (pick(4) != 0) method_.Names[name] = names[pick(names.size())];
        }
        for (std::size_t i = pick(3); i > 0; --i) WriteFileBytes(out / names[pick(names.size())], "there");
        runner_.Job.Rule = test::Borrowed(*rule);
        runner_.Job.BatchMode = mode;
        const auto results = [&] {
          std::vector<std::string> all;
          for (const TRenInfo* item : list_.Items())
            all.push_back(std::string(item->Name()) + std::string(item->Extension()) + " > " + Result(*item));
          return all;
        };
        runner_.Run(true);
        const std::vector<std::string> promised = results();
        // Without a clash the run is plain; the real runs (with their undo files) are kept for the others.
        const auto clashed = [](const TRenInfo* item) { return item->FHasCollision; };
        if (std::none_of(list_.Items().begin(), list_.Items().end(), clashed)) continue;
        runner_.Run(false);
        ASSERT_EQ(results(), promised) << typeid(*rule).name() << ", mode " << static_cast<int>(mode) << ", batch "
                                       << batch;
      }
    }
  }
  runner_.Job.BatchMode = TBatchMode::Rename;
}

// On a file system that ignores letter case, a case-only rename is free to go, while a name that differs from
// another file's only in case is taken, in the test run as in the real one.
TEST_F(BatchRunner, FileSystemThatIgnoresCase) {
  AddFile("a.txt");
  AddFile("c.txt");
  WriteFileBytes(dir_ / "b.txt", "b.txt");
  method_.Names = {{"a.txt", "A.TXT"}, {"c.txt", "B.txt"}};
  runner_.Job.Rule = test::Borrowed(ignore_);
  platform::testing::TInjectFaults faults;
  faults.IgnoreCase = true;
  for (const bool testMode : {true, false}) {
    SCOPED_TRACE(testMode);
    runner_.Run(testMode);
    EXPECT_EQ(Result(list_.GetItem(0)), "A.TXT:100");
    EXPECT_EQ(Result(list_.GetItem(1)), "B.txt:105");
  }
  faults.IgnoreCase = false;
  EXPECT_EQ(Content("A.TXT"), "a.txt");
  EXPECT_EQ(Content("b.txt"), "b.txt");
  EXPECT_EQ(Content("c.txt"), "c.txt");
}

TEST_F(BatchRunner, NoUndoFileNoChange) {
  AddFile("a.txt");
  method_.Names = {{"a.txt", "b.txt"}};
  platform::testing::TInjectFaults faults;
  faults.Create = EROFS;
  try {
    runner_.Run(false);
    ADD_FAILURE() << "the run went on";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create the undo list"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No file was changed"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_EQ(Content("b.txt"), "(none)");
  EXPECT_EQ(runner_.events, "start;method;") << "stopped like a declined confirmation";
  EXPECT_TRUE(UndoFiles().empty());
}

// The undo file stops taking operations after the 3rd of 10: the 4th, not recorded, is not done, nor any later
// one, and the file lists the three done.
TEST_F(BatchRunner, UndoFileFailingMidway) {
  for (int i = 0; i < 10; ++i) {
    AddFile(fmt::format("f{}.txt", i));
    method_.Names[fmt::format("f{}.txt", i)] = fmt::format("g{}.txt", i);
  }
  platform::testing::TInjectFaults faults;
  int done = 0;
  runner_.onItemDone = [&](TRenInfo&) {
    if (++done == 3) faults.Append = ENOSPC;
  };
  runner_.Run(false);
  EXPECT_EQ(runner_.events, "start;method;end;") << "the end lines and counts are still given";
  EXPECT_EQ(runner_.SuccessCount, 3);
  EXPECT_EQ(runner_.ErrorCount, 7);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Content(fmt::format("{}{}.txt", i < 3 ? "g" : "f", i)), fmt::format("f{}.txt", i));
    if (i >= 3) {
      EXPECT_TRUE(list_.GetItem(i).ErrorMessage.starts_with("Not done: Cannot write")) << i;
    }
  }
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  EXPECT_EQ(undo.GetCount(), 3u);
}

// A batch killed at any moment (right after an operation's record, right after the operation, or at a moment of
// the clock's choosing) leaves an undo file whose revert restores every name and byte of the tree, and nothing
// else is touched.
TEST_F(BatchRunner, KilledBatchLeavesAnExactUndoFile) {
  constexpr int kCount = 200;
  for (int i = 0; i < kCount; ++i) {
    AddFile(fmt::format("f{:04}.txt", i));
    // Half of them in a chain through a free name, so that the order of the revert matters.
    method_.Names[fmt::format("f{:04}.txt", i)] = i % 2 ? fmt::format("f{:04}.txt", i - 1) : fmt::format("g{:04}.txt", i);
  }
  const auto start = Tree(dir_);
  static int killAt;
  static int reached;
  struct TKill {
    int Point;  // the operation at which to end the program; -1: none
    bool BeforeRename;
    int AfterMicroseconds;  // from the parent, when not 0
  };
  std::vector<TKill> kills = {{0, true, 0}, {1, false, 0}, {57, true, 0}, {57, false, 0}, {kCount - 1, true, 0},
                              {kCount - 1, false, 0}};
  for (int us : {500, 4000, 20000}) kills.push_back({-1, false, us});
  for (const TKill& kill : kills) {
    SCOPED_TRACE(fmt::format("{} {} {}", kill.Point, kill.BeforeRename, kill.AfterMicroseconds));
    killAt = kill.Point;
    reached = 0;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::testing::TInjectFaults faults;
      if (kill.BeforeRename) {
        faults.At = [](const char* point) {
          if (std::string_view(point) == "rename" && reached++ == killAt) raise(SIGKILL);
        };
      } else if (kill.Point >= 0) {
        runner_.onItemDone = [](TRenInfo&) {
          if (reached++ == killAt) raise(SIGKILL);
        };
      }
      try {
        runner_.Run(false);
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
    if (kill.AfterMicroseconds) {
      usleep(static_cast<useconds_t>(kill.AfterMicroseconds));
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

    TUndoJobList jobs;
    jobs.LoadAll();
    ASSERT_LE(jobs.Count(), 1u);
    if (jobs.Count() == 1) {
      TUndoList undo;
      undo.LoadFromFile(jobs[0].FileName);
      for (const TRevertResult& result : RevertUndoList(undo)) EXPECT_TRUE(result.Reverted) << result.Message;
      EXPECT_EQ(undo.GetCount(), 0u);
    }
    ASSERT_EQ(Tree(dir_), start);
    fs::remove_all(undoFolder_);
  }
}

// A move to another file system that is killed while it copies leaves no file under the new name, and the source
// as it was; one that runs through is undone across the file systems again.
TEST_F(BatchRunner, KilledMoveToAnotherFileSystemLeavesNoPartialFile) {
  std::string shmTemplate = "/dev/shm/qorvtest.XXXXXX";
  if (access("/dev/shm", W_OK) != 0 || !mkdtemp(shmTemplate.data())) GTEST_SKIP() << "no writable /dev/shm";
  const fs::path shm = shmTemplate;
  const std::string big(1000007, 'b');
  WriteFileBytes(dir_ / "big.bin", big);
  list_.Add(std::make_unique<TRenInfo>((dir_ / "big.bin").string(), true)).ReadFileInfo();
  if (!IsOnOtherFileSystem((dir_ / "big.bin").string(), (shm / "x").string())) {
    fs::remove_all(shm);
    GTEST_SKIP() << "/dev/shm is the same file system";
  }
  runner_.Job.OutputFolder = shm.string();
  runner_.Job.BatchMode = TBatchMode::Move;
  const int status = test::RunInChild([&] {
    platform::testing::TInjectFaults faults;
    faults.At = [](const char* point) {
      static int pieces = 0;
      if (std::string_view(point) == "copy" && ++pieces == 3) raise(SIGKILL);
    };
    runner_.Run(false);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_TRUE(fs::is_empty(shm)) << "nothing under the new name, and no temporary file left";
  EXPECT_EQ(ReadFileBytes(dir_ / "big.bin"), big);
  TUndoJobList jobs;
  jobs.LoadAll();
  for (const TUndoJob& job : jobs) {
    TUndoList undo;
    undo.LoadFromFile(job.FileName);
    EXPECT_EQ(undo.GetCount(), 0u) << "the move recorded ahead did not happen";
  }

  fs::remove_all(undoFolder_);
  runner_.Run(false);
  EXPECT_EQ(ReadFileBytes(shm / "big.bin"), big);
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  ASSERT_EQ(RevertUndoList(undo).size(), 1u);
  EXPECT_EQ(ReadFileBytes(dir_ / "big.bin"), big);
  EXPECT_TRUE(fs::is_empty(shm));
  fs::remove_all(shm);
}

// A batch renames through the folder it keeps open, so a new path longer than the system takes whole is done;
// its revert goes the same way.
TEST_F(BatchRunner, RevertPastPathMax) {
  // A folder of 3950 bytes, which the system still takes whole, and a name of 254.
  fs::path deep = dir_;
  while (deep.string().size() + 201 <= 3950) deep /= std::string(200, 'd');
  if (deep.string().size() < 3949) deep /= std::string(3949 - deep.string().size(), 'e');
  ASSERT_TRUE(fs::create_directories(deep));
  WriteFileBytes(deep / "a.txt", "deep");
  list_.Add(std::make_unique<TRenInfo>((deep / "a.txt").string(), true)).ReadFileInfo();
  const std::string longName = std::string(250, 'n') + ".txt";
  method_.Names = {{"a.txt", longName}};
  runner_.Run(false);
  ASSERT_EQ(list_.GetItem(0).ErrorCode(), kStatusOK) << list_.GetItem(0).ErrorMessage;
  ASSERT_GT((deep / longName).string().size(), static_cast<std::size_t>(PATH_MAX));
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  const auto results = RevertUndoList(undo);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].Reverted) << results[0].Message;
  EXPECT_EQ(ReadFileBytes(deep / "a.txt"), "deep");
  EXPECT_TRUE(UndoFiles().empty());
}

TEST_F(BatchRunner, PairsFollowTheirLeader) {
  TRenInfo& jpg = AddFile("IMG_1.jpg");
  TRenInfo& raw = AddFile("IMG_1.CR2");
  ASSERT_EQ(list_.PairGroups().size(), 1u);
  TRenInfo& leader = *list_.PairGroups().front()->Members[0];
  TRenInfo& member = &leader == &jpg ? raw : jpg;
  const std::string leaderName = std::string(leader.Name()) + std::string(leader.Extension());
  method_.Names = {{leaderName, "Trip_1" + std::string(leader.Extension())}};
  runner_.Run(false);
  EXPECT_EQ(Result(member), "Trip_1" + std::string(member.Extension()) + ":128");
  EXPECT_EQ(Content("Trip_1" + std::string(member.Extension())), std::string(member.Name()) + std::string(member.Extension()));

  // The leader's error is the member's.
  list_.Clear();
  TRenInfo& jpg2 = AddFile("IMG_2.jpg");
  TRenInfo& raw2 = AddFile("IMG_2.CR2");
  TRenInfo& leader2 = *list_.PairGroups().front()->Members[0];
  TRenInfo& member2 = &leader2 == &jpg2 ? raw2 : jpg2;
  method_.Names.clear();
  method_.Statuses = {{std::string(leader2.Name()) + std::string(leader2.Extension()), kStatusFileExists}};
  runner_.Run(true);
  EXPECT_EQ(member2.ErrorCode(), kStatusFileExists);

  // Without pair renaming both are methods' items.
  runner_.Job.Settings.PairRename = false;
  int applied = 0;
  method_.OnApply = [&](TRenInfo&, int) { ++applied; };
  runner_.Run(true);
  EXPECT_EQ(applied, 2);
}

// With pair renaming a secondary member is no method's item; a counter in the rule counts as in the methods.
TEST_F(BatchRunner, RuleCountersCountAsTheMethodsDo) {
  AddFile("IMG_1.CR2");
  TRenInfo& jpg = AddFile("IMG_1.jpg");  // leads the pair: the image added last
  TRenInfo& b = AddFile("b.jpg");
  TRenInfo& c = AddFile("c.jpg");
  ASSERT_EQ(list_.PairGroups().front()->Members[0], &jpg);
  std::vector<int> methodIndexes;
  method_.OnApply = [&](TRenInfo&, int index) { methodIndexes.push_back(index); };
  method_.Names = {{"IMG_1.jpg", "x.jpg"}, {"b.jpg", "x.jpg"}, {"c.jpg", "x.jpg"}};
  TNameCollisionRuleAppendPattern rule;
  rule.Pattern = "<Inc Nr>";
  runner_.Job.Rule = test::Borrowed(rule);
  runner_.Run(true);
  EXPECT_EQ(methodIndexes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(jpg.NewName, "x_1.jpg");
  EXPECT_EQ(b.NewName, "x_2.jpg");
  EXPECT_EQ(c.NewName, "x.jpg");  // alone with its name by then
}

// The rows in view ahead of a run: the first items get the names, counters and overrides that the run gives
// them; the others keep what they hold, and clashes wait for the run.
TEST_F(BatchRunner, RunNamesGivesTheFirstItemsTheNamesOfTheRun) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) AddFile(name);
  list_.GetItem(1).NewNameOverride = "o.txt";
  TBatchMethodNewName counter;
  counter.Mask = "<Inc Nr>_<Name>";
  runner_.Job.Methods = {test::Borrowed(counter)};
  runner_.Run(true);
  std::vector<std::string> ran;
  for (int i = 0; i < 3; ++i) ran.push_back(Result(list_.GetItem(i)));
  EXPECT_EQ(ran[0], "1_a.txt:100");

  list_.GetItem(3).NewName = "kept.txt";
  for (int i = 0; i < 3; ++i) list_.GetItem(i).NewName.clear();
  runner_.events.clear();
  runner_.RunNames(3);
  EXPECT_EQ(runner_.events, "");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Result(list_.GetItem(i)), ran[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(list_.GetItem(3).NewName, "kept.txt");

  counter.Mask = "same";
  runner_.RunNames(9);  // beyond the list: every item
  EXPECT_EQ(Result(list_.GetItem(2)), "same.txt:100");
  EXPECT_EQ(Result(list_.GetItem(3)), "same.txt:100");
  runner_.Run(true);
  EXPECT_EQ(Result(list_.GetItem(3)), "same.txt:109");
}

// A large run reports progress within every long stretch, so that a front end can let events through during
// each: the reset of the items, each method's pass, and the listing of a large folder.
TEST_F(BatchRunner, ProgressComesWithinEveryLongStretch) {
  struct TPhaseRunner : TBatchRunner {
    void DoBatchStart() override { phase = "method"; }
    void DoMethodDone() override { phase = "checks"; }
    void DoPassProgress() override { ++counts[phase]; }
    std::string phase = "reset";
    std::map<std::string, int> counts;
  };
  constexpr int kLarge = 3 * 1024;
  TBatchMethodNewName name;
  name.Mask = "<Name>_x";
  const auto run = [&](TBatchList& list) {
    TPhaseRunner runner;
    runner.Items = &list;
    runner.Job.Methods = {test::Borrowed(name)};
    runner.Job.Rule = test::Borrowed(fail_);
    runner.Run(true);
    return runner.counts;
  };
  TBatchList many;  // in a folder that is not there: nothing to list
  for (int i = 0; i < kLarge; ++i) many.Add(std::make_unique<TRenInfo>(fmt::format("/nowhere/f{}.txt", i), true));
  auto counts = run(many);
  EXPECT_EQ(counts["reset"], 3);
  EXPECT_EQ(counts["method"], 3);

  // A folder of many files, few of them items: only its listing is long.
  for (int i = 0; i < kLarge; ++i) WriteFileBytes(dir_ / fmt::format("other{}.bin", i), "");
  for (int i = 0; i < 20; ++i) AddFile(fmt::format("f{}.txt", i));
  counts = run(list_);
  EXPECT_EQ(counts["reset"], 0);
  EXPECT_EQ(counts["method"], 0);
  EXPECT_EQ(counts["checks"], 3);
}

TEST_F(BatchRunner, OverrideOnAnUncheckedItem) {
  TRenInfo& a = AddFile("a.txt");
  TRenInfo& b = AddFile("b.txt");
  a.FMarked = false;
  a.NewNameOverride = "o.txt";
  b.NewNameOverride = "p\x01.txt.";
  method_.Statuses = {{"b.txt", kStatusInvalidRegex}};
  runner_.Run(false);
  EXPECT_EQ(Result(a), "o.txt:129");
  EXPECT_EQ(Result(b), "p.txt:129");  // an override clears a method's error and is cleaned
  EXPECT_EQ(Content("a.txt"), "a.txt");
  EXPECT_EQ(Content("p.txt"), "b.txt");
  EXPECT_EQ(runner_.done, (std::vector<std::string>{"b.txt"}));
}

TEST_F(BatchRunner, MoveIntoOutputFolder) {
  AddFile("a.txt");
  runner_.Job.OutputFolder = "sorted";
  runner_.Job.BatchMode = TBatchMode::Move;
  runner_.Run(false);
  EXPECT_EQ(runner_.events, "start;method;method;end;");
  EXPECT_EQ(ReadFileBytes(dir_ / "sorted" / "a.txt"), "a.txt");
  EXPECT_EQ(Content("a.txt"), "(none)");
}

TEST_F(BatchRunner, CountsAndStateDuringTheRun) {
  AddFile("IMG_1.jpg");
  AddFile("IMG_1.CR2");  // one of them is the pair's secondary member, not a work item
  TRenInfo& c = AddFile("c.txt");
  TRenInfo& d = AddFile("d.txt");
  c.FMarked = false;
  std::vector<int> counts;
  method_.OnApply = [&](TRenInfo&, int index) {
    counts.push_back(method_.RunContext->BatchRunState().BatchItemCount);
    counts.push_back(static_cast<int>(method_.RunContext->CounterPosition(index)));
  };
  method_.TagText = "<GPS City>";
  runner_.Job.Settings.IncNrSkipUnchecked = true;
  runner_.Run(true);
  // Work list: the leader, c (unchecked), d.
  EXPECT_EQ(counts, (std::vector<int>{2, 0, 2, 1, 2, 1}));
  EXPECT_TRUE(runner_.NeedsGps);
  EXPECT_EQ(d.FIndex, 3);
  EXPECT_EQ(method_.RunContext->BatchRunState().BatchItemCount, 0);
}

TEST_F(BatchRunner, KeepsWhatTheLastRunsScriptLeft) {
  TRenInfo& a = AddFile("a.txt");
  EXPECT_EQ(runner_.ScriptErrorText(), "");
  EXPECT_TRUE(runner_.ScriptLog().empty());
  TBatchMethodScript script;
  script.Script = "log('at ' + index); return 'x';";
  runner_.Job.Methods = {test::Borrowed(script)};
  runner_.Run(true);
  EXPECT_EQ(runner_.ScriptLog(), (std::vector<std::string>{"at 0"}));
  EXPECT_EQ(runner_.ScriptErrorText(), "");
  script.Script = "return missing;";
  runner_.Run(true);
  EXPECT_TRUE(runner_.ScriptLog().empty());
  EXPECT_EQ(runner_.ScriptErrorText(), "ReferenceError: 'missing' is not defined");
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidScript);
  // Taken over by a front end, it is gone from the runner.
  EXPECT_EQ(runner_.TakeScriptResult().ErrorText, "ReferenceError: 'missing' is not defined");
  EXPECT_EQ(runner_.ScriptErrorText(), "");
  // A run without a script leaves nothing of the one before.
  runner_.Job.Methods = {test::Borrowed(method_)};
  runner_.Run(true);
  EXPECT_EQ(runner_.ScriptErrorText(), "");
}

TEST_F(BatchRunner, SeededRunsRepeatTheirRandomValues) {
  TRenInfo& a = AddFile("a.txt");
  TBatchMethodNewName random;
  random.Mask = "<Rand Str:12>_<Rand>";
  runner_.Job.Methods = {test::Borrowed(random)};
  const auto names = [&](std::optional<std::uint32_t> seed) {
    runner_.Job.RandomSeed = seed;
    runner_.Run(true);
    const std::string first = a.NewName;
    runner_.Run(true);
    return std::pair(first, a.NewName);
  };
  const auto [seeded, again] = names(7);
  EXPECT_EQ(seeded, again);
  EXPECT_NE(names(8).first, seeded);
  const auto [free, freeAgain] = names(std::nullopt);
  EXPECT_NE(free, freeAgain);
}

TEST_F(BatchRunner, ExceptionLeavesRunCleanedUp) {
  TRenInfo& a = AddFile("a.txt");
  method_.OnApply = [this](TRenInfo&, int) {
    method_.RunContext->BatchRunState().FolderCounterNames.emplace("/x/", 0);
    throw Exception("boom");
  };
  EXPECT_THROW(runner_.Run(false), Exception);
  EXPECT_EQ(runner_.events, "start;");
  EXPECT_FALSE(a.FOnLoadExifTool);
  EXPECT_TRUE(method_.RunContext->BatchRunState().FolderCounterNames.empty());
  EXPECT_TRUE(UndoFiles().empty());
}

TEST_F(BatchRunner, ExceptionInFinalPassStillSavesUndo) {
  AddFile("a.txt");
  AddFile("b.txt");
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "y.txt"}};
  struct TThrowingRunner : TRecordingRunner {
    void DoItemDone(TRenInfo&) override { throw Exception("stop"); }
  } runner;
  runner.Items = &list_;
  runner.Job.Methods = {test::Borrowed(method_)};
  runner.Job.Rule = test::Borrowed(fail_);
  EXPECT_THROW(runner.Run(false), Exception);
  ASSERT_EQ(UndoFiles().size(), 1u);
  TUndoList undo;
  undo.LoadFromFile(UndoFiles()[0].string());
  EXPECT_EQ(undo.GetCount(), 1u);
  EXPECT_EQ(Content("x.txt"), "a.txt");
}

// A run that ended with an exception must not rename through a folder it kept: by the next run its path may
// name another folder.
TEST_F(BatchRunner, NextRunAfterAnExceptionRenamesInTheFolderItsPathNames) {
  AddFile("a.txt");
  AddFile("b.txt");
  method_.Names = {{"a.txt", "x.txt"}, {"b.txt", "y.txt"}};
  runner_.onItemDone = [](TRenInfo&) { throw Exception("stop"); };
  EXPECT_THROW(runner_.Run(false), Exception);
  runner_.onItemDone = nullptr;
  const fs::path old = dir_.string() + "-old";
  fs::rename(dir_, old);
  list_.Clear();
  AddFile("b.txt");
  runner_.Run(false);
  EXPECT_EQ(list_.GetItem(0).ErrorCode(), kStatusOK);
  EXPECT_EQ(Content("y.txt"), "b.txt");
  EXPECT_TRUE(fs::exists(old / "b.txt")) << "the folder that was moved away is left alone";
}

TEST_F(BatchRunner, FolderToAnotherFileSystem) {
  struct stat tmp{};
  struct stat shm{};
  if (stat(dir_.c_str(), &tmp) != 0 || stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  fs::create_directories(dir_ / "f");
  WriteFileBytes(dir_ / "g.txt", "g");
  TRenInfo& folder = list_.Add(std::make_unique<TRenInfo>((dir_ / "f").string(), false));
  TRenInfo& file = list_.Add(std::make_unique<TRenInfo>((dir_ / "g.txt").string(), true));
  const fs::path out = fs::path("/dev/shm") / dir_.filename();
  runner_.Job.OutputFolder = out.string();
  runner_.Job.BatchMode = TBatchMode::Move;
  runner_.Job.IsFiles = false;
  runner_.Run(true);
  EXPECT_EQ(folder.ErrorCode(), kStatusFolderToOtherDrive);
  EXPECT_EQ(file.ErrorCode(), kStatusOK);
}

// Nested folders renamed or moved in one batch, in whatever order the list holds them: the real run does what its
// test run showed, each folder going from where the ones above it went by then, and the undo restores the tree.
TEST_F(BatchRunner, NestedFoldersDoWhatTheTestRunShowed) {
  runner_.Job.IsFiles = false;
  const auto addFolders = [&](const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
      list_.Add(std::make_unique<TRenInfo>((dir_ / path).string(), false)).ReadFileInfo();
  };
  const auto results = [&] {
    std::vector<std::string> all;
    for (const TRenInfo* item : list_.Items()) all.push_back(item->Filename() + " > " + Result(*item));
    return all;
  };
  method_.Names = {{"A", "A1"}, {"B", "B1"}, {"C", "C1"}, {"X", "X1"}};
  // As "-s" lists them (each folder before its own), and the other way round.
  for (const bool deepestFirst : {false, true}) {
    SCOPED_TRACE(deepestFirst);
    list_.Clear();
    fs::create_directories(dir_ / "A/B/C");
    fs::create_directories(dir_ / "A/X");
    WriteFileBytes(dir_ / "A/B/C/f.txt", "f");
    const auto start = Tree(dir_);
    std::vector<std::string> paths = {"A", "A/B", "A/B/C", "A/X"};
    if (deepestFirst) std::reverse(paths.begin(), paths.end());
    addFolders(paths);
    runner_.Run(true);
    const std::vector<std::string> promised = results();
    runner_.Run(false);
    EXPECT_EQ(results(), promised);
    EXPECT_EQ(runner_.SuccessCount, 4);
    EXPECT_EQ(Content("A1/B1/C1/f.txt"), "f");
    EXPECT_TRUE(fs::is_directory(dir_ / "A1/X1"));
    EXPECT_EQ(RevertAll(), 4u);
    EXPECT_EQ(Tree(dir_), start);
    fs::remove_all(dir_ / "A");
  }

  // Random trees of few names, so that names clash, renamed in place or moved into one folder, with each rule.
  TNameCollisionRuleAppendNumber appendNumber;
  std::mt19937 random(11);
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  const std::vector<std::string> names = {"A", "B", "C", "D"};
  const fs::path out = dir_ / "out";
  runner_.Job.OutputFolder = out.string();
  for (TNameCollisionRule* rule : std::initializer_list<TNameCollisionRule*>{&fail_, &ignore_, &appendNumber}) {
    for (const TBatchMode mode : {TBatchMode::Rename, TBatchMode::Move}) {
      for (int batch = 0; batch < 12; ++batch) {
        SCOPED_TRACE(fmt::format("{} mode {} batch {}", typeid(*rule).name(), static_cast<int>(mode), batch));
        list_.Clear();
        fs::remove_all(dir_);
        fs::create_directories(out);
        std::vector<std::string> folders;
        std::function<void(const std::string&, int)> grow = [&](const std::string& parent, int depth) {
          for (std::size_t i = pick(3); i > 0 && depth < 4; --i) {
            const std::string path = parent + names[pick(names.size())];
            if (fs::exists(dir_ / path)) continue;
            fs::create_directories(dir_ / path);
            WriteFileBytes(dir_ / path / "f.txt", path);
            folders.push_back(path);
            grow(path + "/", depth + 1);
          }
        };
        grow("", 0);
        if (pick(2)) std::shuffle(folders.begin(), folders.end(), random);
        addFolders(folders);
        method_.Names.clear();
        for (const std::string& name : names)
          if (pick(4) != 0) method_.Names[name] = names[pick(names.size())];
        const auto start = Tree(dir_);
        runner_.Job.Rule = test::Borrowed(*rule);
        runner_.Job.BatchMode = mode;
        runner_.Run(true);
        const std::vector<std::string> promised = results();
        runner_.Run(false);
        ASSERT_EQ(results(), promised);
        RevertAll();
        ASSERT_EQ(Tree(dir_), start);
      }
    }
  }
  runner_.Job.BatchMode = TBatchMode::Rename;
}

// A NUL in a new name, from any method, an override or a CSV value in the output folder, is refused with 102 in
// the test run and the real run alike, and nothing is done with the name.
TEST_F(BatchRunner, NulInANewNameIsAnInvalidCharacter) {
  const std::string nul("\0", 1);
  TBatchMethodReplace replace;
  replace.ReplaceText = "a";
  replace.ReplaceWith = "x" + nul + "y";
  TBatchMethodReplace regex;
  regex.RegularExpressions = true;
  regex.ReplaceText = "(a)";
  regex.ReplaceWith = "$1" + nul + "z";
  TBatchMethodScript script;
  script.Script = "return item.newBasename + '\\0';";
  TBatchMethodNewName csv;
  csv.Mask = "<Csv:1>";
  const struct {
    const char* what;
    TBatchMethod* method;
    bool override = false;
    const char* outputFolder = nullptr;
  } cases[] = {
      {"replacement", &replace},
      {"template", &regex},
      {"script", &script},
      {"CSV value", &csv},
      {"override", &method_, true},
      {"CSV value in the output folder", &method_, false, "<Csv:1>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list_.Clear();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    TRenInfo& item = AddFile("a.txt");
    item.Extra().ListValues = {"c" + nul + "d"};
    if (c.override) item.NewNameOverride = "o" + nul + "p.txt";
    runner_.Job.Methods = {test::Borrowed(*c.method)};
    runner_.Job.BatchMode = c.outputFolder ? TBatchMode::Move : TBatchMode::Rename;
    runner_.Job.OutputFolder = c.outputFolder ? c.outputFolder : "";
    for (const bool testMode : {true, false}) {
      runner_.Run(testMode);
      EXPECT_EQ(item.ErrorCode(), kStatusInvalidChar) << testMode;
    }
    EXPECT_EQ(Tree(dir_), (std::map<std::string, std::string>{{"a.txt", "a.txt"}}));
  }
  runner_.Job.Methods = {test::Borrowed(method_)};
  runner_.Job.BatchMode = TBatchMode::Rename;
  runner_.Job.OutputFolder.clear();

  // A name the rule makes for a clash.
  list_.Clear();
  TRenInfo& a = AddFile("a.txt");
  AddFile("b.txt");
  method_.Names = {{"a.txt", "b.txt"}};
  TNameCollisionRuleNewName rule;
  rule.Pattern = "n" + nul + ".txt";
  runner_.Job.Rule = test::Borrowed(rule);
  for (const bool testMode : {true, false}) {
    runner_.Run(testMode);
    EXPECT_EQ(a.ErrorCode(), kStatusInvalidChar) << testMode;
  }
  EXPECT_EQ(Tree(dir_), (std::map<std::string, std::string>{{"a.txt", "a.txt"}, {"b.txt", "b.txt"}}));
}

TEST_F(BatchRunner, ExifToolThatCannotRunNotesEachAskingItemOnce) {
  test::TScopedEnv path("PATH", NewTempDir("nopath").string());
  TRenInfo& a = AddFile("a.pdf");
  TRenInfo& b = AddFile("b.pdf");
  int asked = 0;
  method_.OnApply = [&](TRenInfo& item, int) {
    EXPECT_EQ(item.ExifToolValue("Title"), "");
    ++asked;
  };
  runner_.Run(true);
  EXPECT_EQ(asked, 2);
  for (const TRenInfo* item : {&a, &b}) {
    EXPECT_EQ(item->ErrorCode(), kStatusExifToolError);
    EXPECT_NE(item->ErrorMessage.find("ExifTool not found"), std::string::npos) << item->ErrorMessage;
  }
  EXPECT_EQ(runner_.ErrorCount, 0);  // a note, not a failure
}

}  // namespace
}  // namespace qorv
