/*
 * Checks UTF-8 handling that counts in code points where std::string counts in bytes. Offsets and
 * indexes start at 0, while copying, deleting and inserting use positions that start at 1.
 * Malformed bytes are carried through unchanged, and case mapping replaces one code point by one,
 * so character positions still hold afterwards.
 */
#include <gtest/gtest.h>

#include "base/Utf8.h"

namespace qorv {
namespace {

TEST(Utf8, LengthAndOffsetsCountCodePoints) {
  const std::string s = "a\xC3\xA9z\xE2\x82\xAC";  // a é z €
  EXPECT_EQ(Utf8Length(s), 4u);
  // Two code points, a and é, take 1 + 2 bytes, so the next one starts at byte 3. An index past
  // the end gives the size of the text.
  EXPECT_EQ(Utf8ByteOffset(s, 2), 3u);
  EXPECT_EQ(Utf8ByteOffset(s, 9), s.size());
  EXPECT_EQ(Utf8CodePointIndex(s, 2), 1u);  // inside é
  EXPECT_EQ(Utf8CodePointIndex(s, 4), 3u);
}

TEST(Utf8, InvalidBytesCountAsOneAndSurvive) {
  // 0xFF cannot occur in UTF-8, and 0xC3 needs a continuation byte that z is not. Each counts as
  // one character, giving four.
  const std::string s = "a\xFF\xC3z";
  EXPECT_FALSE(Utf8IsValid(s));
  EXPECT_EQ(Utf8Length(s), 4u);
  EXPECT_EQ(Utf8Upper(s), "A\xFF\xC3Z");
  EXPECT_EQ(Utf8Copy(s, 2, 2), "\xFF\xC3");
}

TEST(Utf8, PascalStyleEditingClamps) {
  // A copy clips its range to the text: start 0 with count 2 covers positions 0 and 1, so just é
  // is copied. A delete with a start below 1 removes nothing instead.
  struct Case {
    long long start, count;
    const char* copy;
    const char* del;
  } cases[] = {
      {1, 2, "\xC3\xA9l", "an"},   {3, 10, "an", "\xC3\xA9l"}, {0, 2, "\xC3\xA9", "\xC3\xA9lan"},
      {5, 1, "", "\xC3\xA9lan"},   {2, 0, "", "\xC3\xA9lan"},  {-3, 9, "\xC3\xA9lan", "\xC3\xA9lan"},
  };
  const std::string s = "\xC3\xA9lan";  // élan
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
    EXPECT_EQ(Utf8Copy(s, c.start, c.count), c.copy);
    EXPECT_EQ(Utf8Delete(s, c.start, c.count), c.del);
  }
  EXPECT_EQ(Utf8Insert(s, "X", 2), "\xC3\xA9Xlan");
  EXPECT_EQ(Utf8Insert(s, "X", 99), "\xC3\xA9lanX");
  EXPECT_EQ(Utf8Insert(s, "X", 0), "X\xC3\xA9lan");
}

TEST(Utf8, SimpleCaseMappingKeepsLength) {
  EXPECT_EQ(Utf8Upper("\xC3\xA9lan"), "\xC3\x89LAN");
  EXPECT_EQ(Utf8Lower("\xD0\x81"), "\xD1\x91");        // Ё -> ё
  EXPECT_EQ(Utf8Lower("/Fotos/\xC3\x89T\xC3\xA9/IMG.JPG"), "/fotos/\xC3\xA9t\xC3\xA9/img.jpg");
  EXPECT_EQ(Utf8Lower("ABC"), "abc");
  EXPECT_EQ(Utf8Length(Utf8Upper("stra\xC3\x9F" "e")), 6u);  // ß never grows into SS
  EXPECT_EQ(AsciiLower("\xC3\x89" "Ab"), "\xC3\x89" "ab");
  EXPECT_TRUE(SameTextAscii("ReName", "rename"));
  EXPECT_FALSE(SameTextAscii("\xC3\x89", "\xC3\xA9"));
}

// Equal lower-case forms, whichever way each text takes to them (ASCII or the Unicode tables), hash alike.
TEST(Utf8, LowerHashFollowsLowerCaseEquality) {
  // Equal texts may differ in byte length: the Kelvin sign takes three bytes and k takes one.
  // Comparing sizes first would wrongly reject that pair.
  const struct {
    std::string_view A, B;
    bool Same;
  } cases[] = {
      {"IMG_1", "img_1", true},
      {"/Fotos/\xC3\x89T\xC3\xA9", "/fotos/\xC3\xA9t\xC3\xA9", true},
      {"\xE2\x84\xAA" "elvin", "kelvin", true},  // the Kelvin sign lowers to an ASCII k
      {"stra\xC3\x9F" "e", "STRASSE", false},
      {"a", "b", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + std::string(c.B));
    EXPECT_EQ(Utf8SameLower(c.A, c.B), c.Same);
    EXPECT_EQ(Utf8SameLower(c.A, c.B), Utf8Lower(c.A) == Utf8Lower(c.B));
    // Only this direction is required: texts that are the same must hash alike, or a hash lookup
    // would miss them, while different texts may collide.
    if (c.Same) EXPECT_EQ(Utf8LowerHash(c.A), Utf8LowerHash(c.B));
  }
  EXPECT_NE(Utf8LowerHash("a"), Utf8LowerHash("b"));
}

}  // namespace
}  // namespace qorv
