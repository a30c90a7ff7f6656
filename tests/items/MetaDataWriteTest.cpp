#include "items/MetaDataWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "base/Errors.h"
#include "items/ExifToolUtil.h"
#include "items/RenInfo.h"
#include "platform/Stuff_AppFiles.h"
#include "support/FakeExifTool.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// Records what the loop reports and cancels once CancelAfter rows are done.
struct TRecorder : TMetaDataWriteEvents {
  bool Cancelled() override { return done.size() == cancelAfter; }
  void RowStarted(std::size_t row) override { started.push_back(row); }
  void RowDone(std::size_t row, TMetaDataWriteResult result) override { done.push_back({row, result}); }

  std::size_t cancelAfter = SIZE_MAX;
  std::vector<std::size_t> started;
  std::vector<std::pair<std::size_t, TMetaDataWriteResult>> done;
};

// The fake ExifTool with a value store: each file's tags live in store/<name>.
class MetaDataWrite : public testing::Test {
 protected:
  // A file with its stored tags ("-Title=x\n"), as an item whose ExifTool values are not read yet.
  TRenInfo& AddFile(const std::string& name, const std::string& tags) {
    test::WriteFileBytes(files_ / name, "%PDF-1.4");
    exifTool_.Store(name, tags);
    return list_.AddFile((files_ / name).string());
  }
  // A file whose Title is Title, and its row that gives it NewValue.
  void AddRow(const std::string& name, const std::string& title, const std::string& newValue) {
    TRenInfo& item = AddFile(name, "-Title=" + title + "\n");
    rows_.push_back({&item, item.ExifToolValue("Title"), newValue});
  }
  std::vector<std::string> Fields() {
    TExifToolUtil exifTool;
    return ReadMetaDataWriteFields(list_.Items(), exifTool);
  }
  std::string Stored(const std::string& name) const { return exifTool_.Stored(name); }
  TMetaDataWriteCounts Write(TRecorder& events) {
    TExifToolUtil exifTool;
    return WriteMetaDataField(rows_, "Title", exifTool, events);
  }

  // A program folder of the test's own, for the fake to live in while other tests run.
  struct TProgramFolder {
    TProgramFolder() { appfiles::testing::ResetAppFolders(test::NewTempDir("exe").string() + "/"); }
    ~TProgramFolder() { appfiles::testing::ResetAppFolders(""); }
  } programFolder_;
  test::TFakeExifToolStore exifTool_;
  fs::path files_ = test::NewTempDir("files");
  TBatchList list_;
  std::vector<TMetaDataWriteRow> rows_;
};

// The fields of "writeable.txt" that some item has, letter case aside, each once in the first item's spelling.
TEST_F(MetaDataWrite, FieldsAreTheWritableOnesThatItemsHave) {
  using V = std::vector<std::string>;
  test::WriteFileBytes(exifTool_.Program / "writeable.txt", "title\nAuthor\nSubject\n");
  AddFile("a.pdf", "-Title=Alpha\n-Keywords=k\n-author=Ann\n");
  AddFile("b.pdf", "-Keywords=k\n-AUTHOR=Bob\n-Subject=s\n");
  AddFile("c.pdf", "");
  EXPECT_EQ(Fields(), (V{"author", "Subject", "Title"}));
  EXPECT_EQ(list_.GetItem(1).ExifToolValue("Author"), "Bob") << "read in the one run";

  fs::remove(exifTool_.Program / "writeable.txt");
  EXPECT_THROW(Fields(), Exception);
}

// Items whose values are there keep them; only the others are read, and with none of them ExifTool is not needed.
TEST_F(MetaDataWrite, FieldsReadOnlyTheItemsNotReadYet) {
  using V = std::vector<std::string>;
  test::WriteFileBytes(exifTool_.Program / "writeable.txt", "Title\nAuthor\nSubject\n");
  AddFile("a.pdf", "-Title=Alpha\n");
  EXPECT_EQ(Fields(), V{"Title"});
  exifTool_.Store("a.pdf", "-Author=Ann\n");
  AddFile("b.pdf", "-Subject=s\n");
  EXPECT_EQ(Fields(), (V{"Subject", "Title"}));
  fs::remove(exifTool_.Program / "exiftool");
  EXPECT_EQ(Fields(), (V{"Subject", "Title"}));
}

TEST_F(MetaDataWrite, WritesChangedRowsAndVerifiesThem) {
  AddRow("a.pdf", "Old a", "New a");
  AddRow("b.pdf", "Old b", "Old b");
  AddRow("c.pdf", "Old c", "New c");
  exifTool_.Refuse("c.pdf");
  AddRow("d.pdf", "Old d", "old d");  // a change of letter case is a change
  TRecorder events;
  const TMetaDataWriteCounts counts = Write(events);
  EXPECT_EQ(counts.Processed, 4);
  EXPECT_EQ(counts.Ok, 2);
  EXPECT_EQ(counts.Unchanged, 1);
  EXPECT_EQ(counts.Errors, 1);
  using R = TMetaDataWriteResult;
  EXPECT_EQ(events.done, (std::vector<std::pair<std::size_t, R>>{
                             {0, R::Verified}, {1, R::Unchanged}, {2, R::NotVerified}, {3, R::Verified}}));
  EXPECT_EQ(events.started, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(Stored("a.pdf"), "-Title=New a\n");
  EXPECT_EQ(Stored("c.pdf"), "-Title=Old c\n");
  EXPECT_EQ(Stored("d.pdf"), "-Title=old d\n");
  // The items hold what the files now hold.
  EXPECT_EQ(list_.GetItem(0).ExifToolValue("Title"), "New a");
  EXPECT_EQ(list_.GetItem(2).ExifToolValue("Title"), "Old c");
}

TEST_F(MetaDataWrite, CancelStopsBeforeTheNextRow) {
  AddRow("a.pdf", "Old a", "New a");
  AddRow("b.pdf", "Old b", "New b");
  TRecorder events;
  events.cancelAfter = 1;
  const TMetaDataWriteCounts counts = Write(events);
  EXPECT_EQ(counts.Processed, 1);
  EXPECT_EQ(counts.Ok, 1);
  EXPECT_EQ(Stored("b.pdf"), "-Title=Old b\n");
  EXPECT_EQ(events.started, (std::vector<std::size_t>{0}));
}

TEST_F(MetaDataWrite, ExifToolErrorEndsTheLoopAtItsRow) {
  AddRow("a.pdf", "Old a", "Old a");
  AddRow("b.pdf", "Old b", "New b");
  AddRow("c.pdf", "Old c", "New c");
  fs::remove(exifTool_.Program / "exiftool");
  TRecorder events;
  EXPECT_THROW(Write(events), Exception);
  EXPECT_EQ(events.started, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(events.done.size(), 1u);  // the unchanged row needed no ExifTool
}

}  // namespace
}  // namespace qorv
