#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/Errors.h"
#include "platform/AtomicFile.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(AtomicFile, NewFileGetsContentAndUmaskedMode) {
  const fs::path dir = test::NewTempDir();
  const mode_t old = umask(027);
  WriteFileAtomic(dir / "config.json", std::string("{}\n\0x", 5));
  umask(old);
  EXPECT_EQ(test::ReadFileBytes(dir / "config.json"), std::string("{}\n\0x", 5));
  EXPECT_EQ(ModeOf(dir / "config.json"), 0640u);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"config.json"});
}

TEST(AtomicFile, ReplacingKeepsModeAndLeavesNoTemp) {
  const fs::path dir = test::NewTempDir();
  const fs::path file = dir / "update";
  test::WriteFileBytes(file, "old content that is longer");
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  WriteFileAtomic(file, "new");
  EXPECT_EQ(test::ReadFileBytes(file), "new");
  EXPECT_EQ(ModeOf(file), 0600u);
  WriteFileAtomic(file, "");
  EXPECT_EQ(test::ReadFileBytes(file), "");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"update"});
}

TEST(AtomicFile, FailureRaisesAndLeavesNothingBehind) {
  const fs::path dir = test::NewTempDir();
  const std::string missing = (dir / "no such folder" / "f.ini").string();
  try {
    WriteFileAtomic(missing, "x");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Entries(dir).empty());

  // The rename fails after the temporary file was written: it must be removed again.
  fs::create_directory(dir / "target");
  test::WriteFileBytes(dir / "target" / "inside", "kept");
  EXPECT_THROW(WriteFileAtomic((dir / "target").string(), "x"), Exception);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"target"});
  EXPECT_EQ(test::ReadFileBytes(dir / "target" / "inside"), "kept");
}

TEST(AtomicFile, LongNameStillFitsTheTemporaryName) {
  const fs::path dir = test::NewTempDir();
  std::string name(240, 'a');
  name += "\xC3\xA9\xC3\xA9\xC3\xA9.qorv";  // 255 bytes with the extension
  ASSERT_EQ(name.size(), 251u);
  WriteFileAtomic((dir / name).string(), "x");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{name});
}

TEST(AtomicFile, ReadWholeFile) {
  const fs::path dir = test::NewTempDir();
  test::WriteFileBytes(dir / "f", std::string("ab\0c", 4));
  EXPECT_EQ(ReadWholeFile((dir / "f").string(), 4), std::string("ab\0c", 4));
  EXPECT_THROW(ReadWholeFile((dir / "f").string(), 3), Exception);
  EXPECT_THROW(ReadWholeFile((dir / "missing").string(), 100), Exception);
  EXPECT_THROW(ReadWholeFile(dir.string(), 100), Exception);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_THROW(ReadWholeFile((dir / "fifo").string(), 100), Exception);
}

}  // namespace
}  // namespace qorv
