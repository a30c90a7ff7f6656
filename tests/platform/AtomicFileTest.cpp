#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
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

// Every piece is in the file as soon as it is appended; a failed append adds nothing; closed, the file holds
// exactly its pieces.
TEST(AtomicFile, AppendFileHoldsEveryPiece) {
  const fs::path path = test::NewTempDir() / "journal";
  TAppendFile file;
  ASSERT_EQ(file.Create(path), 0);
  EXPECT_EQ(file.Create(path), EEXIST);
  ASSERT_EQ(file.Create(path.string() + "2"), 0);
  std::string expected;
  // Past the first reserve of space, and one piece larger than a reserve.
  for (int i = 0; i < 1600; ++i) {
    const std::string piece = std::string(i == 1000 ? (3 << 20) : 700 + i, static_cast<char>('a' + i % 26)) + "\n";
    file.Append(piece);
    expected += piece;
    if (i % 100 == 0 || i == 1000) {
      ASSERT_EQ(test::ReadAppendedBytes(path.string() + "2"), expected) << i;
    }
  }
  file.Append("");
  file.Sync();

  platform::testing::TInjectFaults faults;
  faults.Append = EIO;
  EXPECT_THROW(file.Append("lost"), Exception);
  file.Append("end");
  expected += "end";
  EXPECT_EQ(test::ReadAppendedBytes(path.string() + "2"), expected);
  file.Close();
  EXPECT_EQ(test::ReadFileBytes(path.string() + "2"), expected);
  EXPECT_EQ(test::ReadFileBytes(path), "");
  EXPECT_THROW(file.Append("closed"), Exception);
}

// A program killed while it appends leaves the pieces it appended, whole, followed by nothing but zeros.
TEST(AtomicFile, AppendFileOfAKilledProgram) {
  const fs::path path = test::NewTempDir() / "journal";
  const int status = test::RunInChild([&] {
    TAppendFile file;
    if (file.Create(path) != 0) return;
    for (int i = 0; i < 5000; ++i) file.Append(std::to_string(i) + " piece\n");
    kill(getpid(), SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += std::to_string(i) + " piece\n";
  const std::string bytes = test::ReadFileBytes(path);
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
  EXPECT_EQ(bytes.find_first_not_of('\0', expected.size()), std::string::npos);
}

// Space is never reserved beyond the file size limit, where the system would end the program (SIGXFSZ) before
// its pieces reached the limit.
TEST(AtomicFile, AppendFileWithinAFileSizeLimit) {
  const fs::path path = test::NewTempDir() / "journal";
  const int status = test::RunInChild([&] {
    const rlimit small{64 << 10, 64 << 10};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) throw std::runtime_error("setrlimit");
    TAppendFile file;
    if (file.Create(path) != 0) throw std::runtime_error("create");
    for (int i = 0; i < 60; ++i) file.Append(std::string(1000, 'x'));
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(fs::file_size(path), 60000u);
}

// Once the system refuses a further reserve, the pieces are written after the stored ones; a piece that the file
// system takes only in part is cut off again, and the reserve with it: the file holds whole pieces only.
TEST(AtomicFile, AppendThatTheFileSystemTakesInPartIsCutOff) {
  const fs::path path = test::NewTempDir() / "journal";
  TAppendFile file;
  ASSERT_EQ(file.Create(path), 0);
  file.Append("kept");  // reserves the first MiB
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = (3 << 19) + 500;  // below the second reserve, and inside a piece
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  std::string expected = "kept";
  for (int i = 0; i < 2000 && !failed; ++i) {
    try {
      file.Append(std::string(1000, static_cast<char>('a' + i % 26)));
      expected += std::string(1000, static_cast<char>('a' + i % 26));
    } catch (const Exception& e) {
      failed = true;
      EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(failed);
  EXPECT_EQ(test::ReadFileBytes(path), expected);
  file.Append("end");
  expected += "end";
  file.Close();
  EXPECT_EQ(test::ReadFileBytes(path), expected);
}

TEST(AtomicFile, ReadWholeFile) {
  const fs::path dir = test::NewTempDir();
  test::WriteFileBytes(dir / "f", std::string("ab\0c", 4));
  EXPECT_EQ(ReadWholeFile((dir / "f").string(), 4), std::string("ab\0c", 4));
  EXPECT_THROW(ReadWholeFile((dir / "f").string(), 3), Exception);
  EXPECT_THROW(ReadWholeFile((dir / "missing").string(), 100), Exception);
  EXPECT_THROW(ReadWholeFile(dir.string(), 100), Exception);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_TRUE(test::ReturnsWithin([fifo = (dir / "fifo").string()] {
    EXPECT_THROW(ReadWholeFile(fifo, 100), Exception);
  })) << "the read waits for the FIFO's writer";
}

// A list of names from a pipe ("-i <(find ...)", "-i /dev/stdin") is read to its writer's end.
TEST(AtomicFile, ReadWholeStreamReadsFilesAndPipes) {
  const fs::path dir = test::NewTempDir();
  test::WriteFileBytes(dir / "f", "a\nb\n");
  EXPECT_EQ(ReadWholeStream((dir / "f").string(), 4), "a\nb\n");
  EXPECT_THROW(ReadWholeStream((dir / "f").string(), 3), Exception);
  EXPECT_THROW(ReadWholeStream(dir.string(), 100), Exception);
  EXPECT_THROW(ReadWholeStream((dir / "missing").string(), 100), Exception);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text(60000, 'x');  // what the pipe holds without a reader
  EXPECT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fds[1]);
  std::string read;
  EXPECT_NO_THROW(read = ReadWholeStream("/proc/self/fd/" + std::to_string(fds[0]), 1 << 20));
  close(fds[0]);
  EXPECT_EQ(read, text);
}

}  // namespace
}  // namespace qorv
