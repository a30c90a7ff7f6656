/*
 * Tests the helpers that read text from a metadata stream and return it as UTF-8. They take byte
 * counts straight from file data, so counts that are negative or too large are cut rather than
 * raised, and malformed characters become replacements. Each call moves the stream past what it
 * consumed, which lets calls follow one another.
 */
#include "metadata/MetaStreamUtils.h"

#include <gtest/gtest.h>

namespace qorv {
namespace {

// Takes a view so that callers can give an explicit length; a plain literal would end at its first
// NUL byte.
TMetaStream Bytes(std::string_view bytes) { return TMetaStream::FromBytes(std::string(bytes)); }

TEST(MetaStreamUtils, Utf16Reads) {
  auto be = Bytes(std::string_view("\0A\0B", 4));
  // The count is in bytes, not characters: four bytes make two letters.
  EXPECT_EQ(ReadUTF16BEString(be, 4), "AB");
  auto marked = Bytes(std::string_view("\xFF\xFE\x41\x00", 4));
  EXPECT_EQ(ReadUTF16BOMString(marked, 4), "A");
  auto bigMarked = Bytes(std::string_view("\xFE\xFF\0A", 4));
  EXPECT_EQ(ReadUTF16BOMString(bigMarked, 4), "A");
  auto unmarked = Bytes(std::string_view("A\0B\0C\0", 6));
  // Without a byte order mark the text is taken as little-endian. The count covers AB only, so C
  // stays unread.
  EXPECT_EQ(ReadUTF16BOMString(unmarked, 4), "AB");
  EXPECT_EQ(unmarked.Position(), 4);
  auto pair = Bytes(std::string_view("\x3D\xD8\x00\xDE\x41\x00", 6));  // a surrogate pair, then A
  // The units D83D and DE00 join to U+1F600, four bytes in UTF-8. The literal is split because the
  // A would otherwise be read as part of the hex escape.
  EXPECT_EQ(ReadUTF16LEString(pair, 6), "\xF0\x9F\x98\x80" "A");
  auto lone = Bytes(std::string_view("\x00\xD8\x41\x00", 4));
  // Half a pair becomes U+FFFD, and the letter after it is still read.
  EXPECT_EQ(ReadUTF16LEString(lone, 4), "\xEF\xBF\xBD" "A");
}

TEST(MetaStreamUtils, CountsPastTheEndOrNegativeNeverRaise) {
  auto s = Bytes("abc");
  s.Seek(1);
  EXPECT_EQ(ReadRawString(s, -1), "");
  EXPECT_EQ(ReadUTF16LEString(s, -2), "");
  EXPECT_EQ(ReadUTF16BEString(s, -2), "");
  EXPECT_EQ(ReadUTF16BOMString(s, -2), "");
  EXPECT_EQ(ReadAnsiString(s, -5), "");
  EXPECT_EQ(s.Position(), 1);
  EXPECT_EQ(ReadRawString(s, 100), "bc");
  EXPECT_TRUE(StreamAtEnd(s));
  EXPECT_EQ(ReadMacRomanString(s, 10), "");
}

TEST(MetaStreamUtils, ZeroTerminated) {
  auto s = Bytes(std::string_view("ab\0cd\0", 6));
  EXPECT_EQ(ReadZeroTerminatedUTF8(s), "ab");
  EXPECT_EQ(ReadZeroTerminatedUTF8(s), "cd");
  // At the end the result is empty, the same as for a string of no length, so only StreamAtEnd
  // tells the two apart.
  EXPECT_EQ(ReadZeroTerminatedUTF8(s), "");
  auto empty = Bytes(std::string_view("\0cd\0", 4));
  EXPECT_EQ(ReadZeroTerminatedUTF8(empty), "");
  EXPECT_EQ(ReadZeroTerminatedUTF8(empty), "cd");
  auto unterminated = Bytes("ab");
  EXPECT_EQ(ReadZeroTerminatedUTF8(unterminated), "ab");
  EXPECT_TRUE(StreamAtEnd(unterminated));
  auto ascii = Bytes(std::string_view("caf\xE9\0", 5));
  // This variant replaces the byte above 127 with a question mark instead of decoding it.
  EXPECT_EQ(ReadZeroTerminatedDefault(ascii), "caf?");
  // Longer than one read chunk.
  std::string longText(10000, 'x');
  auto big = Bytes(longText + std::string(1, '\0') + "y");
  EXPECT_EQ(ReadZeroTerminatedUTF8(big), longText);
  // The stream must stand just after the terminator, even if a whole chunk beyond it was fetched
  // while searching.
  EXPECT_EQ(ReadRawString(big, 1), "y");
}

TEST(MetaStreamUtils, SkipAndAtEnd) {
  auto s = Bytes("abcd");
  StreamSkip(s, 0);
  EXPECT_EQ(s.Position(), 0);
  StreamSkip(s, 3);
  StreamSkip(s, -1);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_FALSE(StreamAtEnd(s));
  StreamSkip(s, 2);
  EXPECT_TRUE(StreamAtEnd(s));
}

TEST(MetaStreamUtils, CodePages) {
  EXPECT_EQ(TCodePageConverter("cp1251").ToUtf8("\xC0"), "\xD0\x90");  // Cyrillic capital A
  EXPECT_EQ(TCodePageConverter("cp1252").ToUtf8("\x80"), "\xE2\x82\xAC");
  // An unknown page name does not raise but falls back to ISO-8859-1, where each byte is its own
  // code point: C0 becomes U+00C0.
  EXPECT_EQ(TCodePageConverter("no-such-page").ToUtf8("\xC0"), "\xC3\x80");
  EXPECT_EQ(TCodePageConverter("no-such-page").Name(), "ISO-8859-1");
  EXPECT_EQ(TCodePageConverter("macintosh").ToUtf8("\x80"), "\xC3\x84");
  EXPECT_EQ(TCodePageConverter("cp932").ToUtf8("\x82\xA0" "a"), "\xE3\x81\x82" "a");
  // A cut-off double-byte character.
  EXPECT_EQ(TCodePageConverter("cp932").ToUtf8("a\x82"), "a\xEF\xBF\xBD");
  // The test locale is C: the Western page.
  auto s = Bytes("\xE9");
  EXPECT_EQ(ReadAnsiString(s, 1), "\xC3\xA9");
}

}  // namespace
}  // namespace qorv
