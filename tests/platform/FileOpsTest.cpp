#include "platform/FileOps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/KeptFolder.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using platform::testing::TInjectFaults;
using test::ReadFileBytes;
using test::WriteFileBytes;

struct stat LStat(const fs::path& p) {
  struct stat st{};
  EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
  return st;
}

void SetTimes(const fs::path& p, timespec accessed, timespec modified) {
  const timespec times[2] = {accessed, modified};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

class FileOpsTest : public ::testing::Test {
 protected:
  fs::path dir_ = test::NewTempDir("fileops");
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
};

// Whatever the spelling of the target and whichever way the move goes, an existing target is never replaced.
TEST_F(FileOpsTest, NothingReplacesAnExistingItem) {
  enum Op { kMove, kMoveNoReplaceUnsupported, kCopy };
  struct Case {
    Op op;
    bool sourceIsFolder;
    const char* target;
    bool targetIsFolder;
  };
  const Case cases[] = {
      {kMove, false, "b.txt", false},
      {kMove, false, "A.TXT", false},
      {kMove, false, "b", true},
      {kMove, true, "b.txt", false},
      {kMove, true, "b", true},
      {kMove, true, "A.TXT", true},
      {kMoveNoReplaceUnsupported, false, "b.txt", false},
      {kMoveNoReplaceUnsupported, false, "A.TXT", false},
      {kMoveNoReplaceUnsupported, true, "b", true},
      {kCopy, false, "b.txt", false},
      {kCopy, false, "A.TXT", false},
      {kCopy, false, "b", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << n << " target " << c.target);
    const fs::path root = dir_ / std::to_string(n++);
    const fs::path source = root / "a.txt";
    const fs::path target = root / c.target;
    if (c.sourceIsFolder) {
      fs::create_directories(source);
      WriteFileBytes(source / "inner", "source inner");
    } else {
      WriteFileBytes(source, "source bytes");
    }
    if (c.targetIsFolder) {
      fs::create_directories(target);  // an empty folder, which a plain rename() would replace
    } else {
      WriteFileBytes(target, "target bytes");
    }

    TFileOpResult result;
    if (c.op == kCopy) {
      result = CopyFile(source, target);
    } else {
      TInjectFaults faults;
      if (c.op == kMoveNoReplaceUnsupported) faults.Rename = EINVAL;
      result = MovePath(source, target);
    }
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Message.empty());
    if (c.sourceIsFolder) {
      EXPECT_EQ(ReadFileBytes(source / "inner"), "source inner");
    } else {
      EXPECT_EQ(ReadFileBytes(source), "source bytes");
    }
    if (c.targetIsFolder) {
      EXPECT_TRUE(fs::is_empty(target));
    } else {
      EXPECT_EQ(ReadFileBytes(target), "target bytes");
    }
  }
}

// Two hard links whose names differ only in case are one inode but two names: rename() between them would
// report success and change nothing.
TEST_F(FileOpsTest, CaseDifferentHardLinksAreNotACaseOnlyRename) {
  WriteFileBytes(P("a.txt"), "shared");
  ASSERT_EQ(link(P("a.txt").c_str(), P("A.txt").c_str()), 0);
  ASSERT_TRUE(SameFile(P("a.txt"), P("A.txt")));
  const TFileOpResult result = MovePath(P("a.txt"), P("A.txt"));
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Error, EEXIST);
  EXPECT_TRUE(fs::exists(P("a.txt")));
  EXPECT_TRUE(fs::exists(P("A.txt")));
}

// A change of letter case only (the New Case method's usual result) is an ordinary rename here, also where the
// file system refuses the no-replace flag.
TEST_F(FileOpsTest, ACaseOnlyRenameOfAFileOrFolderSucceeds) {
  for (const int renameFault : {0, EINVAL}) {
    SCOPED_TRACE(renameFault);
    const fs::path root = dir_ / std::to_string(renameFault);
    WriteFileBytes(root / "photo.jpg", "file");
    WriteFileBytes(root / "album" / "inner", "inner");
    TInjectFaults faults;
    faults.Rename = renameFault;
    EXPECT_TRUE(MovePath((root / "photo.jpg").string(), (root / "Photo.JPG").string()).Ok);
    EXPECT_EQ(ReadFileBytes(root / "Photo.JPG"), "file");
    EXPECT_FALSE(fs::exists(root / "photo.jpg"));
    if (renameFault == 0) {  // a refused flag leaves a folder where it is (tested below)
      EXPECT_TRUE(MovePath((root / "album").string(), (root / "Album").string()).Ok);
      EXPECT_EQ(ReadFileBytes(root / "Album" / "inner"), "inner");
    }
  }
}

// On a file system that ignores letter case, a new spelling of the item's own name is a rename, and any other
// name that differs from an existing one only in case is taken.
TEST_F(FileOpsTest, OnAFileSystemThatIgnoresCase) {
  WriteFileBytes(P("a.txt"), "a");
  WriteFileBytes(P("b.txt"), "b");
  WriteFileBytes(P("album/inner"), "inner");
  TInjectFaults faults;
  faults.IgnoreCase = true;
  EXPECT_TRUE(PathExists(P("A.TXT")));
  EXPECT_TRUE(IsRegularFile(P("A.TXT")));
  EXPECT_TRUE(IsDirectory(P("ALBUM")));
  EXPECT_TRUE(SameFile(P("A.TXT"), P("a.txt")));
  EXPECT_FALSE(PathExists(P("c.txt")));

  const TFileOpResult taken = MovePath(P("a.txt"), P("B.TXT"));
  EXPECT_FALSE(taken.Ok);
  EXPECT_EQ(taken.Error, EEXIST);
  EXPECT_TRUE(MovePath(P("a.txt"), P("A.TXT")).Ok);
  EXPECT_TRUE(MovePath(P("album"), P("Album")).Ok);
  faults.IgnoreCase = false;
  EXPECT_EQ(ReadFileBytes(P("A.TXT")), "a");
  EXPECT_FALSE(fs::exists(P("a.txt")));
  EXPECT_EQ(ReadFileBytes(P("b.txt")), "b");
  EXPECT_EQ(ReadFileBytes(P("Album/inner")), "inner");
}

// Past the first questions about a folder the answers come from one listing of it; they stay those of
// PathExists, letter case and a file system that ignores it included.
TEST_F(FileOpsTest, FolderNamesAnswerAsPathExists) {
  WriteFileBytes(P("a.txt"), "a");
  WriteFileBytes(P("B.txt"), "b");
  WriteFileBytes(P("b.txt"), "b");
  fs::create_directories(dir_ / "album");
  const std::string paths[] = {P("a.txt"), P("A.txt"), P("B.txt"), P("b.txt"), P("B.TXT"), P("album"),
                               P("c.txt"), P("."),     P("gone/x"), "relative.txt", P("")};
  for (const bool ignoreCase : {false, true}) {
    TInjectFaults faults;
    faults.IgnoreCase = ignoreCase;
    TFolderNames names;
    for (int round = 0; round < 4; ++round) {
      for (const std::string& path : paths) {
        SCOPED_TRACE(path + (ignoreCase ? " ignoring case" : ""));
        EXPECT_EQ(names.PathExists(path), PathExists(path));
      }
    }
  }
}

TEST_F(FileOpsTest, MovesFilesFoldersAndLinksIntoANewFolder) {
  WriteFileBytes(P("f.txt"), "file");
  WriteFileBytes(P("d/inner"), "inner");
  fs::create_symlink("f.txt", P("link"));
  const ino_t fileInode = LStat(P("f.txt")).st_ino;

  EXPECT_FALSE(MovePath(P("f.txt"), P("new/sub/f.txt")).Ok) << "the folder is not created by a move";
  ASSERT_TRUE(ForceDirectories(P("new/sub")).Ok);
  ASSERT_TRUE(ForceDirectories(P("new/sub")).Ok) << "an existing folder is fine";

  EXPECT_TRUE(MovePath(P("f.txt"), P("new/sub/g.txt")).Ok);
  EXPECT_TRUE(MovePath(P("d"), P("new/sub/e")).Ok);
  EXPECT_TRUE(MovePath(P("link"), P("new/sub/link")).Ok);

  EXPECT_FALSE(fs::exists(P("f.txt")));
  EXPECT_FALSE(fs::exists(P("d")));
  EXPECT_EQ(LStat(P("new/sub/g.txt")).st_ino, fileInode);
  EXPECT_EQ(ReadFileBytes(P("new/sub/e/inner")), "inner");
  EXPECT_TRUE(fs::is_symlink(P("new/sub/link")));
  EXPECT_EQ(fs::read_symlink(P("new/sub/link")), "f.txt") << "a link is moved as a link";
}

// Renames through the folder of the one before give every result, and leave the tree, that renames by path do,
// also after the kept folder itself or a folder above it was moved elsewhere.
TEST_F(FileOpsTest, RenamesThroughAKeptFolderAsByPath) {
  const std::pair<const char*, const char*> moves[] = {
      {"a/one", "a/uno"},         {"a/two", "a/dos"},         {"a/uno", "a/dos"},      {"a/dos", "b/dos"},
      {"a/three", "a/tres"},      {"a", "b/c"},               {"a/tres", "a/three"},   {"b/c/tres", "b/c/three"},
      {"p/q/x", "p/q/y"},         {"p", "b/p"},               {"p/q/y", "p/q/z"},      {"b/p/q/y", "b/p/q/z"},
      {"b/p/q/", "b/s"},          {"b/p/q/z", "b/p/q/zz"},    {"b/s/z", "b/s/zz"},     {"missing/x", "missing/y"}};
  std::vector<int> errors[2];
  std::vector<std::string> trees[2];
  for (const int kept : {0, 1}) {
    const fs::path root = dir_ / (kept ? "kept" : "paths");
    for (const char* file : {"a/one", "a/two", "a/three", "b/keep", "p/q/x"}) WriteFileBytes(root / file, file);
    TKeptFolder folders;
    for (const auto& [from, to] : moves) {
      const std::string source = (root / from).string();
      errors[kept].push_back(MovePath(source, (root / to).string(), kept ? &folders : nullptr).Error);
    }
    for (const auto& entry : fs::recursive_directory_iterator(root))
      trees[kept].push_back(entry.path().lexically_relative(root).string());
    std::sort(trees[kept].begin(), trees[kept].end());
  }
  EXPECT_EQ(errors[1], errors[0]);
  EXPECT_EQ(trees[1], trees[0]);
  EXPECT_EQ(errors[0][2], EEXIST);
  EXPECT_EQ(errors[0][6], ENOENT) << "gone with its folder";
}

// A folder moved elsewhere may be the kept folder under another spelling: the target of a link the kept path goes
// through, or the kept path with "//" or "." in it. A rename in it afterwards must fail as it does by path.
TEST_F(FileOpsTest, KeptFolderMovedUnderAnotherSpellingIsNotUsed) {
  struct Case {
    const char* name;
    const char* movedFolder;  // moved to "elsewhere/gone" after the first rename in "link/"
  };
  const Case cases[] = {{"link", "real"}, {"double slash", "link//"}, {"dot", "./link"}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> errors[2];
    for (const int kept : {0, 1}) {
      const fs::path root = dir_ / c.name / (kept ? "kept" : "paths");
      // "link" is a link to the folder "real" in the first case, the folder itself in the others.
      const bool viaLink = std::string(c.name) == "link";
      const fs::path folder = root / (viaLink ? "real" : "link");
      WriteFileBytes(folder / "x", "x");
      WriteFileBytes(folder / "y", "y");
      if (viaLink) fs::create_directory_symlink("real", root / "link");
      fs::create_directory(root / "elsewhere");
      TKeptFolder folders;
      const auto move = [&](const std::string& from, const std::string& to) {
        const std::string base = root.string() + "/";
        errors[kept].push_back(MovePath(base + from, base + to, kept ? &folders : nullptr).Error);
      };
      move("link/x", "link/x2");
      move(c.movedFolder, "elsewhere/gone");
      move("link/y", "link/y2");
    }
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_EQ(errors[0].back(), ENOENT);
  }
}

TEST_F(FileOpsTest, FallsBackToLinkAndUnlinkWhereNoReplaceIsRefused) {
  WriteFileBytes(P("a.txt"), "content");
  const ino_t inode = LStat(P("a.txt")).st_ino;
  TInjectFaults faults;
  faults.Rename = EINVAL;
  ASSERT_TRUE(MovePath(P("a.txt"), P("b.txt")).Ok);
  EXPECT_FALSE(fs::exists(P("a.txt")));
  EXPECT_EQ(LStat(P("b.txt")).st_ino, inode);
}

TEST_F(FileOpsTest, AFolderCannotMoveIntoItself) {
  ASSERT_TRUE(ForceDirectories(P("d/sub")).Ok);
  const TFileOpResult result = MovePath(P("d"), P("d/sub/d"));
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Message.find("into itself"), std::string::npos) << result.Message;
  EXPECT_TRUE(fs::is_directory(P("d/sub")));
}

TEST_F(FileOpsTest, MoveAcrossFileSystemsCopiesFileWithModeAndTimes) {
  const std::string big(600 * 1024, 'x');  // several copy chunks
  WriteFileBytes(P("a.bin"), big);
  ASSERT_EQ(chmod(P("a.bin").c_str(), 0640), 0);
  SetTimes(P("a.bin"), {1600000000, 123456789}, {1500000000, 987654321});
  fs::create_symlink("a.bin", P("link"));
  {
    TInjectFaults faults;
    faults.Rename = EXDEV;
    ASSERT_TRUE(MovePath(P("a.bin"), P("b.bin")).Ok);
    faults.Rename = EXDEV;
    ASSERT_TRUE(MovePath(P("link"), P("link2")).Ok);
  }
  EXPECT_FALSE(fs::exists(P("a.bin")));
  const struct stat st = LStat(P("b.bin"));  // before reading, which may touch the access time
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(SameTime(st.st_mtim, {1500000000, 987654321}));
  EXPECT_TRUE(SameTime(st.st_atim, {1600000000, 123456789}));
  EXPECT_EQ(ReadFileBytes(P("b.bin")), big);
  EXPECT_FALSE(fs::exists(fs::symlink_status(P("link"))));
  EXPECT_EQ(fs::read_symlink(P("link2")), "a.bin");
}

// Where the file system refuses the no-replace flag and link() fails, or a move to another file system fails,
// the source stays whole and no target (not even a partial copy) is left.
TEST_F(FileOpsTest, FailedMoveKeepsSourceAndLeavesNoTarget) {
  struct Case {
    bool folder;
    int renameFault, linkFault, copyFault;
    int error;
    const char* reason;
  };
  const Case cases[] = {
      {false, ENOSYS, EPERM, 0, EPERM, "without the risk of replacing"},
      {true, EINVAL, 0, 0, EINVAL, "cannot move a folder"},
      {false, EXDEV, 0, ENOSPC, ENOSPC, "No space left"},
      {true, EXDEV, 0, 0, EXDEV, "a folder cannot be moved to another file system"},
  };
  const std::string big(600 * 1024, 'y');  // more than one copy chunk, so that a partial copy exists
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << n);
    const fs::path root = dir_ / std::to_string(n++);
    const fs::path content = c.folder ? root / "a" / "inner" : root / "a";
    WriteFileBytes(content, big);
    TInjectFaults faults;
    faults.Rename = c.renameFault;
    faults.Link = c.linkFault;
    faults.CopyWrite = c.copyFault;
    const TFileOpResult result = MovePath(root / "a", root / "b");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, c.error);
    EXPECT_NE(result.Message.find(c.reason), std::string::npos) << result.Message;
    EXPECT_EQ(ReadFileBytes(content), big);
    EXPECT_FALSE(fs::exists(root / "b"));
  }
}

// A real second file system where the machine has a writable tmpfs at /dev/shm.
TEST_F(FileOpsTest, MovesAFileToARealOtherFileSystem) {
  struct statfs sfs{};
  constexpr long kTmpfsMagic = 0x01021994;
  if (statfs("/dev/shm", &sfs) != 0 || sfs.f_type != kTmpfsMagic || access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no writable tmpfs at /dev/shm";
  }
  WriteFileBytes(P("a.txt"), "across");
  SetTimes(P("a.txt"), {1600000000, 0}, {1500000000, 500000000});
  if (LStat(P("a.txt")).st_dev == LStat("/dev/shm").st_dev) GTEST_SKIP() << "/dev/shm is the same file system";
  std::string shmTemplate = "/dev/shm/qorvtest.XXXXXX";
  ASSERT_NE(mkdtemp(shmTemplate.data()), nullptr);
  const fs::path shm = shmTemplate;
  const std::string target = (shm / "not/yet/a.txt").string();

  EXPECT_TRUE(IsOnOtherFileSystem(P("a.txt"), target));
  ASSERT_TRUE(ForceDirectories((shm / "not/yet").string()).Ok);
  const TFileOpResult result = MovePath(P("a.txt"), target);
  EXPECT_TRUE(result.Ok) << result.Message;
  EXPECT_FALSE(fs::exists(P("a.txt")));
  EXPECT_EQ(ReadFileBytes(target), "across");
  EXPECT_TRUE(SameTime(LStat(target).st_mtim, {1500000000, 500000000}));

  ASSERT_TRUE(ForceDirectories(P("d")).Ok);
  EXPECT_EQ(MovePath(P("d"), (shm / "d").string()).Error, EXDEV);
  EXPECT_TRUE(fs::is_directory(P("d")));
  fs::remove_all(shm);
}

// A file system other than the sandbox's, taking user attributes: a tmpfs mounted for the test (tests run as root),
// else the machine's tmpfs at /dev/shm. Empty Path, with the reason in Missing, where neither is to be had.
class TOtherFileSystem {
 public:
  explicit TOtherFileSystem(const fs::path& sandbox) {
    const fs::path mountPoint = test::NewTempDir("mnt");
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64m,mode=0700") == 0) {
      path_ = mountPoint;
      mounted_ = true;
    } else {
      const std::string refused = "mounting a tmpfs was refused (" + std::string(strerror(errno)) + ")";
      std::string shm = "/dev/shm/qorvtest.XXXXXX";
      if (mkdtemp(shm.data()) == nullptr) {
        Missing = refused + ", and /dev/shm is not writable";
        return;
      }
      path_ = shm;
      if (LStat(path_).st_dev == LStat(sandbox).st_dev) {
        Missing = refused + ", and /dev/shm lies on the sandbox's file system";
        Release();
        return;
      }
    }
    // tmpfs takes user attributes from Linux 6.6 on.
    WriteFileBytes(path_ / "probe", "");
    if (setxattr((path_ / "probe").c_str(), "user.probe", "1", 1, 0) != 0) {
      Missing = "the tmpfs takes no user attributes (" + std::string(strerror(errno)) + "; Linux 6.6 or later does)";
      Release();
      return;
    }
    fs::remove(path_ / "probe");
  }
  ~TOtherFileSystem() { Release(); }
  TOtherFileSystem(const TOtherFileSystem&) = delete;
  TOtherFileSystem& operator=(const TOtherFileSystem&) = delete;

  const fs::path& Path() const { return path_; }
  std::string Missing;

 private:
  void Release() {
    if (mounted_) {
      umount2(path_.c_str(), MNT_DETACH);
    } else if (!path_.empty()) {
      std::error_code ec;
      fs::remove_all(path_, ec);
    }
    path_.clear();
    mounted_ = false;
  }

  fs::path path_;
  bool mounted_ = false;
};

// A sparse file of 40 MiB holding 4 KiB of data, with user attributes: moved to another file system, copied back,
// and copied within one, it keeps its holes and its attributes, as mv and cp --sparse=auto keep them.
TEST_F(FileOpsTest, MovesAndCopiesKeepHolesAndAttributes) {
  constexpr off_t kSize = 40 << 20, kDataAt = 20 << 20;
  const std::string data(4096, 'd');
  const std::string source = P("sparse.bin");
  {
    WriteFileBytes(source, "");
    const int fd = open(source.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, data.data(), data.size(), kDataAt), static_cast<ssize_t>(data.size()));
    ASSERT_EQ(ftruncate(fd, kSize), 0);
    close(fd);
  }
  if (LStat(source).st_blocks * 512 >= kSize) GTEST_SKIP() << "the sandbox's file system makes no holes";
  if (setxattr(source.c_str(), "user.rating", "5", 1, 0) != 0) {
    GTEST_SKIP() << "the sandbox's file system takes no user attributes: " << strerror(errno);
  }
  const std::string origin = "https://example.org/sparse.bin";
  ASSERT_EQ(setxattr(source.c_str(), "user.xdg.origin.url", origin.data(), origin.size(), 0), 0);
  TOtherFileSystem other(dir_);
  if (other.Path().empty()) GTEST_SKIP() << "no second file system: " << other.Missing;

  const auto expectSparseCopy = [&](const std::string& path) {
    SCOPED_TRACE(path);
    const struct stat st = LStat(path);
    EXPECT_EQ(st.st_size, kSize);
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << "the holes were filled";
    std::string read(data.size() + 2, '\0');
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pread(fd, read.data(), read.size(), kDataAt - 1), static_cast<ssize_t>(read.size()));
    close(fd);
    EXPECT_EQ(read, std::string(1, '\0') + data + std::string(1, '\0'));
    char value[64] = {};
    EXPECT_EQ(getxattr(path.c_str(), "user.rating", value, sizeof value), 1);
    EXPECT_STREQ(value, "5");
    const ssize_t n = getxattr(path.c_str(), "user.xdg.origin.url", value, sizeof value);
    EXPECT_EQ(std::string(value, n > 0 ? static_cast<size_t>(n) : 0), origin);
  };

  const std::string moved = (other.Path() / "sparse.bin").string();
  const TFileOpResult move = MovePath(source, moved);
  ASSERT_TRUE(move.Ok) << move.Message;
  EXPECT_FALSE(fs::exists(source));
  expectSparseCopy(moved);
  ASSERT_TRUE(CopyFile(moved, P("back.bin")).Ok);
  expectSparseCopy(P("back.bin"));
  ASSERT_TRUE(CopyFile(P("back.bin"), P("copy.bin")).Ok);
  expectSparseCopy(P("copy.bin"));
}

TEST_F(FileOpsTest, CopyKeepsContentModeAndModificationTime) {
  WriteFileBytes(P("a.txt"), std::string("with\0zero", 9));
  ASSERT_EQ(chmod(P("a.txt").c_str(), 0604), 0);
  SetTimes(P("a.txt"), {1600000000, 0}, {1500000000, 250000000});
  ASSERT_TRUE(CopyFile(P("a.txt"), P("b.txt")).Ok);
  EXPECT_EQ(ReadFileBytes(P("b.txt")), std::string("with\0zero", 9));
  const struct stat st = LStat(P("b.txt"));
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_TRUE(SameTime(st.st_mtim, {1500000000, 250000000}));
  EXPECT_EQ(ReadFileBytes(P("a.txt")), std::string("with\0zero", 9));

  ASSERT_TRUE(ForceDirectories(P("d")).Ok);
  const TFileOpResult folder = CopyFile(P("d"), P("e"));
  EXPECT_FALSE(folder.Ok);
  EXPECT_EQ(folder.Error, EISDIR);
  EXPECT_FALSE(fs::exists(P("e")));

  ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(CopyFile(P("fifo"), P("fifo2")).Ok) << "a FIFO is refused, not waited on";
  EXPECT_FALSE(fs::exists(P("fifo2")));
}

TEST_F(FileOpsTest, FailedCopyLeavesNoPartialFile) {
  WriteFileBytes(P("a.bin"), std::string(600 * 1024, 'z'));
  TInjectFaults faults;
  faults.CopyWrite = EIO;
  const TFileOpResult result = CopyFile(P("a.bin"), P("b.bin"));
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Error, EIO);
  EXPECT_FALSE(fs::exists(P("b.bin")));
}

TEST_F(FileOpsTest, ForceDirectoriesAndDeletePath) {
  WriteFileBytes(P("file"), "x");
  EXPECT_FALSE(ForceDirectories(P("file/sub")).Ok);
  EXPECT_FALSE(ForceDirectories(P("file")).Ok);
  EXPECT_TRUE(ForceDirectories(P("x/y/z")).Ok);
  EXPECT_TRUE(fs::is_directory(P("x/y/z")));

  EXPECT_FALSE(DeletePath(P("x")).Ok) << "folders are not deleted";
  EXPECT_TRUE(DeletePath(P("file")).Ok);
  EXPECT_FALSE(fs::exists(P("file")));
  const TFileOpResult missing = DeletePath(P("file"));
  EXPECT_EQ(missing.Error, ENOENT);
  EXPECT_NE(missing.Message.find(P("file")), std::string::npos);
}

TEST_F(FileOpsTest, FileSystemAndIdentityChecks) {
  WriteFileBytes(P("a.txt"), "a");
  WriteFileBytes(P("b.txt"), "b");
  ASSERT_EQ(link(P("a.txt").c_str(), P("hard").c_str()), 0);
  fs::create_symlink(P("a.txt"), P("soft"));

  // Same file system, whether or not the target's folders exist yet.
  EXPECT_FALSE(IsOnOtherFileSystem(P("a.txt"), P("no/such/folder/a.txt")));
  EXPECT_FALSE(IsOnOtherFileSystem(P("a.txt"), P("b.txt")));
  EXPECT_FALSE(IsOnOtherFileSystem(P("missing"), "/dev/shm/x"));

  EXPECT_TRUE(SameFile(P("a.txt"), P("hard")));
  EXPECT_TRUE(SameFile(P("a.txt"), P("a.txt")));
  EXPECT_FALSE(SameFile(P("a.txt"), P("b.txt")));
  EXPECT_FALSE(SameFile(P("a.txt"), P("soft"))) << "links are not followed";
  EXPECT_FALSE(SameFile(P("a.txt"), P("missing")));
}

TEST_F(FileOpsTest, FileAndFolderTestsFollowLinks) {
  WriteFileBytes(P("a.txt"), "a");
  fs::create_directory(P("sub"));
  fs::create_symlink(P("a.txt"), P("to-file"));
  fs::create_symlink(P("sub"), P("to-folder"));
  fs::create_symlink(P("missing"), P("dangling"));
  const struct {
    const char* name;
    bool file, folder;
  } cases[] = {{"a.txt", true, false},     {"sub", false, true},       {"to-file", true, false},
               {"to-folder", false, true}, {"dangling", false, false}, {"missing", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsRegularFile(P(c.name)), c.file) << c.name;
    EXPECT_EQ(IsDirectory(P(c.name)), c.folder) << c.name;
    EXPECT_EQ(IsFileOrPipe(P(c.name)), c.file) << c.name;
  }
  ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
  EXPECT_TRUE(IsFileOrPipe(P("fifo")));
  EXPECT_TRUE(IsFileOrPipe("/dev/null"));
}

// What is no regular file is refused at once: a FIFO without a writer never holds the caller.
TEST_F(FileOpsTest, OpenRegularFileNeverWaits) {
  WriteFileBytes(P("a.txt"), "a");
  fs::create_directory(P("sub"));
  fs::create_symlink(P("a.txt"), P("to-file"));
  ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
  fs::create_symlink(P("fifo"), P("to-fifo"));
  const struct {
    const char* name;
    bool followLinks;
    int error;
  } cases[] = {{"a.txt", false, 0},    {"to-file", true, 0},      {"to-file", false, ELOOP},
               {"sub", true, EISDIR},  {"missing", true, ENOENT}, {"fifo", true, TReadFile::kNotRegular},
               {"to-fifo", true, TReadFile::kNotRegular}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto error = std::make_shared<int>(-2);
    ASSERT_TRUE(test::ReturnsWithin([path = P(c.name), follow = c.followLinks, error] {
      const TReadFile file = OpenRegularFile(path, follow);
      *error = file ? 0 : file.Error;
    })) << "the open waits";
    EXPECT_EQ(*error, c.error);
  }
  EXPECT_EQ(OpenRegularFile(P("fifo")).Why(), "not a regular file");
  EXPECT_EQ(OpenRegularFile(P("a.txt")).Stat.st_size, 1);
}

}  // namespace
}  // namespace qorv
