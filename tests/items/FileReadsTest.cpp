/*
 * Checks the file readers against real files in temporary folders: a byte range, a single line by
 * index from zero, and a JSON object. The two text readers answer an empty string when they can't
 * deliver, while the JSON loader throws. Beyond results, the tests bound cost: calls that might
 * block run under a time limit, and the process's own read counter shows how much of a huge file
 * was touched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "items/FileReads.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadFileBytes;
using test::WriteFileBytes;
using Names = std::vector<std::string>;

// A range is delivered whole or not at all: start 7 with count 4 needs bytes 7 to 10, but the file
// ends at byte 9, so the result is empty and not "789". With start 1 and INT_MAX bytes, the end of
// the range doesn't fit an int.
TEST(FileReads, ReadFileContentNeedsAllRequestedBytes) {
  const fs::path file = NewTempDir() / "f.bin";
  WriteFileBytes(file, "0123456789");
  struct Case {
    int start, count;
    const char* expected;
  } cases[] = {
      {0, 4, "0123"}, {6, 4, "6789"}, {0, 10, "0123456789"}, {7, 4, ""},  {10, 1, ""},
      {100, 1, ""},   {0, 0, ""},     {-1, 2, ""},           {2, -1, ""}, {1, INT_MAX, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << "," << c.count);
    EXPECT_EQ(ReadFileContent(file.string(), c.start, c.count), c.expected);
  }
  EXPECT_EQ(ReadFileContent((file.parent_path() / "missing").string(), 0, 1), "");
  EXPECT_EQ(ReadFileContent(file.parent_path().string(), 0, 1), "");
}

TEST(FileReads, ReadersNeverWaitOnAFifo) {
  const fs::path fifo = NewTempDir() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The closure shares ownership of the result and copies the path, so a read still stuck when the
  // assertion leaves the test holds no dangling references.
  const auto read = std::make_shared<Names>();
  ASSERT_TRUE(test::ReturnsWithin([fifo, read] {
    *read = {ReadFileContent(fifo.string(), 0, 1), ReadFileLine(fifo.string(), 0)};
  })) << "a read waits for the FIFO's writer";
  EXPECT_EQ(*read, (Names{"", ""}));
}

// What the process has read so far through read() and its kin, in bytes.
long long BytesReadSoFar() {
  const std::string io = ReadFileBytes("/proc/self/io");
  const std::size_t at = io.find("rchar: ");
  // The label "rchar: " is 7 characters long, so the number starts there; -1 means no counter was
  // found.
  return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

// A line without end costs what a name can hold, not the file: a file of 8 GiB without line breaks.
TEST(FileReads, ReadFileLineReadsABoundedAmountOfAHugeLine) {
  const fs::path file = NewTempDir() / "huge.txt";
  std::string start = "first\nsecond\n";
  // With a limit of 5, three characters make 6 bytes; a cut at 5 splits the third, and dropping
  // its half leaves 4.
  for (std::size_t i = 0; i < kFileLineBytes; i += 2) start += "\xC3\xA9";  // splits at the odd limit
  WriteFileBytes(file, start);
  std::error_code ec;
  // The cast comes before the shift because 8 << 30 overflows a 32-bit int.
  fs::resize_file(file, std::uintmax_t{8} << 30, ec);  // zeros, and no line break
  if (ec) GTEST_SKIP() << "this file system takes no sparse file of 8 GiB: " << ec.message();
  if (BytesReadSoFar() < 0) GTEST_SKIP() << "/proc/self/io shows no read count";

  struct TCase {
    int Index;
    std::size_t Size;
  };
  // Line 2 is cut at the limit, less the half character; line 3 lies beyond what is read.
  const TCase cases[] = {{1, 6}, {2, kFileLineBytes - 1}, {3, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Index);
    const auto line = std::make_shared<std::string>();
    const long long before = BytesReadSoFar();
    ASSERT_TRUE(test::ReturnsWithin([file, line, index = c.Index] { *line = ReadFileLine(file.string(), index); }));
    const long long read = BytesReadSoFar() - before;
    EXPECT_EQ(line->size(), c.Size);
    EXPECT_LE(read, static_cast<long long>((c.Index + 2) * kFileLineBytes)) << "read more than the lines asked for";
  }
}

TEST(FileReads, ReadFileLineStripsBomAndCarriageReturns) {
  const fs::path dir = NewTempDir();
  const fs::path file = dir / "lines.txt";
  WriteFileBytes(file, "\xEF\xBB\xBF" "first\r\nsecond\n\n\xEF\xBB\xBF" "fourth\r\nlast\r");
  const char* expected[] = {"first", "second", "", "\xEF\xBB\xBF" "fourth", "last", ""};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadFileLine(file.string(), i), expected[i]) << i;
  EXPECT_EQ(ReadFileLine(file.string(), -1), "");
  EXPECT_EQ(ReadFileLine((dir / "missing").string(), 0), "");

  // Lines that cross the reader's chunks of 64 KiB: line 21 runs from byte 63021 to 66021.
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::string(3000, static_cast<char>('a' + i % 26)) + (i == 21 ? "\r\n" : "\n");
  WriteFileBytes(file, text + "c");
  EXPECT_EQ(ReadFileLine(file.string(), 21), std::string(3000, 'v'));
  EXPECT_EQ(ReadFileLine(file.string(), 22), std::string(3000, 'w'));
  EXPECT_EQ(ReadFileLine(file.string(), 30), "c");
}

TEST(FileReads, LoadJSONFileWantsAnObject) {
  const fs::path dir = NewTempDir();
  WriteFileBytes(dir / "ok.json", R"({"b":1,"a":2})");
  // The keys come back as b, then a, so loading keeps the file's order.
  EXPECT_EQ(LoadJSONFile((dir / "ok.json").string()).dump(), R"({"b":1,"a":2})");
  WriteFileBytes(dir / "array.json", "[1]");
  WriteFileBytes(dir / "bad.json", "{");
  for (const char* name : {"array.json", "bad.json", "missing.json"}) {
    EXPECT_THROW(LoadJSONFile((dir / name).string()), Exception) << name;
  }
}

}  // namespace
}  // namespace qorv
