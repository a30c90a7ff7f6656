/*
 * Checks the replace method from its settings text down to the new names. Most cases load JSON
 * settings and run them over a list of names; an expected name followed by a number in brackets is
 * an item that ended with that status. Where each item needs its own expression, the items are
 * built by hand and a tag reads the expression from their metadata. The last tests pin the stored
 * forms of the settings and the helpers that split the search text.
 */
#include "engine/BatchMethod_Replace.h"

#include <gtest/gtest.h>

#include "engine/MethodTestSupport.h"
#include "metadata/MetaData.h"

namespace qorv {
namespace {

using test::RunMethod;
using Names = std::vector<std::string>;

TEST(BatchMethodReplace, Table) {
  // A slash or backslash separates the terms, and each match of a term becomes the same text:
  // "a/b" with "x" turns "abcab" into "xxcxx". The empty terms in "a//" add nothing. Occurrences
  // count from 1, so 2 in "banana" hits the a at index 3 and gives "banxna"; a number past the
  // last match or below zero leaves the name alone. With the expression "A+" a whole run is one
  // match, hence "aaX[aa]".
  test::ExpectCases<TBatchMethodReplace>({
      {R"({"replace":"a/b","replacewith":"x"})", {"abcab.txt"}, {"xxcxx.txt"}},
      {R"({"replace":"a//","replacewith":"x"})", {"abcab.txt"}, {"xbcxb.txt"}},
      {R"({"replace":"a\\b","replacewith":"x"})", {"abcab.txt"}, {"xxcxx.txt"}},
      // One "*" anywhere makes every term a wildcard pattern; one without "*" changes nothing.
      {R"({"replace":"x*y/foo","replacewith":"-"})", {"foo.txt", "axbyc.txt"}, {"foo.txt", "a-c.txt"}},
      {R"({"replace":"_*","replacewith":""})", {"IMG_1234 copy.jpg"}, {"IMG.jpg"}},
      {R"({"replace":"a","replacewith":"x","occurrence":2})", {"banana"}, {"banxna"}},
      {R"({"replace":"a","replacewith":"x","occurrence":9})", {"banana"}, {"banana"}},
      {R"({"replace":"a","replacewith":"x","occurrence":-1})", {"banana"}, {"banana"}},
      {R"({"replace":"A","replacewith":"x"})", {"banana"}, {"bxnxnx"}},
      {R"({"replace":"A","replacewith":"x","casesensitive":true})", {"banana"}, {"banana"}},
      {R"j({"replace":"(\\d+)-(\\d+)","replacewith":"\\2-\\1","regularexpressions":true})j", {"12-345.txt"},
       {"345-12.txt"}},
      {R"({"replace":"A+","replacewith":"[$0]","regularexpressions":true,"occurrence":2})", {"aaXaa"}, {"aaX[aa]"}},
      {R"({"replace":"A","replacewith":"x","regularexpressions":true,"casesensitive":true})", {"Aa"}, {"xa"}},
      {R"({"replace":"é","replacewith":"e"})", {"été.txt"}, {"ete.txt"}},
      // The part of the name the method edits.
      {R"({"replace":"jpg","replacewith":"x"})", {"photo.jpg", "photo.jpg/"}, {"photo.jpg", "photo.x"}},
      {R"({"replace":"jpg","replacewith":"jpeg","applyto":"extension"})", {"jpg.jpg"}, {"jpg.jpeg"}},
      {R"({"replace":".","replacewith":"_","applyto":"nameandextension"})", {"a.b.c"}, {"a_b_c"}},
      // A term whose tags give an empty text is skipped.
      {R"({"replace":"<zzmissing>/a","replacewith":"x"})", {"abc"}, {"xbc"}},
      // Unbalanced tags in either text: 116, no change.
      {R"({"replace":"a<","replacewith":"x"})", {"abc"}, {"abc [116]"}},
      {R"({"replace":"a","replacewith":"x>"})", {"abc"}, {"abc [116]"}},
      {R"({"replace":"a<","replacewith":"x","regularexpressions":true})", {"abc"}, {"abc [116]"}},
  });
}

TEST(BatchMethodReplace, RegexErrorMarksTheItemAndGoesOn) {
  TBatchMethodReplace method;
  const Names names = {"a(1).txt", "b(2).txt", "c(3).txt"};
  EXPECT_EQ(RunMethod(method, R"({"replace":"(","replacewith":"x","regularexpressions":true})", names),
            (Names{"a(1).txt [117]", "b(2).txt [117]", "c(3).txt [117]"}));

  // The expression comes from each item's metadata: only the item whose expression is broken fails.
  test::TTestItems items;
  const char* patterns[] = {"a", "(", "c"};
  for (int i = 0; i < 3; ++i) {
    TRenInfo& item = items.Add("/p/" + names[i]);
    auto meta = std::make_unique<TMetaData>();
    meta->AddValue("zzvalue", patterns[i]);
    item.SetMetaData(std::move(meta));
  }
  // The method still holds the replacement "x" and the regular expression switch from the JSON run
  // above; only the search text changes. With the switch off, "(" would be plain text and no item
  // would fail.
  method.ReplaceText = "<zzvalue>";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(test::NewNames(items), (Names{"x(1).txt", "b(2).txt [117]", "x(3).txt"}));
  EXPECT_FALSE(items.list[1]->ErrorMessage.empty());
  EXPECT_EQ(items.list[1]->ErrorMessage.find("TRegExpr"), std::string::npos);
}

TEST(BatchMethodReplace, KeysRoundTrip) {
  TBatchMethodReplace method;
  method.ReplaceText = "a/b";
  method.ReplaceWith = "x";
  method.CaseSensitive = true;
  method.RegularExpressions = true;
  method.ApplyTo = TApplyTo::NameAndExtension;
  method.Occurrence = 3;
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"replace","active":true,"replace":"a/b","replacewith":"x","casesensitive":true,)"
            R"("regularexpressions":true,"applyto":"nameandextension","occurrence":3})");
  test::ExpectKeysRoundTrip(method);
  TNameValueList list;
  method.SaveToStrings(list);
  EXPECT_EQ(list.Get("occurrence"), "3");
  EXPECT_EQ(list.Get("casesensitive"), "1");

  TBatchMethodReplace legacy;
  // The legacy form stores a set switch as "1", so "true" reads as off. A number that does not
  // parse becomes 0.
  legacy.LoadFromText(R"(methodname:"replace";replace:"x";casesensitive:"true";occurrence:"two";)");
  EXPECT_FALSE(legacy.CaseSensitive);
  EXPECT_EQ(legacy.Occurrence, 0);
  EXPECT_EQ(legacy.ApplyTo, TApplyTo::Name);
  EXPECT_EQ(legacy.GetTagText(), "x:");
  EXPECT_EQ(legacy.GetDisplayName(), "Replace");
}

TEST(BatchMethodReplace, TermHelpers) {
  const TSearchTerms plain = MakeSearchTerms("a/b\\<c>", false);
  EXPECT_EQ(plain.Terms, (Names{"a", "b", "<c>"}));
  EXPECT_FALSE(plain.Wildcard);
  EXPECT_EQ(plain.Status, kStatusOK);
  // An empty text still gives one term, not an empty list.
  EXPECT_EQ(MakeSearchTerms("", false).Terms, (Names{""}));
  EXPECT_TRUE(MakeSearchTerms("x/a*", false).Wildcard);
  // Opening and closing brackets are equal in number here, two of each, but "b>" closes a tag that
  // is not open. Counting them would not find the error.
  EXPECT_EQ(MakeSearchTerms("<a>/b>/<c", false).Status, kStatusInvalidTag);
  const TSearchTerms regex = MakeSearchTerms("a/b*", true);
  EXPECT_EQ(regex.Terms, (Names{"a/b*"}));
  EXPECT_FALSE(regex.Wildcard);
  // Only a backslash before a digit is a group; the one before "x" and the one at the end stay as
  // they are.
  EXPECT_EQ(BackslashGroupsToDollars("\\1-\\x\\"), "$1-\\x\\");
}

}  // namespace
}  // namespace qorv
