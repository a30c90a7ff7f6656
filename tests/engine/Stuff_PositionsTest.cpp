/*
 * Checks how a position given as a number, a text or a pattern becomes a character position
 * counted from 1, with 0 for not found. Table rows call the three search functions through one
 * pointer type, and a last test goes through GetPosition, which evaluates tags and chooses the
 * direction. Depending on a flag, the result is either a position or the number of characters
 * between Start and the match.
 */
#include <gtest/gtest.h>

#include <climits>

#include <memory>

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "engine/BatchRunContext.h"
#include "engine/Stuff_Positions.h"
#include "engine/TagParser.h"

namespace qorv {
namespace {

using TPositionFn = int (*)(std::string_view, std::string_view, int, bool);

// One call and its result. With afterMatch false, expected is the position just past the match, or
// the match's first character when searching from the end. With afterMatch true, it is the count
// of characters between start and the match, or the given number itself.
struct TCase {
  const char* name;
  TPositionFn fn;
  const char* text;
  const char* posText;
  int start;
  bool afterMatch;
  int expected;
};

void RunCases(const std::vector<TCase>& cases) {
  for (const auto& c : cases) {
    // Puts the whole call into a failure message; otherwise each failing row would point at the
    // same line.
    SCOPED_TRACE(testing::Message() << c.name << "(" << c.text << ", " << c.posText << ", " << c.start << ", "
                                    << c.afterMatch << ")");
    EXPECT_EQ(c.fn(c.text, c.posText, c.start, c.afterMatch), c.expected);
  }
}

constexpr TPositionFn kStart = GetPositionFromStart;
constexpr TPositionFn kEnd = GetPositionFromEnd;
constexpr TPositionFn kRegex = GetPositionByRegex;

TEST(Stuff_Positions, AsciiCases) {
  // Traced for "abcdcd" with "cd" from 4: the match begins at 5 and covers 5 and 6, so the result
  // is 7, or 5 - 4 = 1 with afterMatch. From the end, "cd" in "abcdef" covers 3 and 4, so Start 6
  // gives 3, or 6 - 4 = 2. The number 3 from Start 2 gives 2 + 3 - 1 = 4, and 2 from the end at 6
  // gives 6 - 2 + 1 = 5.
  RunCases({
      {"start", kStart, "abcdef", "3", 1, false, 3},
      {"start", kStart, "abcdef", "3", 2, false, 4},
      {"start", kStart, "abcdef", "3", 1, true, 3},
      {"start", kStart, "abcdef", "3", 2, true, 3},
      {"start", kStart, "abcdef", "3", -5, false, 3},  // below 1 counts as 1
      {"start", kStart, "abcdef", "CD", 1, false, 5},
      {"start", kStart, "abcdef", "CD", 1, true, 2},
      {"start", kStart, "abcdcd", "cd", 4, false, 7},  // at or after Start
      {"start", kStart, "abcdcd", "cd", 4, true, 1},
      {"start", kStart, "ab3c", "'3'", 1, false, 4},   // quoted digits are a text
      {"start", kStart, "ab3c", "\"3\"", 1, false, 4},
      {"start", kStart, "abcdef", "x", 1, false, 0},
      {"start", kStart, "abcdef", "x", 1, true, 0},
      {"start", kStart, "abcdef", "ab", 2, false, 0},
      {"start", kStart, "abcdef", "a", 99, false, 0},
      {"start", kStart, "abcdef", "\"\"", 1, false, 0},
      {"start", kStart, "abcdef", "", 1, false, 0},
      {"end", kEnd, "abcdef", "2", 6, false, 5},
      {"end", kEnd, "abcdef", "2", 6, true, 2},
      {"end", kEnd, "abcdef", "cd", 6, false, 3},
      {"end", kEnd, "abcdef", "cd", 6, true, 2},
      {"end", kEnd, "abcdef", "CD", 6, false, 0},  // letter case counts from the end
      {"end", kEnd, "abcdef", "cd", 3, false, 0},  // must end at or before Start
      {"end", kEnd, "abcdef", "cd", 4, false, 3},
      {"end", kEnd, "cdcdef", "cd", 6, false, 3},  // the last occurrence
      {"end", kEnd, "abcdef", "'cd'", 99, false, 3},
      {"end", kEnd, "abcdef", "x", 6, false, 0},
      {"end", kEnd, "abcdef", "x", 6, true, 0},
      {"end", kEnd, "abcdef", "a", 0, false, 0},
      {"regex", kRegex, "abc123", "\\d+", 1, false, 7},
      {"regex", kRegex, "abc123", "\\d+", 1, true, 3},
      {"regex", kRegex, "abc123", "\\d+", 3, false, 5},  // counted within the searched part
      {"regex", kRegex, "abc123", "\\d+", 3, true, 1},
      {"regex", kRegex, "abc123", "'B'", 1, false, 3},   // case-insensitive, quotes removed
      {"regex", kRegex, "abc123", "^c", 3, false, 2},    // the part starts at Start
      {"regex", kRegex, "abc123", "4", 2, false, 5},     // digits are a number
      {"regex", kRegex, "abc123", "x", 1, false, 0},
      {"regex", kRegex, "abc123", "x", 1, true, 0},
      {"regex", kRegex, "abc123", "''", 1, false, 0},
  });
}

TEST(Stuff_Positions, AccentedLettersCountAsOneCharacter) {
  // "àbçdéf" and "ÀBÇDÉF": six characters, eleven bytes.
  const char* lower = "\xC3\xA0" "b\xC3\xA7" "d\xC3\xA9" "f";
  // The literals are split because a hex escape swallows every hex digit after it: unsplit, the B,
  // D and F here would become part of the byte before them.
  const char* upper = "\xC3\x80" "B\xC3\x87" "D\xC3\x89" "F";
  // Results count characters, not bytes: "çd" covers characters 3 and 4, so the position past it
  // is 5. In the last two rows the byte 82 also occurs inside "€", where a plain byte search would
  // stop; only the stray one may match, as character 3 in the first text and character 1 in the
  // second.
  RunCases({
      {"start", kStart, lower, "3", 2, false, 4},
      {"start", kStart, lower, "\xC3\x87" "D", 1, false, 5},  // case ignored beyond ASCII
      {"start", kStart, upper, "\xC3\xA7" "d", 1, true, 2},
      {"start", kStart, lower, "\xC3\xA9", 5, false, 6},
      {"end", kEnd, lower, "2", 6, false, 5},
      {"end", kEnd, lower, "\xC3\xA7" "d", 6, false, 3},
      {"end", kEnd, lower, "\xC3\xA7" "d", 6, true, 2},
      {"end", kEnd, lower, "\xC3\x87" "D", 6, false, 0},
      {"end", kEnd, lower, "\xC3\xA7" "d", 3, false, 0},
      {"regex", kRegex, "\xC3\xA9\xC3\xA8\xC3\xA0" "123", "\\d+", 1, false, 7},
      {"regex", kRegex, "\xC3\xA9\xC3\xA8\xC3\xA0" "123", "\\d+", 2, true, 2},
      {"regex", kRegex, lower, "\xC3\x87.", 1, false, 5},
      // A stray continuation byte is a character of its own, never the middle of "€".
      {"start", kStart, "\xE2\x82\xAC" "x\x82", "\x82", 1, false, 4},
      {"end", kEnd, "\x82\xE2\x82\xAC", "\x82", 2, false, 1},
  });
}

// The number read is capped at INT_MAX, and the sum with Start is capped again. 2147483647 from
// Start 2 would be INT_MAX + 1 and stays at INT_MAX. From the end, results may be negative and a
// Start below 1 is used as it is: -5 - INT_MAX + 1 lies below the int range and becomes INT_MIN.
TEST(Stuff_Positions, HugeNumbersSaturate) {
  RunCases({
      {"start", kStart, "abc", "99999999999999999999", 1, true, INT_MAX},
      {"start", kStart, "abc", "99999999999999999999", 5, false, INT_MAX},
      {"start", kStart, "abc", "2147483647", 2, false, INT_MAX},
      {"end", kEnd, "abc", "99999999999999999999", 1, true, INT_MAX},
      {"end", kEnd, "abc", "99999999999999999999", 3, false, 3 - INT_MAX + 1},
      {"end", kEnd, "abc", "2147483647", -5, false, INT_MIN},
      {"regex", kRegex, "abc", "99999999999999999999", 3, false, INT_MAX},
  });
}

TEST(Stuff_Positions, BadPatternRaisesRegexError) {
  // A malformed pattern raises an error instead of giving 0, so 0 still means that nothing was
  // found.
  EXPECT_THROW(GetPositionByRegex("abc", "(a", 1, false), ERegexError);
}

// The methods' entry: tag texts are evaluated and searched as text, and FromEnd turns Start around.
TEST(Stuff_Positions, GetPositionEvaluatesTagsAndCountsFromTheEnd) {
  TRenInfo item("/p/x.txt", true);
  auto meta = std::make_unique<TMetaData>();
  // The value is a digit on purpose, to tell a tag's result from a typed number.
  meta->AddValue("zzdigits", "3");
  item.SetMetaData(std::move(meta));
  item.SetErrorCode(kStatusOK);
  TBatchRunContext context;
  // The parser is a reference into the context, which must therefore outlive it.
  TTagParser& parser = context.TagParser();
  const std::string tag = parser.PrepareTags("<zzdigits>");
  // The three flags are filled by position. A typed 3 in "ab3def" is the number 3, but the tag's
  // "3" is searched for, found at 3, and gives 4. With fromEnd, Start 1 means the last character:
  // for "abcdef" it becomes 6, and the number 2 gives 5. The pattern row finds the first "b" of
  // "abcabc" at 2 and gives 3, where a search from the end would have met the second one.
  struct Case {
    const char* text;
    std::string posText;
    int start;
    bool afterMatch, fromEnd, isRegex;
    int expected;
  } cases[] = {
      {"ab3def", "3", 1, false, false, false, 3},    // digits are a number
      {"ab3def", tag, 1, false, false, false, 4},    // a tag giving digits is searched as text
      {"ab'3'd", "'3'", 1, false, false, false, 6},  // single quotes stay part of the text
      {"ab3def", "\"3\"", 1, false, false, false, 4},  // double quotes are removed either way
      {"abcdef", "2", 1, false, true, false, 5},     // second character from the end
      {"abcdef", "cd", 1, false, true, false, 3},
      {"abcdef", "2", 3, true, true, false, 2},
      {"\xC3\xA9t\xC3\xA9", "t", 1, false, false, true, 3},
      {"abcabc", "b", 1, false, true, true, 3},      // a pattern ignores FromEnd
      {"abc", "", 1, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.posText);
    // The row supplies the searched text; the item is there to give the tag its value, and its own
    // name plays no part in the expected results.
    EXPECT_EQ(GetPosition(parser, c.text, c.posText, 0, c.start, item, c.afterMatch, c.fromEnd, c.isRegex), c.expected);
  }
}

}  // namespace
}  // namespace qorv
