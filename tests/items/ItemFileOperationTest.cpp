/*
 * Exercises renaming, moving and copying of files, their undo, and the search for a free file
 * name, on real files in temporary folders. DoFileOperation takes the mode, the source and the
 * target; UndoFileOperation takes the same mode with the present place first and the old place
 * second. Refusals come back as false and leave the files as they were, while a mode outside the
 * known ones raises an exception.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "items/ItemFileOperation.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadFileBytes;
using test::WriteFileBytes;

TEST(ItemFileOperation, MakeUniqueFileNameCountsBeforeTheExtension) {
  const fs::path dir = NewTempDir();
  const std::string name = (dir / "1700.json").string();
  // A name that is still free comes back unchanged.
  EXPECT_EQ(MakeUniqueFileName(name), name);
  WriteFileBytes(name, "{}");
  // The count starts at 2 and goes straight before the extension without a separator, so 1700.json
  // becomes 17002.json.
  EXPECT_EQ(MakeUniqueFileName(name), (dir / "17002.json").string());
  fs::create_directory(dir / "17002.json");  // anything by that name is taken
  EXPECT_EQ(MakeUniqueFileName(name), (dir / "17003.json").string());
  WriteFileBytes(dir / "noext", "");
  // Without an extension the number goes at the end of the name.
  EXPECT_EQ(MakeUniqueFileName((dir / "noext").string()), (dir / "noext2").string());
}

TEST(ItemFileOperation, NoOperationReplacesAnExistingFile) {
  const fs::path dir = NewTempDir();
  const fs::path source = dir / "a.txt";
  WriteFileBytes(source, "source");
  // "A.txt" differs from the source only in letter case. The test counts on a case-sensitive file
  // system, where it is a separate file that must not be overwritten.
  for (const char* target : {"b.txt", "A.txt"}) {
    SCOPED_TRACE(target);
    WriteFileBytes(dir / target, "target");
    for (TBatchMode mode : {TBatchMode::Rename, TBatchMode::Move, TBatchMode::Copy}) {
      EXPECT_FALSE(DoFileOperation(mode, source.string(), (dir / target).string()));
    }
    EXPECT_EQ(ReadFileBytes(source), "source");
    EXPECT_EQ(ReadFileBytes(dir / target), "target");
  }
}

TEST(ItemFileOperation, MoveCreatesFoldersAndUndoMovesBack) {
  const fs::path dir = NewTempDir();
  const fs::path source = dir / "from" / "a.txt";
  const fs::path target = dir / "new" / "deeper" / "b.txt";
  WriteFileBytes(source, "content");
  ASSERT_TRUE(DoFileOperation(TBatchMode::Move, source.string(), target.string()));
  EXPECT_EQ(ReadFileBytes(target), "content");
  EXPECT_FALSE(fs::exists(source));

  // fs::remove deletes a folder only when it is empty, which it is once its one file has moved
  // away.
  fs::remove(dir / "from");  // undo recreates the old folder
  ASSERT_TRUE(UndoFileOperation(TBatchMode::Move, target.string(), source.string()));
  EXPECT_EQ(ReadFileBytes(source), "content");
  EXPECT_FALSE(fs::exists(target));

  // A folder moves as a whole.
  ASSERT_TRUE(DoFileOperation(TBatchMode::Rename, (dir / "from").string(), (dir / "to").string()));
  EXPECT_EQ(ReadFileBytes(dir / "to" / "a.txt"), "content");
}

TEST(ItemFileOperation, CopyKeepsModifiedTimeAndUndoDeletesItOnlyWhileTheSourceExists) {
  const fs::path dir = NewTempDir();
  const fs::path source = dir / "a.txt";
  const fs::path copy = dir / "copies" / "a.txt";
  WriteFileBytes(source, "content");
  // A time 1000 hours back cannot be mistaken for the moment of copying, so the comparison below
  // shows that the time was carried over.
  const auto time = fs::file_time_type::clock::now() - std::chrono::hours(1000);
  fs::last_write_time(source, time);

  ASSERT_TRUE(DoFileOperation(TBatchMode::Copy, source.string(), copy.string()));
  EXPECT_EQ(ReadFileBytes(copy), "content");
  EXPECT_EQ(fs::last_write_time(copy), time);
  EXPECT_TRUE(UndoFileOperation(TBatchMode::Copy, copy.string(), source.string()));
  EXPECT_FALSE(fs::exists(copy));

  ASSERT_TRUE(DoFileOperation(TBatchMode::Copy, source.string(), copy.string()));
  // With the source gone the copy is the last holder of the content, so undo must refuse and keep
  // it.
  fs::remove(source);
  EXPECT_FALSE(UndoFileOperation(TBatchMode::Copy, copy.string(), source.string()));
  EXPECT_EQ(ReadFileBytes(copy), "content");
}

TEST(ItemFileOperation, UnknownBatchModeRaisesBeforeTouchingAnything) {
  const fs::path dir = NewTempDir();
  // The cast makes a value that stands for no known mode; the error text must carry its number.
  const auto mode = static_cast<TBatchMode>(7);
  const std::string target = (dir / "new" / "b.txt").string();
  try {
    DoFileOperation(mode, (dir / "a.txt").string(), target);
    // Records a failure when the call returns normally, which would otherwise pass unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown batch mode (7)");
  }
  EXPECT_THROW(UndoFileOperation(mode, target, (dir / "a.txt").string()), Exception);
  // The missing folder shows that the mode is checked before the target's parent folders are
  // created.
  EXPECT_FALSE(fs::exists(dir / "new"));
}

}  // namespace
}  // namespace qorv
