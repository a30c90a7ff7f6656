/*
 * Tests choosing a plural text by count. A rule is parsed from the Plural-Forms line of a
 * translation header and maps a count to a form index, starting at 0. ResStrN then uses the rule
 * installed together with the translations to pick one of the stored texts. Translation headers
 * are outside input, so much of the code feeds the parser broken, huge or failing rules and
 * expects a usable answer each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/PluralForms.h"
#include "base/ResourceStrings.h"

namespace qorv {
namespace {

using namespace std::string_literals;

std::vector<int> FormsOf(const TPluralRule& rule, const std::vector<std::uint64_t>& counts) {
  std::vector<int> forms;
  for (std::uint64_t n : counts) forms.push_back(rule.FormOf(n));
  return forms;
}

TEST(PluralRule, HeaderRulesPickTheirForms) {
  // The counts cover the exceptions: 11, 12 and 111 end like 1 or 2 but may take another form,
  // while 21, 22 and 101 test the last digits again.
  const std::vector<std::uint64_t> counts = {0, 1, 2, 5, 11, 12, 21, 22, 25, 101, 111};
  struct Case {
    const char* header;
    int forms;
    std::vector<int> expected;
  } cases[] = {
      {"", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"Language: de\nPlural-Forms: nplurals=2; plural=(n != 1);\n", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"Plural-Forms: nplurals=1; plural=0;\n", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Plural-Forms: nplurals=2; plural=n>1;", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      // Three forms with the precedence of C: % before ==, == before &&, && before ||, then ?:.
      {"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n", 3,
       {2, 0, 1, 2, 2, 2, 2, 1, 2, 2, 2}},
      {"Plural-Forms: nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : !(n%10>=2) ? 2 : n%100/10==1 ? 2 : 1;", 3,
       {2, 0, 1, 1, 2, 2, 0, 1, 1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const TPluralRule rule = TPluralRule::FromHeader(c.header);
    EXPECT_EQ(rule.Forms(), c.forms);
    // In the first three-form rule, 22 gives form 1, since 22%10 is 2 and 22%100 is at least 20.
    // 12 also ends in 2, but 12%100 is neither below 10 nor at least 20, so it gives form 2.
    EXPECT_EQ(FormsOf(rule, counts), c.expected);
  }
}

// A file from anywhere: a rule that does not parse is English's, and one that fails while counting gives the
// first form.
TEST(PluralRule, BadRulesNeitherTrapNorRunAway) {
  // A default rule is the English one: form 0 for a count of 1, form 1 for the others.
  const TPluralRule english;
  // Besides syntax errors and numbers too big to hold, the list has nesting and operator runs
  // 100000 deep, which would exhaust the stack of a recursive parser without a depth limit.
  for (const std::string& header : {
           std::string("Plural-Forms: nplurals=2; plural=(n != 1;"),
           std::string("Plural-Forms: nplurals=2; plural=n ! 1;"),
           std::string("Plural-Forms: nplurals=0; plural=0;"),
           std::string("Plural-Forms: nplurals=99999999999; plural=0;"),
           std::string("Plural-Forms: nplurals=2; plural=99999999999999999999999;"),
           std::string("Plural-Forms: nplurals=2;"),
           "Plural-Forms: nplurals=2; plural=" + std::string(100000, '(') + "n" + std::string(100000, ')') + ";",
           "Plural-Forms: nplurals=2; plural=n" + std::string(100000, '+') + ";",
       }) {
    // Cut short, or a failure would print a header of 200000 characters.
    SCOPED_TRACE(header.substr(0, 60));
    const TPluralRule rule = TPluralRule::FromHeader(header);
    EXPECT_EQ(rule.Forms(), 2);
    EXPECT_EQ(FormsOf(rule, {0, 1, 2}), FormsOf(english, {0, 1, 2}));
  }
  std::string chain = "Plural-Forms: nplurals=2; plural=n";
  for (int i = 0; i < 10000; ++i) chain += "+n";
  // The syntax is valid here, only too long. Evaluated, the sum for 0 would be 0, but English
  // gives form 1, so equality shows that the rule was refused.
  EXPECT_EQ(FormsOf(TPluralRule::FromHeader(chain + ";"), {0, 1, 2}), FormsOf(english, {0, 1, 2}));

  // Integer division: a count of 1 divides by zero and falls back to form 0, 2 gives 1/1 = 1, and
  // 3 gives 1/2 = 0.
  EXPECT_EQ(FormsOf(TPluralRule::FromHeader("Plural-Forms: nplurals=2; plural=1/(n-1);"), {1, 2, 3}),
            (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(FormsOf(TPluralRule::FromHeader("Plural-Forms: nplurals=2; plural=n%0;"), {3}), std::vector<int>{0});
  // The results 5 and 12 lie outside the two forms, so both become form 0.
  EXPECT_EQ(FormsOf(TPluralRule::FromHeader("Plural-Forms: nplurals=2; plural=n+5;"), {0, 7}),
            (std::vector<int>{0, 0}));  // no such form
  // Unary minus binds tighter than +, so 0 gives 1 and 1 gives 0.
  EXPECT_EQ(FormsOf(TPluralRule::FromHeader("Plural-Forms: nplurals=2; plural=-n+1;"), {0, 1}),
            (std::vector<int>{1, 0}));
}

const TResourceString rsTestFiles("test.pluralforms.files", "%d file", "%d files");
const TResourceString rsTestPlain("test.pluralforms.plain", "Files");

TEST(PluralRule, ResStrNPicksTheTranslatedFormOrTheEnglishOne) {
  EXPECT_EQ(ResStrN(rsTestFiles, 1), "%d file");
  EXPECT_EQ(ResStrN(rsTestFiles, 0), "%d files");
  EXPECT_EQ(ResStrN(rsTestPlain, 2), "Files");
  // The forms of one text are joined by NUL characters. The s suffix keeps them; a plain literal
  // converted to std::string would end at the first NUL.
  SetTranslations({{"test.pluralforms.files", "%d plik\0%d pliki\0%d plik\xC3\xB3w"s},
                   {"test.pluralforms.plain", "Pliki"}},
                  TPluralRule::FromHeader("Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
                                          "(n%100<10 || n%100>=20) ? 1 : 2);"));
  EXPECT_EQ(ResStr(rsTestFiles), "%d plik");
  EXPECT_EQ(ResStrN(rsTestFiles, 1), "%d plik");
  // 3 ends in 2 to 4 and is below 10, so it takes form 1; 5 fails the range and takes form 2. A
  // text with a single form, as in the last check, serves any count.
  EXPECT_EQ(ResStrN(rsTestFiles, 3), "%d pliki");
  EXPECT_EQ(ResStrN(rsTestFiles, 5), "%d plik\xC3\xB3w");
  EXPECT_EQ(ResStrN(rsTestPlain, 5), "Pliki");
  // A translation with fewer forms than its rule falls back to English for the missing ones.
  SetTranslations({{"test.pluralforms.files", "%d Datei"}},
                  TPluralRule::FromHeader("Plural-Forms: nplurals=2; plural=n!=1;"));
  EXPECT_EQ(ResStrN(rsTestFiles, 1), "%d Datei");
  EXPECT_EQ(ResStrN(rsTestFiles, 2), "%d files");
  // The installed set is shared by the whole process and would otherwise reach later tests.
  ClearTranslations();
  EXPECT_EQ(ResStrN(rsTestFiles, 2), "%d files");
}

}  // namespace
}  // namespace qorv
