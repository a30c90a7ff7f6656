/*
 * Checks the text helpers behind renaming: status codes, batch modes, searching and replacing,
 * file names, words, messages and line splitting. FindText returns byte positions and ReadWord
 * takes a character position, both counted from 1, so the two cannot be mixed once a text holds
 * non-ASCII characters. Translations are state shared by the whole process: a test that sets them
 * must clear them before it ends, or later tests would see translated texts where they expect the
 * built-in English ones.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/Errors.h"
#include "base/ResourceStrings.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Text.h"

namespace qorv {
namespace {

TEST(StuffText, StatusClassification) {
  // The loop also tests one code beyond each end of the range. Codes 128 to 130 are both OK and
  // carry a note, so the second check is a subset of the first.
  for (int code = kStatusFirst - 1; code <= kStatusLast + 1; ++code) {
    const bool ok = code == 100 || code == 115 || code == 122 || code == 125 || (code >= 127 && code <= 130);
    EXPECT_EQ(IsStatusOK(code), ok) << code;
    EXPECT_EQ(IsStatusOKWithNote(code), code >= 128 && code <= 130) << code;
  }
}

TEST(StuffText, BatchModeTexts) {
  EXPECT_EQ(BatchModeToStr(TBatchMode::Rename), "Rename");
  EXPECT_EQ(BatchModeToStr(TBatchMode::Move), "Move");
  EXPECT_EQ(BatchModeToStr(TBatchMode::Copy), "Copy");
  EXPECT_EQ(StrToBatchMode("MOVE"), TBatchMode::Move);
  EXPECT_EQ(StrToBatchMode("copy"), TBatchMode::Copy);
  EXPECT_EQ(StrToBatchMode("Rename"), TBatchMode::Rename);
  // The message is checked as well as the exception: it quotes the refused text in lower case, so
  // MOVING appears as moving.
  try {
    StrToBatchMode("MOVING");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Batch mode not recognized (moving)");
  }
  try {
    // The cast makes a value outside the named modes, which must raise instead of producing some
    // default text.
    BatchModeToStr(static_cast<TBatchMode>(7));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown batch mode (7)");
  }
}

TEST(StuffText, BatchModeCaptionsAreTranslated) {
  EXPECT_EQ(BatchModeToCaption(TBatchMode::Move), "Move");
  SetTranslations({{"lang.txtbatchmodecopy", "Kopieren"}});
  EXPECT_EQ(BatchModeToCaption(TBatchMode::Copy), "Kopieren");
  // A caption without a translation falls back to its built-in text, even while other translations
  // are loaded.
  EXPECT_EQ(BatchModeToCaption(TBatchMode::Rename), "Rename");
  ClearTranslations();
  EXPECT_THROW(BatchModeToCaption(static_cast<TBatchMode>(3)), Exception);
}

// Positions start at 1 and 0 means not found. A start of 0 is treated as 1, a start behind the
// text finds nothing, and an empty search text is never a match.
TEST(StuffText, FindText) {
  EXPECT_EQ(FindText("b", "abcabc", true, 1), 2u);
  EXPECT_EQ(FindText("b", "abcabc", true, 3), 5u);
  EXPECT_EQ(FindText("B", "abcabc", true, 1), 0u);
  EXPECT_EQ(FindText("B", "abcabc", false, 3), 5u);
  EXPECT_EQ(FindText("b", "abcabc", true, 0), 2u);
  EXPECT_EQ(FindText("b", "abcabc", true, 7), 0u);
  EXPECT_EQ(FindText("", "abc", true, 1), 0u);
  // This search respects case, so it passes over the c at 3 and finds the C at 6.
  EXPECT_EQ(FindTextFrom("C", "abcABC", 1), 6u);
  // Only ASCII letters fold, so byte positions hold: É is not é.
  EXPECT_EQ(FindText("\xC3\xA9", "\xC3\x89\xC3\xA9", false, 1), 3u);
}

TEST(StuffText, CountOccurrences) {
  // The text is lower-cased before counting, so a search text must already be in lower case to
  // match.
  EXPECT_EQ(CountOccurrences("aAaA", "a"), 4);
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);  // non-overlapping
  EXPECT_EQ(CountOccurrences("ABC", "B"), 0);    // only Text is lower-cased
  EXPECT_EQ(CountOccurrences("abc", ""), 0);
}

TEST(StuffText, ReplaceOccurrence) {
  // Occurrence 0 replaces every match; a positive number replaces just that one, and a negative
  // number or one beyond the last match changes nothing. Matches are counted without overlap: in
  // "aaaa" the second "aa" starts at the third letter, which gives "aab".
  struct Case {
    const char* s;
    const char* search;
    const char* replacement;
    bool caseSensitive;
    int occurrence;
    const char* expected;
  } cases[] = {
      {"a-b-c", "-", "+", true, 2, "a-b+c"},
      {"a-b-c", "-", "+", true, 3, "a-b-c"},
      {"a-b-c", "-", "+", true, 0, "a+b+c"},
      {"a-b-c", "-", "+", true, -1, "a-b-c"},
      {"banana", "a", "x", true, 2, "banxna"},
      {"bAnAna", "a", "x", false, 0, "bxnxnx"},
      {"bAnAna", "a", "x", true, 0, "bAnAnx"},
      {"bAnAna", "A", "x", false, 3, "bAnAnx"},
      {"aaaa", "aa", "b", true, 2, "aab"},
      // An empty search text changes nothing, and a replacement that holds the search text is not searched again.
      {"abc", "", "x", true, 0, "abc"},
      {"abc", "", "x", false, 1, "abc"},
      {"aAa", "a", "Aa", false, 0, "AaAaAa"},
      {"aAa", "a", "Aa", true, 0, "AaAAa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s << " " << c.search << " " << c.occurrence << " " << c.caseSensitive);
    EXPECT_EQ(ReplaceOccurrence(c.s, c.search, c.replacement, c.caseSensitive, c.occurrence), c.expected);
  }
}

TEST(StuffText, ReplaceWildcardMatch) {
  // The first "*" splits the pattern into Before and After, and the stretch from Before through
  // After is replaced. An empty Before starts at the beginning of the name and an empty After
  // reaches to its end: "*_" turns "IMG_1234 copy" into "-1234 copy", and "_*" leaves "IMG-". The
  // "*" may also stand for nothing, as "a*a" on "aa" shows. If either part is not found, the name
  // stays as it is.
  struct Case {
    const char* name;
    const char* pattern;
    const char* replacement;
    bool caseSensitive;
    const char* expected;
  } cases[] = {
      {"IMG_1234 copy", "_*y", "-", true, "IMG-"},
      {"IMG_1234 copy", "x*", "-", true, "IMG_1234 copy"},
      {"IMG_1234 copy", "_*", "-", true, "IMG-"},
      {"IMG_1234 copy", "*_", "-", true, "-1234 copy"},
      {"IMG_1234 copy", "*", "-", true, "-"},
      {"IMG_1234 copy", "img*4", "-", true, "IMG_1234 copy"},
      {"IMG_1234 copy", "img*4", "-", false, "- copy"},
      {"IMG_1234 copy", "_1", "-", true, "IMG_1234 copy"},  // no "*"
      {"IMG_1234 copy", "1*z", "-", true, "IMG_1234 copy"},  // After not found
      {"xa*b", "x*a*", "-", true, "-b"},                     // only the first "*" splits
      {"axa", "a*a", "-", true, "-"},  // After is searched behind Before
      {"aa", "a*a", "-", true, "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.pattern);
    EXPECT_EQ(ReplaceWildcardMatch(c.name, c.pattern, c.replacement, c.caseSensitive), c.expected);
  }
}

TEST(StuffText, StripRegexErrorPrefix) {
  EXPECT_EQ(StripRegexErrorPrefix("TRegExpr compile: missing )"), "missing )");
  // The prefix is matched in any case and anywhere in the text, and removed together with the
  // blank after it, but just once: the second one stays.
  EXPECT_EQ(StripRegexErrorPrefix("x tregexpr COMPILE: y TRegExpr compile: z"), "x y TRegExpr compile: z");
  EXPECT_EQ(StripRegexErrorPrefix("plain"), "plain");
}

TEST(StuffText, NamesAndExtensions) {
  struct Clean {
    const char* in;
    const char* out;
  } cleans[] = {
      {"name...", "name"},
      {"a\tb.", "ab"},
      {"a.\t", "a"},  // the control byte no longer hides the trailing dot
      {"a.\t.", "a"},
      {"\xC3\xA9t\xC3\xA9\x01.", "\xC3\xA9t\xC3\xA9"},
      {"...", ""},
      {".hidden", ".hidden"},
  };
  // Control bytes go first and trailing dots afterwards: "a.\t." becomes "a.." and then "a". A
  // name made of dots alone ends up empty, so the result can be unusable as a file name.
  for (const auto& c : cleans) EXPECT_EQ(CleanNewName(c.in), c.out) << c.in;

  EXPECT_EQ(SetExtension("a.txt", "jpg"), "a.jpg");
  EXPECT_EQ(SetExtension("a", ".jpg"), "a.jpg");
  // An empty extension still leaves the dot.
  EXPECT_EQ(SetExtension("a.txt", ""), "a.");
  // A dot in a directory name does not start an extension, so this one is appended, not replaced.
  EXPECT_EQ(SetExtension("dir.d/a", "jpg"), "dir.d/a.jpg");
  EXPECT_EQ(ExtractExtNoDot("/x.y/a.tar.gz"), "gz");
  EXPECT_EQ(ExtractExtNoDot("/x.y/a"), "");
  EXPECT_EQ(ExtractExtNoDot("a."), "");
  EXPECT_TRUE(IsShortcutFile("Link.LNK"));
  EXPECT_FALSE(IsShortcutFile("lnk"));
  EXPECT_FALSE(IsShortcutFile("a.lnk.txt"));
}

// Quotes go only as a matching pair around the text; a single quote character cannot serve as both
// ends.
TEST(StuffText, StripQuotes) {
  EXPECT_EQ(StripQuotes("'3'"), "3");
  EXPECT_EQ(StripQuotes("\"3\""), "3");
  EXPECT_EQ(StripQuotes("''"), "");
  EXPECT_EQ(StripQuotes("'3\""), "'3\"");
  EXPECT_EQ(StripQuotes("'"), "'");
  EXPECT_EQ(StripQuotes("3"), "3");
}

TEST(StuffText, Digits) {
  EXPECT_TRUE(IsDigits("0123"));
  EXPECT_FALSE(IsDigits(""));
  EXPECT_EQ(TrimBlanks("\t a b \r\n"), "a b");
  // Control characters count as blanks at the ends, so nothing is left here.
  EXPECT_EQ(TrimBlanks(" \x01 "), "");
  EXPECT_FALSE(IsDigits("12a"));
  EXPECT_FALSE(IsDigits("-1"));
  // Values are cut to 32 bits before counting: -1 becomes 4294967295 with 10 digits, and
  // 4294967296 becomes 0 with one. In base 2, 8 is 1000 and has four.
  struct Case {
    std::int64_t value;
    int base, digits;
  } cases[] = {
      {0, 10, 1}, {9, 10, 1},   {99, 10, 2},          {100, 10, 3}, {255, 16, 2}, {256, 16, 3},
      {8, 2, 4},  {-1, 10, 10}, {4294967296, 10, 1},  // read as an unsigned 32-bit number
      {5, 1, 1},  {5, 0, 1},                           // a base below 2 has no digit count; never loops
  };
  for (const auto& c : cases) EXPECT_EQ(CountDigits(c.value, c.base), c.digits) << c.value << " " << c.base;
}

TEST(StuffText, ReadWord) {
  auto blank = [](char32_t c) { return c == U' '; };
  auto blankOrDot = [](char32_t c) { return c == U' ' || c == U'.'; };
  auto eAcute = [](char32_t c) { return c == U'\u00E9'; };
  // The word runs from the start position to the next separator. The end flag is also set when a
  // single separator is all that follows, so "the end." sets it and "the end.." does not. A start
  // of 0 acts as 1, and a start behind the text gives an empty word with the flag set.
  struct Case {
    const char* text;
    std::size_t start;
    std::function<bool(char32_t)> isSeparator;
    const char* word;
    bool atEnd;
  };
  const Case cases[] = {
      {"the end", 5, blank, "end", true},
      {"the end", 1, blank, "the", false},
      {"the end.", 5, blank, "end.", true},
      {"the end.", 5, blankOrDot, "end", true},  // only the dot follows
      {"the end..", 5, blankOrDot, "end", false},
      {"a b", 0, blank, "a", false},
      {"the", 9, blank, "", true},
      {"", 1, blank, "", true},
      {"x ", 2, blank, "", true},  // starting on the last separator
      // A non-ASCII separator is one character: it never splits "\xC3\xA0", which shares its first byte.
      {"voil\xC3\xA0\xC3\xA9x", 1, eAcute, "voil\xC3\xA0", false},
      {"\xC3\xA0" "b\xC3\xA9", 2, eAcute, "b", true},  // Start counts characters
  };
  for (const auto& c : cases) {
    // Preset to the opposite of what is expected, so a call that forgets to set the flag fails the
    // test.
    bool atEnd = !c.atEnd;
    EXPECT_EQ(ReadWord(c.text, c.start, c.isSeparator, atEnd), c.word) << c.text << " @" << c.start;
    EXPECT_EQ(atEnd, c.atEnd) << c.text << " @" << c.start;
  }
}

TEST(StuffText, FieldNotValidText) {
  // The colon is dropped, the field name is lower-cased and put into the message, and then the
  // first character of the whole message is capitalised. That is why POS ends up as pos here, and
  // why width stays small in the translated message below.
  EXPECT_EQ(FieldNotValidText("Width:"), "Width is not valid");
  EXPECT_EQ(FieldNotValidText("Start POS:"), "Start pos is not valid");
  // Whole characters change case, not bytes.
  EXPECT_EQ(FieldNotValidText("\xC3\x89TAT:"), "\xC3\x89tat is not valid");
  SetTranslations({{"lang.msg_error_fieldnotvalid", "\xC3\xA9" "chec : %s"}});
  EXPECT_EQ(FieldNotValidText("Width:"), "\xC3\x89" "chec : width");
  // The first placeholder asks for a number while the argument is text, so the built-in message is
  // used instead of failing inside an error report.
  SetTranslations({{"lang.msg_error_fieldnotvalid", "%d %s"}});  // a broken translation
  EXPECT_EQ(FieldNotValidText("Width:"), "Width is not valid");
  ClearTranslations();
}

TEST(StuffText, ParseNameValueTextForwards) {
  TNameValueList list;
  ParseNameValueText(list, R"(methodname:"replace";replace:"a";)");
  EXPECT_EQ(list.Get("methodname"), "replace");
  EXPECT_EQ(list.Get("replace"), "a");
}

TEST(StuffText, TextLines) {
  using Lines = std::vector<std::string>;
  // CRLF, LF and a lone CR each end a line, with CRLF counting once; "\n\r" is therefore two line
  // ends. A line end at the very end adds no further empty line, so "a\r\n" is one line and "\r\n"
  // is one empty line.
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"a\n\nb\r\r", {"a", "", "b", ""}},
      {"a\n\r", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToLines(c.text), c.lines) << c.text;
  EXPECT_EQ(LinesToText({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(LinesToText({}), "");
  // Because LinesToText ends the last line too, a list holding one empty line stays distinct from
  // an empty list.
  EXPECT_EQ(TextToLines(LinesToText({""})), Lines{""});

  // Split at LF only: a lone CR belongs to the line (a Linux name may hold one).
  const std::vector<std::string_view> atLF = SplitLinesAtLF("a\r\nb\rc\n\nd");
  // A CR directly before the LF is still dropped from the line, as the first entry shows.
  EXPECT_EQ(atLF, (std::vector<std::string_view>{"a", "b\rc", "", "d"}));
  EXPECT_TRUE(SplitLinesAtLF("").empty());
}

}  // namespace
}  // namespace qorv
