/*
 * Tests the bounded byte reader that the metadata readers work on, over memory and over files.
 * Exact reads either deliver the full count or raise EReadError without moving, while
 * ReadAvailable, Seek, Skip and View cut their arguments to the range instead. Views and copies
 * share the bytes but keep positions of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "metadata/MetaStream.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// Fills a buffer so that misplaced reads show. The product alone repeats after 256 bytes; the slow
// second term breaks that. Byte 0 is 0 but byte 65536 is 5, so a block read from the wrong
// multiple of 65536 does not match.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST(MetaStream, IntegerReadsInBothByteOrders) {
  TMetaStream s = TMetaStream::FromBytes("\x01\x02\x03\x04\x05\x06\x07\x08\xFF");
  EXPECT_EQ(s.ReadU16LE(), 0x0201);
  s.Seek(0);
  EXPECT_EQ(s.ReadU16BE(), 0x0102);
  s.Seek(0);
  EXPECT_EQ(s.ReadU32LE(), 0x04030201u);
  s.Seek(0);
  EXPECT_EQ(s.ReadU32BE(), 0x01020304u);
  s.Seek(0);
  EXPECT_EQ(s.ReadU64LE(), 0x0807060504030201ull);
  s.Seek(0);
  EXPECT_EQ(s.ReadU64BE(), 0x0102030405060708ull);
  // The last byte must come back as 255: bytes are read as unsigned, not sign-extended.
  EXPECT_EQ(s.ReadU8(), 0xFF);
  EXPECT_EQ(s.BytesLeft(), 0);
}

TEST(MetaStream, ReadsPastTheEndRaiseAndKeepThePosition) {
  TMetaStream s = TMetaStream::FromBytes("abc");
  s.Seek(1);
  // Two bytes are left and four are wanted. A failed read consumes nothing, so a caller can still
  // take what remains.
  EXPECT_THROW(s.ReadU32LE(), EReadError);
  EXPECT_EQ(s.Position(), 1);
  try {
    s.ReadBytes(3);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  // A damaged length never becomes an allocation: the check comes first.
  EXPECT_THROW(s.ReadBytes(std::numeric_limits<std::size_t>::max()), EReadError);
  EXPECT_EQ(s.ReadAvailable(std::numeric_limits<std::size_t>::max()), "bc");
  EXPECT_EQ(s.ReadAvailable(5), "");
  EXPECT_THROW(s.ReadU8(), EReadError);
}

TEST(MetaStream, SeekAndSkipStayInRangeWithoutOverflow) {
  TMetaStream s = TMetaStream::FromBytes(Pattern(100));
  s.Seek(40);
  // Adding this to position 40 would overflow a signed 64-bit number, so the distance has to be
  // checked against the bytes left before it is added.
  s.Skip(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(s.Position(), 100);
  // This value has no positive counterpart, so a backward skip cannot be handled by negating it.
  s.Skip(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(s.Position(), 0);
  s.Skip(30);
  s.Skip(-10);
  EXPECT_EQ(s.Position(), 20);
  s.Skip(0);
  EXPECT_EQ(s.Position(), 20);
  s.Seek(-5);
  EXPECT_EQ(s.Position(), 0);
  s.Seek(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(s.Position(), 100);
  EXPECT_EQ(s.BytesLeft(), 0);
}

TEST(MetaStream, ViewsCannotEscapeTheirRange) {
  const std::string bytes = Pattern(64);
  TMetaStream whole = TMetaStream::FromBytes(bytes);
  TMetaStream view = whole.View(10, 20);
  EXPECT_EQ(view.Size(), 20);
  EXPECT_EQ(view.Position(), 0);
  EXPECT_EQ(view.ReadBytes(20), bytes.substr(10, 20));
  EXPECT_THROW(view.ReadU8(), EReadError);  // the parent has more, the view does not
  // Positions in a view count from its own start, so the lowest one reachable is byte 10 of the
  // parent.
  view.Seek(-100);
  EXPECT_EQ(view.ReadU8(), static_cast<unsigned char>(bytes[10]));
  view.Skip(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(view.Position(), 20);

  // Offsets and counts beyond the parent are cut to it, also for a view of a view.
  EXPECT_EQ(whole.View(60, 1000).Size(), 4);
  EXPECT_EQ(whole.View(1000, 10).Size(), 0);
  // A negative offset moves to 0 and the count stays 3; it is not shortened by the part before the
  // start.
  EXPECT_EQ(whole.View(-5, 3).ReadBytes(3), bytes.substr(0, 3));
  EXPECT_EQ(whole.View(5, std::numeric_limits<std::int64_t>::max()).Size(), 59);
  // The view holds 20 bytes, so 5 remain from offset 15. They are the parent's bytes 25 to 29,
  // because the offsets add up: 10 + 15.
  TMetaStream inner = view.View(15, 100);
  EXPECT_EQ(inner.Size(), 5);
  EXPECT_EQ(inner.ReadAvailable(100), bytes.substr(25, 5));
  EXPECT_EQ(whole.Position(), 0);  // views move on their own
}

TEST(MetaStream, FileReadsMatchTheBytesAcrossBufferBoundaries) {
  const std::string bytes = Pattern(300000);
  const auto path = test::NewTempDir() / "big.bin";
  test::WriteFileBytes(path, bytes);
  TMetaStream file = TMetaStream::OpenFile(path.string());
  ASSERT_EQ(file.Size(), 300000);

  // Chunks of many sizes, some larger than the buffer, with jumps back and forth.
  std::int64_t pos = 0;
  for (std::size_t chunk : {1u, 3u, 65535u, 2u, 70000u, 7u, 65536u, 4u}) {
    file.Seek(pos);
    ASSERT_EQ(file.ReadBytes(chunk), bytes.substr(static_cast<std::size_t>(pos), chunk)) << pos;
    // One less than the chunk, so each read begins on the last byte of the one before it and steps
    // back over data already buffered. The 65535-byte chunk starts at 2, for example, and the next
    // at 65536.
    pos += static_cast<std::int64_t>(chunk) - 1;
  }
  file.Seek(299998);
  // The casts matter: a plain char may be negative, and its sign bits would spoil the combined
  // value.
  EXPECT_EQ(file.ReadU16BE(),
            (static_cast<unsigned char>(bytes[299998]) << 8) | static_cast<unsigned char>(bytes[299999]));
  EXPECT_THROW(file.ReadU8(), EReadError);

  // The range lies across 131072, twice 65536, so the view has to join bytes from both sides of
  // that boundary.
  TMetaStream view = file.View(131070, 10);
  EXPECT_EQ(view.ReadBytes(10), bytes.substr(131070, 10));
  EXPECT_THROW(view.ReadU8(), EReadError);
  // A copy starts at the position of its source and then moves alone, so the view stays at 10.
  TMetaStream copy = view;
  copy.Seek(2);
  EXPECT_EQ(copy.ReadBytes(3), bytes.substr(131072, 3));
  EXPECT_EQ(view.Position(), 10);
}

TEST(MetaStream, OpenFileNamesTheFileThatFailed) {
  const auto dir = test::NewTempDir();
  const std::string missing = (dir / "none.jpg").string();
  try {
    TMetaStream::OpenFile(missing);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(TMetaStream::OpenFile(dir.string()), EStreamError);
  test::WriteFileBytes(dir / "empty.jpg", "");
  // An empty file opens normally; only reading from it raises.
  TMetaStream empty = TMetaStream::OpenFile((dir / "empty.jpg").string());
  EXPECT_EQ(empty.Size(), 0);
  EXPECT_THROW(empty.ReadU8(), EReadError);
}

}  // namespace
}  // namespace qorv
