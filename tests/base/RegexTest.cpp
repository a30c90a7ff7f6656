#include <gtest/gtest.h>

#include "base/Regex.h"

namespace qorv {
namespace {

// é is 2 bytes, € is 3.
const std::string kE = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";

TEST(Regex, TemplateExpansion) {
  struct Case {
    const char* pattern;
    const char* subject;
    const char* tmpl;
    const char* expected;
  } cases[] = {
      {"(a)(b)?(c)", "ac", "[$0|$&|$1|${3}]", "[ac|ac|a|c]"},
      {"(a)(b)?(c)", "ac", "<$2$9${99}${99999999999999999999}>", "<>"},  // unset, missing, overflowing
      {"(a)(b)?(c)", "ac", "\\$1 \\\\ \\n \\", "$1 \\ \\n \\"},          // other backslashes stay literal
      {"(a)(b)?(c)", "ac", "$ $x ${x} ${} ${1 $", "$ $x ${x} ${} ${1 $"},   // so does a lone "$"
      {"(a)(b)?(c)", "ac", "$13 $01", "a3 ac1"},                            // no group 13, $0 is one digit
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "abcdefghijkl", "$12 $13 $10 ${1}2", "l a3 j a2"},
      // Case changes apply to literal text and group text alike, per code point.
      {"(\\w+) (\\w+)", "hello WORLD", "\\u$1 \\L$2\\E!", "Hello world!"},
      {"(\\w+) (\\w+)", "hello WORLD", "\\U$1 \\l$2", "HELLO wORLD"},
      {"(\\w+) (\\w+)", "hello WORLD", "\\L\\u$2", "World"},
      {"(\\w+)", "x", "\\u$2$1", "X"},  // waits for the next character through an empty group
      {"(.+)", "\xC3\xA9t\xC3\xA9", "\\U$1 \\u\xC3\xA9", "\xC3\x89T\xC3\x89 \xC3\x89"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_EQ(TRegex(c.pattern).Replace(c.subject, c.tmpl), c.expected);
  }
}

TEST(Regex, ReplaceOccurrences) {
  TRegex digit("\\d");
  EXPECT_EQ(digit.Replace("a1b2c3", "#"), "a#b#c#");
  EXPECT_EQ(digit.Replace("a1b2c3", "#", 2), "a1b#c3");
  EXPECT_EQ(digit.Replace("a1b2c3", "#", 9), "a1b2c3");
  EXPECT_EQ(digit.Replace("a1b2c3", "#", -1), "a1b2c3");
  EXPECT_EQ(TRegex("a+").Replace("aaXaa", "-", 2), "aaX-");
  EXPECT_EQ(TRegex("(\\d+)-(\\d+)").Replace("x12-345", "$2-$1"), "x345-12");
  EXPECT_EQ(TRegex("(\\d)").Replace("a1", "[$1\\u]", 0, false), "a[$1\\u]");
  EXPECT_EQ(TRegex("\\s+").Replace(" a  b\t", ""), "ab");
}

TEST(Regex, EmptyMatchesAdvanceOneCodePoint) {
  const std::string s = kE + kEuro;
  EXPECT_EQ(TRegex("").Replace(s, "-"), "-" + kE + "-" + kEuro + "-");
  EXPECT_EQ(TRegex("x*").Replace(s, "-"), "-" + kE + "-" + kEuro + "-");
  EXPECT_EQ(TRegex("x*").Replace("axb", "-"), "-a--b-");
  EXPECT_EQ(TRegex("x*").Replace(s, "-", 2), kE + "-" + kEuro);

  auto all = TRegex("").MatchAll(s);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].ByteBegin(), 2u);
  EXPECT_EQ(all[1].CpBegin(), 1u);
  EXPECT_EQ(all[2].ByteBegin(), 5u);
  EXPECT_EQ(all[2].CpBegin(), 2u);
}

TEST(Regex, MatchGivesByteAndCodePointOffsets) {
  const std::string s = kE + "1" + kEuro + "23";
  TRegex number("(\\d)(\\d)?");
  auto all = number.MatchAll(s);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Group(), "1");
  EXPECT_FALSE(all[0].Matched(2));
  EXPECT_EQ(all[0].ByteBegin(2), TRegexMatch::npos);
  EXPECT_FALSE(all[0].Matched(3));  // the pattern has no group 3
  EXPECT_EQ(all[1].Group(), "23");
  EXPECT_EQ(all[1].ByteBegin(), 6u);
  EXPECT_EQ(all[1].ByteEnd(), 8u);
  EXPECT_EQ(all[1].CpBegin(), 3u);
  EXPECT_EQ(all[1].CpEnd(), 5u);
  EXPECT_EQ(all[1].CpBegin(2), 4u);
  EXPECT_EQ(number.GroupCount(), 2);

  // A start offset still lets lookbehinds see the text before it.
  auto m = TRegex("(?<=b)\\d").Match("b1b2", 3);
  ASSERT_TRUE(m);
  EXPECT_EQ(m.ByteBegin(), 3u);
  EXPECT_FALSE(number.Match("12", 3));
  EXPECT_TRUE(TRegex("^$").IsMatch(std::string_view()));
}

TEST(Regex, CaseFoldingWithoutUnicodeClasses) {
  EXPECT_TRUE(TRegex("abc", true).IsMatch("xABCx"));
  EXPECT_FALSE(TRegex("abc").IsMatch("xABCx"));
  // UTF mode folds non-ASCII letters when ignoring case, although \w and \d stay ASCII.
  EXPECT_TRUE(TRegex(kE, true).IsMatch("\xC3\x89"));
  EXPECT_FALSE(TRegex(kE).IsMatch("\xC3\x89"));
  EXPECT_FALSE(TRegex("^\\w$").IsMatch(kE));
  EXPECT_FALSE(TRegex("\\d").IsMatch("\xD9\xA3"));  // Arabic-Indic three
  EXPECT_TRUE(TRegex("a.b").IsMatch("a\nb"));
  // The negated ASCII classes take in every non-ASCII character.
  const std::string accents = std::string(kE) + "\xC3\x89";
  for (const char* pattern : {"\\W", "\\D", "\\S", "[\\W]", "\\W{2}", "\\W\\W"})
    EXPECT_EQ(TRegex(pattern).Replace(accents, "-").substr(0, 1), "-") << pattern;
  EXPECT_EQ(TRegex("x\\W+").Replace("x" + accents, "-"), "-");
}

TEST(Regex, InvalidUtf8SubjectsSurvive) {
  const std::string s = "a\xFF" "b\xE2\x82" "c\xC3";
  EXPECT_EQ(TRegex(".").Replace(s, "-"), "-\xFF-\xE2\x82-\xC3");
  // An empty match is found beside every invalid byte, as if each were a code point of its own.
  EXPECT_EQ(TRegex("").Replace(s, "|"), "|a|\xFF|b|\xE2|\x82|c|\xC3|");
  EXPECT_EQ(TRegex("(.)").Replace(s, "\\U$1"), "A\xFF" "B\xE2\x82" "C\xC3");
  auto m = TRegex("c").Match(s);
  ASSERT_TRUE(m);
  EXPECT_EQ(m.CpBegin(), 5u);  // each invalid byte counts as one
  EXPECT_THROW(TRegex("\xFF").Compile(), ERegexError);
}

TEST(Regex, CatastrophicPatternHitsTheLimit) {
  TRegex r("(a+)+$");
  try {
    r.IsMatch("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab");
    FAIL() << "no limit reached";
  } catch (const ERegexError& e) {
    EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(r.IsMatch("aaa"));  // the object stays usable
}

TEST(Regex, CompileErrorsAreRaisedAtFirstUse) {
  TRegex bad("(abc");
  TRegex moved = std::move(bad);
  for (int i = 0; i < 2; ++i) {
    try {
      moved.IsMatch("abc");
      FAIL() << "compiled";
    } catch (const ERegexError& e) {
      EXPECT_STREQ(e.what(), "missing closing parenthesis at offset 4");
    }
  }
  try {
    TRegex(kE + kEuro + "[").Compile();
    FAIL() << "compiled";
  } catch (const ERegexError& e) {
    EXPECT_STREQ(e.what(), "missing terminating ] for character class at offset 3");  // code points, not bytes
  }
  EXPECT_THROW(TRegex("a\\C").Compile(), ERegexError);  // could split a UTF-8 sequence
}

TEST(Regex, QuoteRegexMatchesLiterally) {
  const std::string text = "a.b*(c)[d]{1}$^|?+\\/" + kE + "-_#";
  TRegex quoted(QuoteRegex(text));
  EXPECT_EQ(quoted.Replace("<" + text + ">", "X"), "<X>");
  EXPECT_FALSE(TRegex(QuoteRegex("a.b")).IsMatch("axb"));
}

TEST(Regex, ReplaceNthMatchCountsFromZero) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* replacement;
    int index;
    bool substitute;
    const char* expected;
  } cases[] = {
      {"\\d", "a1b2c3", "#", 1, false, "a1b#c3"},
      {"\\d", "a1b2c3", "#", 0, false, "a#b2c3"},
      {"\\d", "a1b2c3", "#", 3, false, "a1b2c3"},
      {"\\d", "a1b2c3", "#", -1, false, "a1b2c3"},  // never "every match"
      {"\\d", "a1b2c3", "#", 2147483647, false, "a1b2c3"},
      {"(\\d)", "a1b2c3", "[$1]", 2, true, "a1b2c[3]"},
      {"(\\d)", "a1b2c3", "[$1]", 2, false, "a1b2c[$1]"},
      {"(\\d)", "a1b2c3", "\\$", 0, true, "a$b2c3"},  // the lone "$" rule is not this operation's
      {"x*", "ab", "-", 1, false, "a-b"},                 // an empty match counts as one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " #" << c.index << " " << c.replacement);
    EXPECT_EQ(TRegex(c.pattern).ReplaceNthMatch(c.text, c.replacement, c.index, c.substitute), c.expected);
  }
}

TEST(Regex, ReplaceMatchesByOccurrence) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* replacement;
    bool substitute;
    int occurrence;
    const char* expected;
  } cases[] = {
      {"\\d", "a1b2c3", "#", false, 0, "a#b#c#"},
      {"\\d", "a1b2c3", "#", false, 2, "a1b#c3"},
      {"\\d", "a1b2c3", "#", false, 4, "a1b2c3"},
      {"\\d", "a1b2c3", "#", false, -1, "a1b2c3"},
      {"a+", "aaXaa", "-", false, 2, "aaX-"},  // matches are counted, not characters
      {"q", "abc", "-", false, 0, "abc"},
      {"(\\d)", "a1b2", "[$1]", true, 0, "a[1]b[2]"},
      // A substitution that comes out as a lone "$" from another template removes the match ...
      {"(\\d)", "a1b2", "\\$", true, 0, "ab"},
      {"(\\$)", "a$b", "$1", true, 0, "ab"},
      // ... but the template "$" itself, or "$" without substitution, writes it.
      {"(\\d)", "a1b2", "$", true, 0, "a$b$"},
      {"(\\d)", "a1b2", "\\$", false, 1, "a\\$b2"},
      {"(\\d)", "a1b2", "\\$\\$", true, 2, "a1b$$"},
      // An empty match: every gap between code points, one code point on each time.
      {"x*", "\xC3\xA9" "b", "-", false, 0, "-\xC3\xA9" "-b-"},
      {"x*", "\xC3\xA9" "b", "-", false, 3, "\xC3\xA9" "b-"},
      {"(x*)", "ab", "<$1>", true, 2, "a<>b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " #" << c.occurrence << " " << c.replacement);
    EXPECT_EQ(TRegex(c.pattern).ReplaceMatches(c.text, c.replacement, c.substitute, c.occurrence), c.expected);
  }
  // The object's own case option applies.
  EXPECT_EQ(TRegex("b", true).ReplaceMatches("abB", "-", false, 0), "a--");
  EXPECT_EQ(TRegex("b").ReplaceMatches("abB", "-", false, 0), "a-B");
}

TEST(RegexCache, KeepsOnePatternAndFollowsChanges) {
  TRegexCache cache;
  TRegex& first = cache.Get("a(\\d)", false);
  EXPECT_EQ(&cache.Get("a(\\d)", false), &first);  // the same pattern stays compiled
  EXPECT_EQ(cache.Get("a(\\d)", false).Replace("a1A2", "$1"), "1A2");
  // A changed case option or pattern is a new expression.
  EXPECT_EQ(cache.Get("a(\\d)", true).Replace("a1A2", "$1"), "12");
  EXPECT_EQ(cache.Get("b", true).Replace("abB", "-"), "a--");
  // A bad pattern fails at each use, and a good one after it works.
  EXPECT_THROW(cache.Get("(", false).Replace("x", ""), ERegexError);
  EXPECT_THROW(cache.Get("(", false).Replace("x", ""), ERegexError);
  EXPECT_EQ(cache.Get("x", false).Replace("axb", ""), "ab");
}

}  // namespace
}  // namespace qorv
