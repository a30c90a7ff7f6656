// What a run reads of the disk: the items' metadata only when something asks for it (the console adds its items
// with the metadata unread when the methods never ask, and then no item file is opened), and the names in the
// items' folders, from one listing of a folder asked about often.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "base/StatusCodes.h"
#include "engine/BatchMethod_Add.h"
#include "engine/BatchMethod_Script.h"
#include "engine/BatchMethod_Timestamp.h"
#include "engine/BatchRunner.h"
#include "engine/NameCollisionRule.h"
#include "platform/FileOps.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

TEST(BatchRunnerMetaData, FilesAreOpenedOnlyWhenATagReadsMetaDataAndThenOnceEach) {
  const auto dir = test::NewTempDir("meta");
  std::vector<std::string> paths;
  for (const char* name : {"Holiday Photo 1.JPG", "Song.mp3", "Notes.txt"}) {
    test::WriteFileBytes(dir / name, "not really media");
    paths.push_back((dir / name).string());
  }
  // The files with a reader: the JPEG and the MP3.
  constexpr int kReadable = 2;
  struct TCase {
    const char* AddText;
    bool Reads;
  } const cases[] = {
      {"<Inc Nr:000001>_<Name>_<Ext>_<Filesize>_<Date Modified>_<Year Created>_<Num Items>_<Rand>", false},
      {"<Dir Name>-<Word:1>-<Md5>-<MediaType>-<New Inc Nr>", false},
      {"<Img Year>_", true},
      {"<Name> <Audio Track>", true},
      {"<Width>", true},
      {"<GPS City>", true},
      // A name the table does not know is looked up in the metadata.
      {"<Camera Model>", true},
      {"<made up>", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.AddText);
    TBatchMethodAdd add;
    add.AddText = c.AddText;
    add.Position = "1";
    TBatchRunner runner;
    runner.Job.Methods = {test::Borrowed(add)};
    EXPECT_EQ(runner.ReadsMetaData(), c.Reads);

    platform::testing::TInjectFaults faults;
    TBatchList items;
    items.AnalyseMetaData = runner.ReadsMetaData();
    items.AddFiles(paths, [](const EInvalidFileNameException& e) { FAIL() << e.what(); });
    TNameCollisionRuleFail rule;
    runner.Items = &items;
    runner.Job.Rule = test::Borrowed(rule);
    runner.Run(true);
    EXPECT_EQ(faults.MetaFileOpens, c.Reads ? kReadable : 0);
    // The run itself reads nothing again.
    runner.Run(true);
    EXPECT_EQ(faults.MetaFileOpens, c.Reads ? kReadable : 0);
  }

  // A script may ask for anything, a timestamp for the item's dates; so may a rule that reads the sub-second or a
  // pattern's tags.
  TBatchMethodScript script;
  TBatchRunner runner;
  runner.Job.Methods = {test::Borrowed(script)};
  EXPECT_TRUE(runner.ReadsMetaData());
  TBatchMethodTimestamp timestamp;
  runner.Job.Methods = {test::Borrowed(timestamp)};
  EXPECT_TRUE(runner.ReadsMetaData());
  TBatchMethodAdd add;
  add.AddText = "<Name>";
  runner.Job.Methods = {test::Borrowed(add)};
  TNameCollisionRuleAppendImgSubsec subsec;
  runner.Job.Rule = test::Borrowed(subsec);
  EXPECT_TRUE(runner.ReadsMetaData());
  TNameCollisionRuleAppendPattern pattern;
  runner.Job.Rule = test::Borrowed(pattern);
  pattern.Pattern = "<Inc Nr>";
  EXPECT_FALSE(runner.ReadsMetaData());
  pattern.Pattern = "<Img Hour>";
  EXPECT_TRUE(runner.ReadsMetaData());
}

// A listing of the folder answers as a look at each path does: a source gone since it was added and a target
// that a file already holds are found among many items as among few.
TEST(BatchRunnerDisk, VanishedSourcesAndTakenTargetsAmongManyItemsAsAmongFew) {
  for (const int count : {3, 60}) {
    SCOPED_TRACE(count);
    const auto dir = test::NewTempDir("disk");
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      paths.push_back((dir / ("f" + std::to_string(i) + ".txt")).string());
      test::WriteFileBytes(paths.back(), "f");
    }
    test::WriteFileBytes(dir / "x_f1.txt", "taken");
    test::WriteFileBytes(dir / "x_F2.txt", "another case");
    TBatchList items;
    items.AddFiles(paths, [](const EInvalidFileNameException& e) { FAIL() << e.what(); });
    std::filesystem::remove(paths[0]);
    TBatchMethodAdd add;
    add.AddText = "x_";
    add.Position = "1";
    TNameCollisionRuleFail rule;
    TBatchRunner runner;
    runner.Job.Methods = {test::Borrowed(add)};
    runner.Items = &items;
    runner.Job.Rule = test::Borrowed(rule);
    runner.Run(true);
    EXPECT_EQ(items.GetItem(0).ErrorCode(), kStatusSourceMissing);
    EXPECT_EQ(items.GetItem(1).ErrorCode(), kStatusPossibleDuplicate);
    for (int i = 2; i < count; ++i) EXPECT_EQ(items.GetItem(i).ErrorCode(), kStatusOK) << i;
  }
}

}  // namespace
}  // namespace qorv
