// The steps of a batch that both front ends take: a method list read into a job with the front end's choices over
// the file's, the run's items added and sorted, and the run, which holds what it runs whatever the front end drops.
#include "engine/BatchUseCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/StatusCodes.h"
#include "items/Column.h"
#include "engine/BatchMethod_Add.h"
#include "engine/BatchRunner.h"
#include "engine/NameCollisionRule.h"
#include "platform/FileOps.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// Puts AddText in front of every name; a clash gets "-" and a number.
std::string MethodList(const std::string& addText, const std::string& settings = "") {
  return R"({)" + settings + R"("namecollision.rule": "append_number", "namecollision.separator": "-",
    "methods": [{"methodname": "add", "position": "1", "add": ")" + addText + R"("}]})";
}

fs::path WriteMethodList(const fs::path& dir, const std::string& text) {
  const fs::path file = dir / "list.qorv";
  test::WriteFileBytes(file, text);
  return file;
}

std::vector<std::string> NewNames(const TBatchList& items) {
  std::vector<std::string> names;
  for (const TRenInfo* item : items.Items()) names.push_back(item->NewName);
  return names;
}

TEST(BatchUseCase, TheFileFillsInWhatItHoldsAndTheOverridesWin) {
  const fs::path dir = test::NewTempDir("usecase");
  const struct {
    const char* what;
    std::string fileSettings;
    TJobOverrides overrides;
    TBatchMode mode;
    const char* outputFolder;
  } cases[] = {
      {"nothing in the file, nothing set", "", {}, TBatchMode::Rename, "/current"},
      {"the file's", R"("batchmode": "copy", "outputfolder": "/file", )", {}, TBatchMode::Copy, "/file"},
      {"set over the file's",
       R"("batchmode": "copy", "outputfolder": "/file", )",
       {.BatchMode = TBatchMode::Move, .OutputFolder = "/set"},
       TBatchMode::Move,
       "/set"},
      {"set over a file without them", "", {.BatchMode = TBatchMode::Move}, TBatchMode::Move, "/current"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBatchJob current;
    current.Methods.push_back(std::make_shared<TBatchMethodAdd>());
    current.Rule = std::make_shared<TNameCollisionRuleIgnore>();
    current.OutputFolder = "/current";
    current.IsFiles = false;
    current.Settings.IncNrSkipUnchecked = true;
    current.RandomSeed = 7;
    TBatchJob job =
        TBatchUseCase::LoadMethodList(WriteMethodList(dir, MethodList("x_", c.fileSettings)).string(), current);
    TBatchUseCase::ApplyOverrides(job, c.overrides);
    EXPECT_EQ(job.BatchMode, c.mode);
    EXPECT_EQ(job.OutputFolder, c.outputFolder);
    // The file's methods and rule alone; what no file holds stays the front end's.
    ASSERT_EQ(job.Methods.size(), 1u);
    EXPECT_EQ(dynamic_cast<const TBatchMethodAdd&>(*job.Methods[0]).AddText, "x_");
    EXPECT_EQ(TNameCollisionRuleManager::FindByRule(*job.Rule).Id, "append_number");
    EXPECT_EQ(job.Rule->Separator, "-");
    EXPECT_FALSE(job.IsFiles);
    EXPECT_TRUE(job.Settings.IncNrSkipUnchecked);
    EXPECT_EQ(job.RandomSeed, 7u);
  }
  TBatchJob job;
  TBatchUseCase::ApplyOverrides(job, {.IsFiles = false, .RandomSeed = 3});
  EXPECT_FALSE(job.IsFiles);
  EXPECT_EQ(job.RandomSeed, 3u);
  // A file that cannot be read gives no job.
  EXPECT_THROW(TBatchUseCase::LoadMethodList(WriteMethodList(dir, "{").string(), job), Exception);
}

TEST(BatchUseCase, AFolderIsAddedSortedAndRun) {
  const fs::path dir = test::NewTempDir("usecase");
  std::vector<std::string> paths;
  for (const char* name : {"b.txt", "c.txt", "a.txt"}) {
    test::WriteFileBytes(dir / name, name);
    paths.push_back((dir / name).string());
  }
  TBatchRunner runner;
  TBatchList items;
  TBatchUseCase batch(runner, items);
  batch.SetJob(TBatchUseCase::LoadMethodList(WriteMethodList(dir, MethodList("<Inc Nr:1>_")).string(), {}));
  const TColumn byName = TColumnList::CreateDefault(false)[0];
  batch.AddItems(paths, false, byName, [](const EInvalidFileNameException& e) { FAIL() << e.what(); });
  batch.Sort(byName, true);
  batch.Run(true);
  EXPECT_EQ(NewNames(items), (std::vector<std::string>{"1_c.txt", "2_b.txt", "3_a.txt"}));
  EXPECT_EQ(runner.ErrorCount, 0);
  batch.Run(false);
  EXPECT_TRUE(fs::exists(dir / "3_a.txt"));
  // A path that is no item is reported and left out.
  TBatchList more;
  TBatchUseCase again(runner, more);
  std::vector<std::string> skipped;
  again.AddItems({(dir / "gone.txt").string(), (dir / "1_c.txt").string()}, false, byName,
                 [&](const EInvalidFileNameException& e) { skipped.push_back(e.what()); });
  EXPECT_EQ(more.GetCount(), 1);
  EXPECT_EQ(skipped.size(), 1u);
}

// Items added for a run read their metadata only when the job or the sort column asks for it.
TEST(BatchUseCase, MetadataIsReadOnlyWhenTheJobOrTheSortColumnNeedsIt) {
  const fs::path dir = test::NewTempDir("usecase");
  test::WriteFileBytes(dir / "photo.jpg", "not really a photo");
  const TColumn byName = TColumnList::CreateDefault(false)[0];
  const TColumn byCamera(TColumnKind::Meta, "Camera Model");
  const struct {
    const char* addText;
    const TColumn& sortBy;
    bool reads;
  } cases[] = {
      {"<Name>", byName, false},
      {"<Img Year>", byName, true},
      {"<Name>", byCamera, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addText);
    platform::testing::TInjectFaults faults;
    TBatchRunner runner;
    TBatchList items;
    TBatchUseCase batch(runner, items);
    batch.SetJob(TBatchUseCase::LoadMethodList(WriteMethodList(dir, MethodList(c.addText)).string(), {}));
    batch.AddItems({(dir / "photo.jpg").string()}, false, c.sortBy, nullptr);
    EXPECT_EQ(faults.MetaFileOpens, c.reads ? 1 : 0);
  }
}

// A front end goes on replacing its rule and removing its methods while a run of them is on its way; the run
// holds what it runs.
TEST(BatchUseCase, TheJobHoldsItsMethodsAndRule) {
  const fs::path dir = test::NewTempDir("usecase");
  test::WriteFileBytes(dir / "a.txt", "a");
  test::WriteFileBytes(dir / "b.txt", "b");
  TBatchJob shown;
  auto add = std::make_shared<TBatchMethodAdd>();
  add->AddText = "x";
  add->Position = "1";
  shown.Methods.push_back(add);
  shown.Rule = TNameCollisionRuleManager::CreateRule(TNameCollisionRuleManager::FindById("append_number"), "+", "");
  const TColumn byName = TColumnList::CreateDefault(false)[0];
  TBatchRunner runner;
  TBatchList items;
  TBatchUseCase batch(runner, items);
  batch.AddItems({(dir / "a.txt").string(), (dir / "b.txt").string()}, false, byName, nullptr);
  batch.SetJob(shown);
  const std::weak_ptr<TBatchMethod> method = add;
  add.reset();
  shown = {};
  EXPECT_FALSE(method.expired());
  batch.Run(true);
  EXPECT_EQ(NewNames(items), (std::vector<std::string>{"xa.txt", "xb.txt"}));
}

}  // namespace
}  // namespace qorv
