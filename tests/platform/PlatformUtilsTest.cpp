/*
 * Tests the platform helpers for file times and path facts against real files in temporary
 * folders. Date values are converted to Unix times and back, written with SetFileTimes and read
 * again with stat or ReadPathInfo. ReadPathInfo then serves as the reference for the two bulk
 * readers, which must give the same answers in the order of the paths. Fault injection covers the
 * failure that a real folder would not produce by itself.
 */
#include "platform/PlatformUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "platform/FileOps.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using platform::testing::TInjectFaults;

// A function that returns a value cannot use ASSERT, so a failed call is recorded and the zeroed
// structure is returned.
struct stat Stat(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st;
}

// Tests run with TZ = CET-1CEST,M3.5.0,M10.5.0/3.
TEST(PlatformUtilsTest, DateTimeToFileTimeUsesTheOffsetOfThatDate) {
  struct Case {
    TDateTime value;
    bool isLocal;
    time_t sec;
    long nsec;
  };
  // Noon on 1 July local time is 10:00 UTC, 7200 seconds before the same value taken as UTC. In
  // the last row -1.25 means day -1 plus a quarter of a day, not minus 1.25 days: the fraction of
  // a negative value still counts forward, giving 06:00 on 1899-12-29.
  const Case cases[] = {
      {EncodeDateTime(2024, 7, 1, 12, 0, 0, 0), true, 1719828000, 0},   // summer: UTC+2
      {EncodeDateTime(2024, 1, 15, 12, 0, 0, 0), true, 1705316400, 0},  // winter: UTC+1
      {EncodeDateTime(2024, 7, 1, 12, 0, 0, 0), false, 1719835200, 0},  // taken as UTC
      {EncodeDateTime(2024, 7, 1, 12, 0, 0, 123), true, 1719828000, 123000000},
      {EncodeDateTime(1970, 1, 1, 0, 59, 59, 0), true, -1, 0},                // mktime's error value, yet valid
      {EncodeDateTime(1969, 12, 31, 23, 59, 59, 500), false, -1, 500000000},  // before 1970: nsec stays >= 0
      {0.0, false, -2209161600, 0},                                           // 1899-12-30
      {-1.25, false, -2209226400, 0},                                         // 1899-12-29 06:00
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "value " << c.value << " local " << c.isLocal);
    const timespec ts = TPlatformUtils::DateTimeToFileTime(c.value, c.isLocal);
    EXPECT_EQ(ts.tv_sec, c.sec);
    EXPECT_EQ(ts.tv_nsec, c.nsec);
    // The way back must give the same value, so the rules for offsets and negative values have to
    // match in both directions.
    EXPECT_DOUBLE_EQ(TPlatformUtils::FileTimeToDateTime(ts, c.isLocal), c.value);
  }
  // NaN and dates past the supported range must raise an error, since converting them to an
  // integer time would have no defined or useful result.
  EXPECT_THROW(TPlatformUtils::DateTimeToFileTime(std::numeric_limits<double>::quiet_NaN(), true), EConvertError);
  EXPECT_THROW(TPlatformUtils::DateTimeToFileTime(3e6, false), EConvertError);  // past 9999-12-31
}

TEST(PlatformUtilsTest, SetFileTimesWritesAccessedAndModifiedOfFilesAndFolders) {
  const fs::path dir = test::NewTempDir("times");
  const fs::path file = dir / "a.txt";
  test::WriteFileBytes(file, "x");
  const TDateTime summer = EncodeDateTime(2024, 7, 1, 12, 0, 0, 0);
  const TDateTime winter = EncodeDateTime(2023, 12, 24, 18, 30, 15, 250);

  // After the path come the created, accessed and modified times. The year 2000 given as created
  // does not show up later: ReadPathInfo still reports a creation time after 2020.
  TPlatformUtils::SetFileTimes(file.string(), EncodeDateTime(2000, 1, 1, 0, 0, 0, 0), winter, summer);
  struct stat st = Stat(file);
  // Summer noon is at UTC+2 and the winter time at UTC+1, so one call stores two different
  // offsets. The 250 milliseconds must arrive as 250000000 nanoseconds.
  EXPECT_EQ(st.st_mtim.tv_sec, 1719828000);
  EXPECT_EQ(st.st_atim.tv_sec, 1703439015);
  EXPECT_EQ(st.st_atim.tv_nsec, 250000000);

  // An absent value stays as it was.
  TPlatformUtils::SetFileTimes(file.string(), std::nullopt, std::nullopt, winter);
  st = Stat(file);
  EXPECT_EQ(st.st_mtim.tv_sec, 1703439015);
  EXPECT_EQ(st.st_atim.tv_sec, 1703439015);

  TPlatformUtils::SetFileTimes(dir.string(), std::nullopt, summer, summer);
  EXPECT_EQ(Stat(dir).st_mtim.tv_sec, 1719828000);

  const std::optional<TPathInfo> info = TPlatformUtils::ReadPathInfo(file.string());
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->IsFolder);
  EXPECT_EQ(info->Size, 1u);
  EXPECT_DOUBLE_EQ(info->Modified, winter);
  EXPECT_DOUBLE_EQ(info->Accessed, winter);
  EXPECT_GT(info->Created, EncodeDate(2020, 1, 1)) << "the creation time (or, without one, the modified time)";
  // Accessed and modified were equal until now; different values show that the two are not swapped
  // on reading.
  TPlatformUtils::SetFileTimes(file.string(), std::nullopt, summer, winter);
  const std::optional<TPathInfo> apart = TPlatformUtils::ReadPathInfo(file.string());
  ASSERT_TRUE(apart);
  EXPECT_DOUBLE_EQ(apart->Accessed, summer);
  EXPECT_DOUBLE_EQ(apart->Modified, winter);
  EXPECT_GT(apart->Created, EncodeDate(2020, 1, 1));
  const std::optional<TPathInfo> folder = TPlatformUtils::ReadPathInfo(dir.string());
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->IsFolder);
  // A folder reports size 0, not the size that stat gives for the directory itself.
  EXPECT_EQ(folder->Size, 0u);
  EXPECT_DOUBLE_EQ(folder->Modified, summer);
  EXPECT_FALSE(TPlatformUtils::ReadPathInfo((dir / "missing").string()));
}

// Paths asked about together are answered as ReadPathInfo answers each, whatever the order of their folders, for
// folders that cannot be opened, links and paths without a folder to keep, also when shared out to threads (the
// second round); in the order of the paths. Only paths whose times nothing else changes meanwhile.
TEST(PlatformUtilsTest, ReadPathInfosAnswersAsReadPathInfo) {
  const fs::path dir = test::NewTempDir("reader");
  test::WriteFileBytes(dir / "a" / "one.txt", "1");
  test::WriteFileBytes(dir / "a" / "two.txt", "22");
  test::WriteFileBytes(dir / "b" / "three.txt", "333");
  fs::create_symlink(dir / "a", dir / "link");
  fs::create_symlink(dir / "none", dir / "a" / "dangling");
  // Two absent answers count as equal. The times are compared exactly, without a tolerance,
  // because both readers should reach the same double from the same file time.
  const auto same = [](const std::optional<TPathInfo>& a, const std::optional<TPathInfo>& b) {
    if (!a || !b) return !a && !b;
    return a->IsFolder == b->IsFolder && a->Size == b->Size && a->Created == b->Created &&
           a->Modified == b->Modified && a->Accessed == b->Accessed && a->Device == b->Device &&
           a->Inode == b->Inode && a->ModifiedNs == b->ModifiedNs;
  };
  // Folders alternate, and one path appears twice, so grouping by folder must not lose the order
  // or drop a repeat. The list also has a path below a regular file, one below a missing folder,
  // one through a linked folder, one with a trailing slash and a bare name without a folder.
  const std::vector<std::string> some = {
      (dir / "a" / "one.txt").string(),     (dir / "a" / "two.txt").string(),  (dir / "b" / "three.txt").string(),
      (dir / "a" / "missing").string(),     (dir / "a" / "dangling").string(), (dir / "link" / "two.txt").string(),
      (dir / "a").string(),                 (dir / "b" / "three.txt" / "x").string(),
      (dir / "none" / "x").string(),        (dir / "a" / "one.txt").string(),  (dir / "a").string() + "/",
      "/",                                  dir.string(),                      "x",
      (dir / "link").string()};
  // The identity is that of the path itself, as the file operations see it: a link's own, not its target's.
  for (const std::string& path : some) {
    const std::optional<TPathInfo> info = TPlatformUtils::ReadPathInfo(path);
    if (!info) continue;
    const std::optional<TFileIdentity> identity = IdentityAt(path);
    ASSERT_TRUE(identity) << path;
    EXPECT_EQ(info->Device, identity->Device) << path;
    EXPECT_EQ(info->Inode, identity->Inode) << path;
    EXPECT_EQ(info->ModifiedNs, identity->Modified) << path;
  }
  for (const std::size_t rounds : {std::size_t{1}, std::size_t{1000}}) {
    std::vector<std::string> paths;
    // The list has 15 paths, so the second round asks for 15000 at once.
    for (std::size_t i = 0; i < rounds; ++i) paths.insert(paths.end(), some.begin(), some.end());
    const std::vector<std::optional<TPathInfo>> infos = ReadPathInfos(paths);
    ASSERT_EQ(infos.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
      ASSERT_TRUE(same(infos[i], TPlatformUtils::ReadPathInfo(paths[i]))) << i << " " << paths[i];
  }
  EXPECT_TRUE(ReadPathInfos({}).empty());
}

// Paths that arrive one by one are sent off a whole block at a time, the rest once the last has come; their facts
// come in the paths' order. Three blocks and a bit, of a file, a folder and a missing path in turn.
TEST(PlatformUtilsTest, PathInfoBlocksReadArrivingPathsInOrder) {
  const fs::path dir = test::NewTempDir("blocks");
  test::WriteFileBytes(dir / "file", "abc");
  const std::string kinds[] = {(dir / "file").string(), dir.string(), (dir / "missing").string()};
  // The five extra paths do not fill a block, which makes the last, partial one part of the test.
  constexpr std::size_t kBlock = TPathInfoBlocks::kBlock, kCount = 3 * kBlock + 5;
  std::vector<std::string> paths;
  // Room for all paths is reserved first so that push_back does not reallocate: blocks refers to
  // this vector, and strings of a block already sent off must not move while they are being read.
  paths.reserve(kCount);
  TPathInfoBlocks blocks(paths, kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    paths.push_back(kinds[i % 3]);
    blocks.Arrived();
  }
  // The five paths after the third block have not been sent off yet, so Wait covers just the full
  // blocks.
  EXPECT_EQ(blocks.Wait().size(), 3 * kBlock);
  // Passing true says that no more paths will come, which sends off the remaining five. It also
  // shows that blocks can go on after a Wait.
  blocks.Arrived(true);
  const std::span<std::optional<TPathInfo>> infos = blocks.Wait();
  ASSERT_EQ(infos.size(), kCount);
  const auto file = TPlatformUtils::ReadPathInfo(kinds[0]), folder = TPlatformUtils::ReadPathInfo(kinds[1]);
  ASSERT_TRUE(file && folder);
  for (std::size_t i = 0; i < kCount; ++i) {
    const std::optional<TPathInfo>& info = infos[i];
    // The kinds repeat in threes, so index 2, 5, 8 and so on is the missing path. An answer that
    // slipped by one place would show up at once.
    if (i % 3 == 2) {
      ASSERT_FALSE(info) << i;
      continue;
    }
    const TPathInfo& expected = i % 3 == 0 ? *file : *folder;
    ASSERT_TRUE(info) << i;
    ASSERT_EQ(info->IsFile, expected.IsFile) << i;
    ASSERT_EQ(info->Inode, expected.Inode) << i;
    ASSERT_EQ(info->Size, expected.Size) << i;
  }

  std::vector<std::string> none;
  TPathInfoBlocks empty(none, 0);
  // With no paths at all, the final call must still let Wait return, with an empty result.
  empty.Arrived(true);
  EXPECT_TRUE(empty.Wait().empty());
}

TEST(PlatformUtilsTest, SetFileTimesFailureRaisesCouldNotChangeTimestamp) {
  const fs::path dir = test::NewTempDir("times");
  const TDateTime when = EncodeDateTime(2024, 7, 1, 12, 0, 0, 0);
  // The same message is expected for different causes, so callers see one text whether the path,
  // the value or the system call was at fault.
  auto expectFailure = [&](const fs::path& path, TDateTime value) {
    try {
      TPlatformUtils::SetFileTimes(path.string(), std::nullopt, value, value);
      ADD_FAILURE() << "no exception for " << path;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Could not change timestamp");
    }
  };
  expectFailure(dir / "missing", when);
  // The folder exists here; it is the value that cannot be converted, and that error too must come
  // out with the timestamp message.
  expectFailure(dir, std::numeric_limits<double>::quiet_NaN());
  // Declared only now so that the two cases above fail for their own reasons. The injected EPERM
  // makes the time change fail on a folder that the test itself owns.
  TInjectFaults faults;
  faults.Utimens = EPERM;
  expectFailure(dir, when);
  // The failed call must not have changed the folder's modified time.
  EXPECT_NE(Stat(dir).st_mtim.tv_sec, 1719828000);
}

TEST(PlatformUtilsTest, TickCountAndExcludedPaths) {
  const std::uint64_t first = TPlatformUtils::GetTickCount64();
  // Less or equal, because two calls in quick succession may fall on the same tick.
  EXPECT_LE(first, TPlatformUtils::GetTickCount64());
  // The root, /proc and even an empty path are all reported as not excluded.
  EXPECT_FALSE(TPlatformUtils::IsExcludedPath("/"));
  EXPECT_FALSE(TPlatformUtils::IsExcludedPath("/proc"));
  EXPECT_FALSE(TPlatformUtils::IsExcludedPath(""));
}

}  // namespace
}  // namespace qorv
