/*
 * Checks number conversions in both directions, size formatting, rounding and the comparison that
 * sorts names by the numbers in them. Most tests walk a table of inputs and expected results, with
 * entries on both sides of a limit such as INT_MAX, 19 digits or 1024. The digit helpers use
 * positions that start at 1, with 0 for "none". NaturalOrder is measured against MergeSort driven
 * by NaturalCompareText, so a change in the comparison's rules must reach both ways of sorting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/MergeSort.h"
#include "base/Stuff_Numbers.h"

namespace qorv {
namespace {

// Comparisons are reduced to -1, 0 or 1 because the tests rely on the sign of a result, not on its
// size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(Stuff_Numbers, IntToRoman) {
  // Zero and negative values give an empty text, even INT_MIN, whose negation would overflow.
  // Above 3999 there is no special sign, so 4000 simply repeats the M.
  struct Case {
    int value;
    const char* text;
  } cases[] = {
      {0, ""},     {1, "I"},     {4, "IV"},  {9, "IX"},         {14, "XIV"},        {40, "XL"},  {90, "XC"},
      {400, "CD"}, {1994, "MCMXCIV"},        {3999, "MMMCMXCIX"}, {4000, "MMMM"}, {-1, ""},   {INT_MIN, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToRoman(c.value), c.text) << c.value;
}

TEST(Stuff_Numbers, IntToAlphaAndBack) {
  // The letters count from 1 to 26 with no zero digit, as spreadsheet columns do: 28 = 1*26 + 2 is
  // AB, and 702 = 26*26 + 26 is ZZ, after which a third letter starts.
  struct Case {
    int n;
    const char* text;
  } cases[] = {
      {1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntToAlpha(c.n, false), c.text) << c.n;
    EXPECT_EQ(AlphaToInt(c.text, false), c.n) << c.text;
  }
  EXPECT_EQ(IntToAlpha(28, true), "ab");
  EXPECT_EQ(IntToAlpha(0, false), "");
  EXPECT_EQ(IntToAlpha(-5, true), "");
  // These values sit where letters carry or the length changes: 676 is YZ, 677 is ZA, and 18278 is
  // ZZZ, the last one with three letters. INT_MAX must come back exactly, so saturation may not
  // set in early.
  for (int n : {1, 25, 26, 27, 675, 676, 677, 18278, 18279, INT_MAX}) {
    EXPECT_EQ(AlphaToInt(IntToAlpha(n, false), false), n);
    EXPECT_EQ(AlphaToInt(IntToAlpha(n, true), true), n);
  }
}

TEST(Stuff_Numbers, AlphaToIntSkipsNonLettersAndSaturates) {
  // Characters that are not letters are skipped, so "a-b" reads as ab, 1*26 + 2 = 28. A letter of
  // the other case still counts by its distance from the expected first letter: 'a' gives 33 and
  // 'A' gives -31. A long run of such negative values therefore saturates at INT_MIN, not INT_MAX.
  struct Case {
    const char* text;
    bool lowerCase;
    int value;
  } cases[] = {
      {"", false, 0},
      {"1A-2", false, 1},
      {"a-b", true, 28},
      {"a", false, 'a' - 'A' + 1},  // the other case lies outside 1..26
      {"A", true, 'A' - 'a' + 1},
      {"ZZZZZZZZZZ", false, INT_MAX},
      {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", true, INT_MAX},
      {"AAAAAAAAAAAAAAAAAAAA", true, INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(AlphaToInt(c.text, c.lowerCase), c.value) << c.text;
}

TEST(Stuff_Numbers, ScaleBytes) {
  EXPECT_DOUBLE_EQ(ScaleBytes(2048, 1), 2.0);
  EXPECT_DOUBLE_EQ(ScaleBytes(3 * 1048576LL, 2), 3.0);
  EXPECT_DOUBLE_EQ(ScaleBytes(3 * 1099511627776LL, 4), 3.0);
  // Units 1 to 4 divide by 1024 once per step; a unit outside that range leaves the byte count as
  // it is.
  for (int unit : {0, -1, 5}) EXPECT_DOUBLE_EQ(ScaleBytes(1500, unit), 1500.0) << unit;
}

TEST(Stuff_Numbers, FormatFileSize) {
  // The unit is chosen from the exact size before rounding, so 1048575 is still below a megabyte
  // and prints as 1024.0 kb. One decimal is kept: 1075/1024 = 1.0498 gives 1.0 and 1126/1024 =
  // 1.0996 gives 1.1. Negative sizes stay in bytes, whatever their magnitude.
  struct Case {
    std::int64_t size;
    const char* text;
  } cases[] = {
      {0, "0 b"},
      {1023, "1023 b"},
      {-5, "-5 b"},
      {INT64_MIN, "-9223372036854775808 b"},
      {1024, "1.0 kb"},
      {1075, "1.0 kb"},
      {1126, "1.1 kb"},
      {1048575, "1024.0 kb"},
      {1048576, "1.0 mb"},
      {1073741823, "1024.0 mb"},
      {1073741824, "1.0 gb"},
      {1099511627775, "1024.0 gb"},
      {1099511627776, "1.0 tb"},
      {5 * 1099511627776LL / 2, "2.5 tb"},
      {INT64_MAX, "8388608.0 tb"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.size), c.text) << c.size;
  EXPECT_EQ(FormatScaledBytes(1536, 1), "1.5");
  // An unknown unit leaves the number unscaled but still formats it with one decimal.
  EXPECT_EQ(FormatScaledBytes(1536, 9), "1536.0");
}

TEST(Stuff_Numbers, NaturalCompareText) {
  // Numbers decide only when the texts before them match exactly, including case; otherwise the
  // whole texts are compared without regard to case. So a2 sorts after A10, because '2' is greater
  // than '1'. A digit run that does not fit in 64 bits also falls back to text: 93... sorts before
  // 95 on its second digit, while 9223372036854775807 still counts as a number and sorts after it.
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"file2", "file10", -1},
      {"img010", "img10", 0},
      {"a2", "A10", 1},  // prefixes differ in case: plain text order
      {"abc", "ABC", 0},
      {"a", "ab", -1},
      {"", "", 0},
      {"", "a", -1},
      {"x1y2", "x1y10", -1},  // equal numbers go on with the rests
      {"x01b", "x1B", 0},
      {"x1b", "x1a", 1},
      {"ab1", "a12", 1},  // digits at different places
      {"a_1", "aa1", 1},  // letters compare as capitals
      {"\xC3\xA9", "z", 1},
      // 20 digits and more are no number: 99... sorts after 100... as text
      {"a99999999999999999999", "a100000000000000000000", 1},
      {"a00000000000000000009", "a1", -1},  // leading zeros count towards the 20
      // 19 digits beyond the 64-bit range are no number either
      {"a9300000000000000000", "a95", -1},
      {"a9223372036854775807", "a95", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Sign(NaturalCompareText(c.a, c.b)), c.sign);
    // Swapping the arguments must flip the sign, or a sort would give results that depend on which
    // text it happens to pass first.
    EXPECT_EQ(Sign(NaturalCompareText(c.b, c.a)), -c.sign);
  }
}

// The positions that NaturalOrder gives are those of a merge sort with NaturalCompareText, both ways, whether
// the first numbers decide or the texts must be read, and whether the texts share a start with numbers in it
// (one too large to count makes the rest plain text).
TEST(Stuff_Numbers, NaturalOrderSortsAsNaturalCompareText) {
  // With mixed case the comparison can run in a circle: a2 is before a10, a10 equals A10, and A10
  // is before a2. The resulting order can then depend on which pairs are compared, so another sort
  // algorithm could not replace MergeSort as the reference here.
  const std::vector<std::vector<std::string_view>> sets = {
      {"file10", "file2", "img10", "img010", "A10", "a2", "x1y10", "x1y2", "", "abc", "ABC", "file2", "a",
       "a99999999999999999999", "a100000000000000000000", "a9300000000000000000", "a95", "2", "10", "file",
       "file0", "File3"},
      {"/t/d.12/f10", "/t/d.12/f9", "/t/d.12/F9", "/t/d.12/f09", "/t/d.12/", "/t/d.12/g1", "/t/d.12/f9a"},
      {"/t/d.125/x", "/t/d.12/x", "/t/d.120/y"},
      {"/n/99999999999999999999/f10", "/n/99999999999999999999/f9", "/n/99999999999999999999/F2"},
      {"same1", "same1"}};
  for (const auto& texts : sets) {
    for (const bool descending : {false, true}) {
      SCOPED_TRACE(testing::Message() << texts.front() << (descending ? " descending" : " ascending"));
      std::vector<std::size_t> expected(texts.size());
      for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
      MergeSort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        const int sign = Sign(NaturalCompareText(texts[a], texts[b]));
        // Negating the sign keeps equal texts equal, so ties such as the two "same1" are handled
        // alike in both directions. Reversing the ascending result would swap them.
        return descending ? -sign : sign;
      });
      EXPECT_EQ(NaturalOrder(texts, descending), expected);
    }
  }
}

TEST(Stuff_Numbers, DigitPositions) {
  EXPECT_EQ(FirstDigitPos(""), 0u);
  EXPECT_EQ(FirstDigitPos("abc"), 0u);
  EXPECT_EQ(FirstDigitPos("12"), 1u);
  EXPECT_EQ(FirstDigitPos("ab7"), 3u);
  // The search starts at the given position and returns the first character there or later that is
  // no digit. A run that reaches the end gives 0, as does a start of 0 or one behind the text.
  EXPECT_EQ(FirstNonDigitPos("ab12c", 3), 5u);
  EXPECT_EQ(FirstNonDigitPos("ab12", 3), 0u);
  EXPECT_EQ(FirstNonDigitPos("ab12", 1), 1u);
  EXPECT_EQ(FirstNonDigitPos("12", 0), 0u);
  EXPECT_EQ(FirstNonDigitPos("a", 5), 0u);
}

// The digit run at the position is cut out even when it yields no number: 20 digits, or 19 beyond
// the 64-bit range, give -1 while prefix and rest still exclude them. A position of 0 or behind
// the text puts the whole text into the prefix.
TEST(Stuff_Numbers, SplitAtNumber) {
  struct Case {
    const char* s;
    std::size_t pos;
    std::int64_t number;
    const char* prefix;
    const char* rest;
  } cases[] = {
      {"img0042.jpg", 4, 42, "img", ".jpg"},
      {"7", 1, 7, "", ""},
      {"a9223372036854775807", 2, INT64_MAX, "a", ""},
      {"a9300000000000000000b", 2, -1, "a", "b"},
      {"x12345678901234567890y", 2, -1, "x", "y"},
      {"x00000000000000000042y", 2, -1, "x", "y"},
      {"x0000000000000000042y", 2, 42, "x", "y"},
      {"abc", 2, -1, "a", "bc"},  // no digit at the position: an empty run
      {"abc", 0, -1, "abc", ""},
      {"abc", 4, -1, "abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s << " @" << c.pos);
    // Starting at 0 shows that the call itself writes the -1 for "no number".
    std::int64_t number = 0;
    std::string_view prefix, rest;
    SplitAtNumber(c.s, c.pos, number, prefix, rest);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(prefix, c.prefix);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(Stuff_Numbers, StrToIntDef) {
  // Leading blanks and one sign are accepted; trailing blanks, a second sign, hexadecimal and
  // values outside int give the default.
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},    {"-5", -5},        {"+7", 7},          {"  12", 12},         {"", -1},  {"12 ", -1},
      {"1.5", -1},   {"0x10", -1},      {"+-3", -1},        {"-", -1},            {"abc", -1},
      {"2147483647", INT_MAX},          {"-2147483648", INT_MIN},                 {"2147483648", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntDef(c.text, -1), c.value) << c.text;
  // The raising forms read the same texts.
  EXPECT_EQ(StrToInt(" +12"), 12);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  for (const char* bad : {"", "1.5", "2147483648", "x"}) EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(Stuff_Numbers, TryStrToFloat) {
  // Stricter than StrToIntDef: a leading blank is refused too. Infinity and NaN are refused as
  // words, and so is 1e999, which exceeds the range of a double.
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"99.5", true, 99.5}, {"+1e3", true, 1000}, {"-0.25", true, -0.25}, {"7", true, 7},
      {"", false, 0},       {"+-1", false, 0},    {"1,5", false, 0},      {" 1", false, 0},
      {"1px", false, 0},    {"inf", false, 0},    {"nan", false, 0},      {"1e999", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
    // On failure the output keeps the value it had before the call, here -1.
    EXPECT_EQ(value, c.ok ? c.value : -1) << c.text;
  }
}

TEST(Stuff_Numbers, FloatToStrGeneral) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Up to 15 significant digits are kept, so 2/3 ends in a rounded 7. Fixed notation covers
  // 0.00001 up to just under 1e15; outside that, the exponent form is used without a plus sign or
  // padding. Negative zero loses its sign.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},          {-0.0, "0"},           {1.0, "1"},          {-2.5, "-2.5"},
      {0.1, "0.1"},        {1.0 / 3, "0.333333333333333"},           {2.0 / 3, "0.666666666666667"},
      {123456.789, "123456.789"},                 {0.00001, "0.00001"}, {0.000015, "0.000015"},
      {0.000001, "1E-6"},  {1.5e-7, "1.5E-7"},    {1e14, "100000000000000"}, {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},      {1.25e20, "1.25E20"},  {29.97002997003, "29.97002997003"},
      {kInf, "INF"},       {-kInf, "-INF"},       {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStrG(c.value), c.text) << c.text;
}

TEST(Stuff_Numbers, RoundHalfEven) {
  const double inf = std::numeric_limits<double>::infinity();
  // Ties go to the even neighbour: 1.5 and 2.5 both give 2. Values that do not fit in 64 bits give
  // no result: the lowest limit, -2^63, is still accepted, while 9.3e18 is past the upper one of
  // about 9.22e18.
  struct Case {
    double value;
    std::optional<std::int64_t> rounded;
  } cases[] = {
      {0.5, 0},          {1.5, 2},          {2.5, 2},           {-2.5, -2},         {0.96, 1},
      {1.49, 1},         {-0.4, 0},         {9.2e18, 9200000000000000000}, {9.3e18, std::nullopt},
      {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()}, {inf, std::nullopt},
      {-inf, std::nullopt}, {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Stuff_Numbers, CompareTextAscii) {
  EXPECT_EQ(CompareTextAscii("Abc", "aBC"), 0);
  EXPECT_LT(CompareTextAscii("ab", "abc"), 0);
  // '_' lies between the capitals and the small letters, so folding to small letters instead would
  // reverse this result.
  EXPECT_LT(CompareTextAscii("Zebra", "_x"), 0);  // letters compare as capitals
  EXPECT_GT(CompareTextAscii("b", "A"), 0);
}

}  // namespace
}  // namespace qorv
