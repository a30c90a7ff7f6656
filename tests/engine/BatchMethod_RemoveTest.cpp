/*
 * Checks a method that deletes characters from the chosen name part, where the remove type selects
 * a run by position, a pattern, a character list or a class of characters. The table runs each
 * type on single names. The other tests follow tags, error statuses and the saved forms, often
 * reusing one method and its items, so names and statuses are set again between runs.
 */
#include "engine/BatchMethod_Remove.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using test::RunOnName;

// The type and list cases use it to show that a letter and the mark after it go together: removing
// "e" from e, mark, x, e leaves "x". A mark with no letter before it stays.
#define ACUTE "\xCC\x81"  // U+0301, combining

TEST(BatchMethodRemove, RemovesByType) {
  struct Case {
    // The classes Numbers, WordChars and NonWordChars know ASCII only. A digit from outside ASCII
    // survives Numbers, and an accented letter counts as a non-word character.
    TRemoveType type;
    const char* text;  // Start:Count for the position type, the pattern or the character list otherwise
    // Backwards counts the start from the end and extends the run to the left: "2:3" on "abcdef"
    // removes "cde", not "bcd". Without caseSensitive, patterns and character lists match both
    // cases, accented letters included.
    bool backwards, caseSensitive, regex;
    const char* name;
    const char* expected;
  } cases[] = {
      {TRemoveType::Position, "2:3", false, false, false, "abcdef.txt", "aef.txt"},
      {TRemoveType::Position, "3:99", false, false, false, "abcdef.txt", "ab.txt"},
      {TRemoveType::Position, "0:2", false, false, false, "abcdef.txt", "abcdef.txt"},
      {TRemoveType::Position, "2:0", false, false, false, "abcdef.txt", "abcdef.txt"},
      {TRemoveType::Position, "2:3", true, false, false, "abcdef.txt", "abf.txt"},
      {TRemoveType::Position, "c:e", false, false, false, "abcdef.txt", "abcef.txt"},
      {TRemoveType::Position, "2:2", false, false, false, "\xC3\xA9\xC3\xA0\xC3\xA8\xC3\xBC.txt",
       "\xC3\xA9\xC3\xBC.txt"},
      // Regular-expression positions count characters too.
      {TRemoveType::Position, "\\d:2", false, false, true, "\xC3\xA9" "b1cd.txt", "\xC3\xA9" "b1.txt"},
      {TRemoveType::Position, "b:9", false, false, true, "abc.txt", "ab.txt"},
      {TRemoveType::Pattern, "a/b", false, false, false, "abcabd.txt", "cd.txt"},
      {TRemoveType::Pattern, "a\\b", false, false, false, "abcabd.txt", "cd.txt"},
      {TRemoveType::Pattern, "x*z/q", false, false, false, "axyzbq.txt", "abq.txt"},
      {TRemoveType::Pattern, "A", false, false, false, "aAb.txt", "b.txt"},
      {TRemoveType::Pattern, "A", false, true, false, "aAb.txt", "ab.txt"},
      {TRemoveType::Pattern, "\\d+", false, false, true, "a12b3.txt", "ab.txt"},
      {TRemoveType::Pattern, "B", false, true, true, "abB.txt", "ab.txt"},
      {TRemoveType::Diacritics, "", false, false, false, "e" ACUTE ".txt", "e.txt"},
      {TRemoveType::Diacritics, "", false, false, false, "\xC3\x89lan \xC3\xA7" "a.txt", "Elan ca.txt"},
      {TRemoveType::UpperCase, "", false, false, false, "AbC1.txt", "b1.txt"},
      {TRemoveType::LowerCase, "", false, false, false, "AbC1.txt", "AC1.txt"},
      {TRemoveType::UpperCase, "", false, false, false, "\xC3\x89l\xC3\xA0N.txt", "l\xC3\xA0.txt"},
      {TRemoveType::UpperCase, "", false, false, false, "E" ACUTE "a.txt", "a.txt"},
      {TRemoveType::LowerCase, "", false, false, false, "E" ACUTE "a" ACUTE "B.txt", "E" ACUTE "B.txt"},
      {TRemoveType::UpperCase, "", false, false, false, ACUTE "Ab.txt", ACUTE "b.txt"},
      {TRemoveType::CharList, "-_", false, false, false, "a-b_c.txt", "abc.txt"},
      {TRemoveType::CharList, "\xC3\x89", false, false, false, "\xC3\xA9\xC3\x89x.txt", "x.txt"},
      {TRemoveType::CharList, "\xC3\x89", false, true, false, "\xC3\xA9\xC3\x89x.txt", "\xC3\xA9x.txt"},
      {TRemoveType::CharList, "e", false, false, false, "e" ACUTE "xe.txt", "x.txt"},
      {TRemoveType::Numbers, "", false, false, false, "a1b2\xEF\xBC\x91.txt", "ab\xEF\xBC\x91.txt"},
      {TRemoveType::WordChars, "", false, false, false, "a_b-1\xC3\xA9.txt", "-\xC3\xA9.txt"},
      {TRemoveType::NonWordChars, "", false, false, false, "a_b-1\xC3\xA9.txt", "a_b1.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << RemoveTypeToStr(c.type) << " " << c.text << " on " << c.name);
    TBatchMethodRemove method;
    method.RemoveType = c.type;
    const std::string text = c.text;
    // For positions, the text before the colon is the start and the rest is the count. A start of
    // "c" means the place after it, and a count of "e" stops before it, so "c:e" removes just "d".
    if (c.type == TRemoveType::Position) {
      method.Start = text.substr(0, text.find(':'));
      method.Count = text.substr(text.find(':') + 1);
    }
    // Both fields get the text whatever the type is, since the type decides which one is read. In
    // a plain pattern "/" and "\" both split terms, and once one term has a "*", terms without it
    // remove nothing, so q stays in "abq".
    method.Pattern = text;
    method.CharList = text;
    method.Backwards = c.backwards;
    method.CaseSensitive = c.caseSensitive;
    method.RegularExpressions = c.regex;
    EXPECT_EQ(RunOnName(method, c.name), c.expected);
  }
}

TEST(BatchMethodRemove, TagsInPositionsAndPatterns) {
  test::TTestItems items;
  TRenInfo& item = items.Add("/p/12-ab-34.txt");
  auto meta = std::make_unique<TMetaData>();
  meta->AddValue("zzvalue", "ab");
  meta->AddValue("zzdigits", "34");
  item.SetMetaData(std::move(meta));
  TBatchMethodRemove method;
  method.Start = "<zzvalue>";  // searched as a text: the run starts after it
  // Just three characters follow "ab", so the count is cut down to them and "-34" goes.
  method.Count = "9";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(item.NewName, "12-ab.txt");

  item.NewName = "12-ab-34.txt";
  method.RemoveType = TRemoveType::Pattern;
  // With the tag replaced, the terms are "34" and "-". Both hyphens go, which shows that a plain
  // term removes all its matches.
  method.Pattern = "<zzdigits>/-";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(item.NewName, "12ab.txt");
}

TEST(BatchMethodRemove, FailuresMarkItems) {
  // A pattern that does not compile marks each selected item with 117 and the expression's own message.
  test::TTestItems items;
  TRenInfo& a = items.Add("/p/a1.txt");
  TRenInfo& b = items.Add("/p/b1.txt");
  // A bad expression replaces this earlier error, while the unbalanced brackets tested further
  // down leave it in place.
  b.SetErrorCode(kStatusFileExists);
  TBatchMethodRemove method;
  method.RemoveType = TRemoveType::Pattern;
  method.RegularExpressions = true;
  method.Pattern = "(\\d";
  test::ExecuteAlone(method, items.list);
  for (TRenInfo* item : items.list) {
    EXPECT_EQ(item->ErrorCode(), kStatusInvalidRegex);
    // The rest of the wording belongs to the expression library, so one word of it is enough here.
    EXPECT_NE(item->ErrorMessage.find("parenthesis"), std::string::npos) << item->ErrorMessage;
  }
  EXPECT_EQ(a.NewName, "a1.txt");

  // Unbalanced tag brackets: 116 on the selected items that hold no error yet, no name changes.
  a.SetErrorCode(kStatusOK);
  b.SetErrorCode(kStatusFileExists);
  method.RemoveType = TRemoveType::Position;
  method.RegularExpressions = false;
  method.Start = "1";
  method.Count = "<zzvalue";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidTag);
  EXPECT_EQ(b.ErrorCode(), kStatusFileExists);
  EXPECT_EQ(a.NewName, "a1.txt");

  a.SetErrorCode(kStatusOK);
  method.RemoveType = TRemoveType::Pattern;
  // One unbalanced term is enough to fail the whole pattern, even with a sound term before it.
  method.Pattern = "x/<y";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidTag);
}

TEST(BatchMethodRemove, JsonAndLegacyForms) {
  TBatchMethodRemove loaded;
  loaded.LoadFromJSON(TJson::object());
  EXPECT_EQ(loaded.SaveToJSON().dump(),
            R"({"methodname":"remove","active":true,"removetype":"position","start":"1","count":"1",)"
            R"("pattern":"","backwards":false,"applyto":"name","regularexpressions":false,)"
            R"("casesensitive":false,"charlist":""})");
  TBatchMethodRemove method;
  method.RemoveType = TRemoveType::CharList;
  method.CharList = "#";
  method.Start = "3";
  method.Count = "x";
  TBatchMethodRemove copy;
  copy.LoadFromJSON(method.SaveToJSON());
  EXPECT_EQ(copy.SaveToJSON(), method.SaveToJSON());
  // The tag text gives start and count even though the type is a character list.
  EXPECT_EQ(copy.GetTagText(), "3:x");
  // Type texts compare exactly.
  copy.LoadFromJSON(TJson::parse(R"({"removetype":"Numbers"})"));
  // An unknown type text falls back to the position type without an error, and the next line shows
  // the same for a number with no text of its own.
  EXPECT_EQ(copy.RemoveType, TRemoveType::Position);
  EXPECT_EQ(RemoveTypeToStr(static_cast<TRemoveType>(12)), "position");

  TNameValueList list;
  method.SaveToStrings(list);
  // The older form has no keys for type, pattern or character list, so only the position settings
  // are kept.
  EXPECT_EQ(list.Pairs(), (std::vector<TNameValueList::TPair>{{"start", "3"},
                                                              {"count", "x"},
                                                              {"backwards", "0"},
                                                              {"applyto", "name"},
                                                              {"regularexpressions", "0"}}));
  // A legacy entry is always of the position type.
  method.LoadFromText(R"(methodname:"remove";backwards:"1";applyto:"extension";)");
  // The object held a character list with "3" and "x" before loading, so these values come from
  // the defaults and not from the text.
  EXPECT_EQ(method.RemoveType, TRemoveType::Position);
  EXPECT_EQ(method.Start, "1");
  EXPECT_EQ(method.Count, "1");
  EXPECT_TRUE(method.Backwards);
  EXPECT_EQ(method.ApplyTo, TApplyTo::Extension);
  EXPECT_EQ(method.GetDisplayName(), "Remove");
}

}  // namespace
}  // namespace qorv
