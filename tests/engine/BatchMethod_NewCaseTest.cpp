/*
 * Checks a method that changes the case of letters, where a type says how and a location says
 * which letters. The table pairs types with locations and runs each pair on one name, while the
 * later tests cover run settings, empty parts, tags and failures. The last test fixes the saved
 * forms, including an older single key that carries type and location together.
 */
#include "engine/BatchMethod_NewCase.h"

#include <gtest/gtest.h>

#include <memory>

#include "items/RunSettings.h"
#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using test::RunOnName;

// As a literal of its own, each macro ends its hex escape at the closing quote. Written in one
// literal with the "1.txt" that follows it in a case below, the escape would take in the 1 as
// another hex digit.
#define E_ACUTE "\xC3\xA9"
#define E_ACUTE_UPPER "\xC3\x89"

TEST(BatchMethodNewCase, ConvertsByTypeAndLocation) {
  using T = TNewCaseType;
  using L = TNewCaseLocation;
  struct Case {
    // Title raises the first letter of a word and leaves the others, so "HELLO world" gives "HELLO
    // World". Small words such as "of", "the" and "and" stay low inside the name but are raised as
    // its first or last word.
    T type;
    // FirstLetter touches one letter of the part and FirstLetterWord one letter per word, so "a-b
    // c" gives "A-B C" under the default separators. An empty pattern or a start text that is not
    // found changes nothing.
    L location;
    const char* text;  // the pattern, or PosStart:PosCount
    // Matching ignores case with or without an expression: "b." finds both "bc" and "BC" in
    // "abcBCd", and inverting each gives "aBCbcd".
    bool regex;
    const char* name;
    const char* expected;
  } cases[] = {
      {T::Upper, L::All, "", false, "hello world.txt", "HELLO WORLD.txt"},
      {T::Lower, L::All, "", false, "HeLLo " E_ACUTE_UPPER ".TXT", "hello " E_ACUTE ".TXT"},
      {T::Title, L::All, "", false, "the lord of the rings.txt", "The Lord of the Rings.txt"},
      {T::Title, L::All, "", false, "HELLO world.txt", "HELLO World.txt"},
      {T::Title, L::All, "", false, "what it is for.txt", "What It Is For.txt"},  // an exception at the end
      {T::Title, L::All, "", false, "the end of.txt", "The End Of.txt"},
      {T::Title, L::All, "", false, "a.b (of) c.txt", "A.B (of) C.txt"},
      {T::Title, L::All, "", false, E_ACUTE "lan " E_ACUTE "t" E_ACUTE ".txt",
       E_ACUTE_UPPER "lan " E_ACUTE_UPPER "t" E_ACUTE ".txt"},
      {T::Inverse, L::All, "", false, "aBc " E_ACUTE E_ACUTE_UPPER "1.txt", "AbC " E_ACUTE_UPPER E_ACUTE "1.txt"},
      {T::Upper, L::FirstLetter, "", false, "abc def.txt", "Abc def.txt"},
      {T::Upper, L::FirstLetter, "", false, E_ACUTE "lan.txt", E_ACUTE_UPPER "lan.txt"},
      {T::Lower, L::FirstLetter, "", false, "ABC.txt", "aBC.txt"},
      {T::Title, L::FirstLetter, "", false, "abc def.txt", "Abc def.txt"},
      {T::Upper, L::FirstLetterWord, "", false, "a-b c.txt", "A-B C.txt"},
      {T::Upper, L::FirstLetterWord, "", false, "x " E_ACUTE "t" E_ACUTE ".txt", "X " E_ACUTE_UPPER "t" E_ACUTE ".txt"},
      {T::Lower, L::FirstLetterWord, "", false, "ABC DEF.txt", "aBC dEF.txt"},
      {T::Title, L::FirstLetterWord, "", false, "war and peace.txt", "War and Peace.txt"},
      {T::Upper, L::Pattern, "abc", false, "xAbCx.txt", "xABCx.txt"},
      {T::Inverse, L::Pattern, "abc", false, "abcABCaBc.txt", "ABCABCABC.txt"},
      {T::Upper, L::Pattern, "", false, "abc.txt", "abc.txt"},
      {T::Upper, L::Pattern, "\\d+[a-z]", true, "12ab.txt", "12Ab.txt"},
      {T::Lower, L::Pattern, "B+", true, "aBBc.txt", "abbc.txt"},
      {T::Inverse, L::Pattern, "b.", true, "abcBCd.txt", "aBCbcd.txt"},
      {T::Upper, L::Position, "2:3", false, "abcdef.txt", "aBCDef.txt"},
      {T::Upper, L::Position, "2:3", false, E_ACUTE E_ACUTE E_ACUTE E_ACUTE E_ACUTE ".txt",
       E_ACUTE E_ACUTE_UPPER E_ACUTE_UPPER E_ACUTE_UPPER E_ACUTE ".txt"},
      {T::Upper, L::Position, "b:e", false, "abcdef.txt", "abCDef.txt"},
      {T::Upper, L::Position, "0:3", false, "abcdef.txt", "abcdef.txt"},
      {T::Upper, L::Position, "x:3", false, "abcdef.txt", "abcdef.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << NewCaseTypeToStr(c.type) << " " << NewCaseLocationToStr(c.location) << " "
                                    << c.text << " on " << c.name);
    TBatchMethodNewCase method;
    method.NewCaseType = c.type;
    method.NewCaseLocation = c.location;
    method.RegularExpressions = c.regex;
    const std::string text = c.text;
    method.Pattern = text;
    // Only position cases are split at the colon. Either half may be a number or a text, so "b:e"
    // covers what lies after b and before e, turning "abcdef" into "abCDef".
    if (c.location == L::Position) {
      method.PosStart = text.substr(0, text.find(':'));
      method.PosCount = text.substr(text.find(':') + 1);
    }
    EXPECT_EQ(RunOnName(method, c.name), c.expected);
  }
}

TEST(BatchMethodNewCase, SettingsAndEmptyParts) {
  TRunSettings blankOnly;
  // With the blank as the sole separator, "a-b" is one word and its b stays low, unlike in the
  // table above.
  blankOnly.WordSeparators = WordSeparatorSet(" ");
  TBatchMethodNewCase method;
  method.NewCaseType = TNewCaseType::Upper;
  method.NewCaseLocation = TNewCaseLocation::FirstLetterWord;
  EXPECT_EQ(RunOnName(method, "a-b c.txt", blankOnly), "A-b C.txt");

  // An empty extension is left alone.
  method.ApplyTo = TApplyTo::Extension;
  EXPECT_EQ(RunOnName(method, "abc"), "abc");
  // No settings are passed here, so the defaults apply. The name part "abc" stays low because only
  // the extension is selected.
  EXPECT_EQ(RunOnName(method, "abc.jpg"), "abc.Jpg");
}

TEST(BatchMethodNewCase, TagsAndFailures) {
  test::TTestItems items;
  TRenInfo& a = items.Add("/p/xaby.txt");
  TRenInfo& b = items.Add("/p/ab.txt");
  auto meta = std::make_unique<TMetaData>();
  meta->AddValue("zzvalue", "ab");
  a.SetMetaData(std::move(meta));
  TBatchMethodNewCase method;
  method.NewCaseType = TNewCaseType::Upper;
  method.NewCaseLocation = TNewCaseLocation::Pattern;
  // The tag is replaced per item before the search, so the same method looks for "ab" in the first
  // name and for nothing in the second.
  method.Pattern = "<zzvalue>";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.NewName, "xABy.txt");
  EXPECT_EQ(b.NewName, "ab.txt");  // no such metadata: the pattern is empty

  // A bad expression: 117 with the message, the name unchanged, the next item still tried.
  method.RegularExpressions = true;
  // The set of characters is left open, so the expression does not compile, and each item is
  // marked even though no search took place.
  method.Pattern = "[a";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidRegex);
  EXPECT_FALSE(a.ErrorMessage.empty());
  EXPECT_EQ(a.NewName, "xABy.txt");
  EXPECT_EQ(b.ErrorCode(), kStatusInvalidRegex);

  // Unbalanced tag brackets: 116 on the items whose status counts as OK.
  a.SetErrorCode(kStatusOKFilePair);
  method.Pattern = "<zzvalue";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidTag);
  EXPECT_EQ(b.ErrorCode(), kStatusInvalidRegex);
}

TEST(BatchMethodNewCase, JsonAndLegacyForms) {
  TBatchMethodNewCase method;
  method.NewCaseType = TNewCaseType::Title;
  method.NewCaseLocation = TNewCaseLocation::Position;
  method.PosStart = "2";
  method.PosCount = "x";
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"newcase","active":true,"newcasetype":"title","newcaselocation":"position",)"
            R"("applyto":"name","pattern":"","regularexpressions":false,"posstart":"2","poscount":"x"})");
  TBatchMethodNewCase copy;
  copy.LoadFromJSON(method.SaveToJSON());
  EXPECT_EQ(copy.SaveToJSON(), method.SaveToJSON());

  // The older "casetype" wins over the newer keys.
  copy.LoadFromJSON(TJson::parse(R"({"newcasetype":"upper","newcaselocation":"all","casetype":"INVERT"})"));
  EXPECT_EQ(copy.NewCaseType, TNewCaseType::Inverse);
  EXPECT_EQ(copy.NewCaseLocation, TNewCaseLocation::All);
  // An empty older key counts as absent, so the newer one decides. The capital in "Upper" shows
  // that these texts are read without regard to case.
  copy.LoadFromJSON(TJson::parse(R"({"newcasetype":"Upper","casetype":""})"));
  EXPECT_EQ(copy.NewCaseType, TNewCaseType::Upper);
  EXPECT_EQ(copy.NewCaseLocation, TNewCaseLocation::All);

  // Unknown texts raise an error that quotes them. The accepted words differ per key: "title" is a
  // valid newcasetype but not a valid casetype.
  struct Bad {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({"newcasetype":"camel"})", "NewCaseType not recognized (camel)"},
      {R"({"newcaselocation":"middle"})", "NewCaseLocation not recognized (middle)"},
      {R"({"casetype":"title"})", "CaseType not recognized (title)"},
  };
  for (const Bad& b : bad) EXPECT_EQ(test::ErrorText([&] { copy.LoadFromJSON(TJson::parse(b.json)); }), b.message);
  // A number outside the enumeration makes saving fail, so no text is written that loading could
  // not read back.
  method.NewCaseType = static_cast<TNewCaseType>(7);
  EXPECT_EQ(test::ErrorText([&] { method.SaveToJSON(); }), "Unknown NewCaseType (7)");
  EXPECT_EQ(test::ErrorText([] { NewCaseLocationToStr(static_cast<TNewCaseLocation>(5)); }),
            "Unknown NewCaseLocation (5)");

  TNameValueList list;
  copy.Pattern = "p";
  copy.SaveToStrings(list);
  // The pairs written here name neither type nor location, so this form cannot bring them back.
  EXPECT_EQ(list.Pairs(), (std::vector<TNameValueList::TPair>{
                              {"applyto", "name"}, {"pattern", "p"}, {"regularexpressions", "0"}}));
  TBatchMethodNewCase legacy;
  // One older word sets two fields, the type Upper and the location FirstLetterWord.
  legacy.LoadFromText(R"(casetype:"UpperCase_FirstLetter_Word";pattern:"q";regularexpressions:"1";)");
  EXPECT_EQ(legacy.NewCaseType, TNewCaseType::Upper);
  EXPECT_EQ(legacy.NewCaseLocation, TNewCaseLocation::FirstLetterWord);
  EXPECT_EQ(legacy.Pattern, "q");
  EXPECT_TRUE(legacy.RegularExpressions);
  // The object still holds Upper and FirstLetterWord from the text before. Without a casetype key,
  // loading resets them to Lower and All.
  legacy.LoadFromText(R"(applyto:"extension";)");
  EXPECT_EQ(legacy.NewCaseType, TNewCaseType::Lower);
  EXPECT_EQ(legacy.NewCaseLocation, TNewCaseLocation::All);
  EXPECT_EQ(legacy.GetDisplayName(), "New Case");
}

}  // namespace
}  // namespace qorv
