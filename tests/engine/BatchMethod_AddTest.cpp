#include "engine/BatchMethod_Add.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/MethodTestSupport.h"
#include "engine/TagParser.h"
#include "metadata/MetaData.h"

namespace qorv {
namespace {

using test::RunMethod;
using Names = std::vector<std::string>;

TEST(BatchMethodAdd, Table) {
  test::ExpectCases<TBatchMethodAdd>({
      {R"j({"position":"1","add":"x"})j", {"abc.txt", "abc/"}, {"xabc.txt", "xabc"}},
      {R"j({"position":"3","add":"x"})j", {"abc.txt"}, {"abxc.txt"}},
      {R"j({"position":"10","add":"x"})j", {"abc.txt"}, {"abcx.txt"}},
      {R"j({"position":"0","add":"x"})j", {"abc.txt"}, {"abc.txt"}},
      {R"j({"add":"x"})j", {"abc.txt"}, {"xabc.txt"}},
      // A text is found ignoring letter case; the insertion follows it. Not found: nothing added.
      {R"j({"position":"B","add":"x"})j", {"abc.txt", "acd.txt"}, {"abxc.txt", "acd.txt"}},
      {R"j({"position":"\"3\"","add":"x"})j", {"a3b3"}, {"a3xb3"}},
      // From the end: 0 is the end, a count past the start puts the text in front; a text is found with its
      // letter case, its last occurrence, and the insertion goes before it.
      {R"j({"position":"0","add":"x","backwards":true})j", {"abc.txt"}, {"abcx.txt"}},
      {R"j({"position":"1","add":"x","backwards":true})j", {"abc.txt"}, {"abxc.txt"}},
      {R"j({"position":"3","add":"x","backwards":true})j", {"abc.txt"}, {"xabc.txt"}},
      {R"j({"position":"4","add":"x","backwards":true})j", {"abc.txt"}, {"xabc.txt"}},
      {R"j({"position":"5","add":"x","backwards":true})j", {"abc.txt"}, {"xabc.txt"}},
      {R"j({"position":"b","add":"x","backwards":true})j", {"abcb", "aBc"}, {"abcxb", "aBc"}},
      // Regular expressions: after the match; no match puts the text in front.
      {R"j({"position":"\\d+","add":"x","regularexpressions":true})j", {"ab12cd", "abc"}, {"ab12xcd", "xabc"}},
      // Positions count characters in every mode.
      {R"j({"position":"2","add":"x"})j", {"éa"}, {"éxa"}},
      {R"j({"position":"É","add":"x"})j", {"éa"}, {"éxa"}},
      {R"j({"position":"a","add":"x","regularexpressions":true})j", {"éab"}, {"éaxb"}},
      {R"j({"position":"1","add":"é","backwards":true})j", {"ñø"}, {"ñéø"}},
      {R"j({"position":"1","add":"x","applyto":"extension"})j", {"a.txt"}, {"a.xtxt"}},
      {R"j({"position":"1","add":"x","applyto":"nameandextension","backwards":true})j", {"a.txt"}, {"a.txxt"}},
      {R"j({"position":"1","add":"x<"})j", {"abc"}, {"abc [116]"}},
      {R"j({"position":"<zz","add":"x"})j", {"abc"}, {"abc [116]"}},
      {R"j({"position":"(","add":"x","regularexpressions":true})j", {"a", "b", "c"},
       {"a [117]", "b [117]", "c [117]"}},
  });
}

TEST(BatchMethodAdd, TagsInBothTexts) {
  test::TTestItems items;
  const char* values[] = {"2", "c"};
  for (const char* value : values) {
    TRenInfo& item = items.Add("/p/a2bc.txt");
    auto meta = std::make_unique<TMetaData>();
    meta->AddValue("zzvalue", value);
    item.SetMetaData(std::move(meta));
  }
  TBatchMethodAdd method;
  method.Position = "<zzvalue>";  // a tag giving digits is searched as text
  method.AddText = "[<zzvalue>]";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(test::NewNames(items), (Names{"a2[2]bc.txt", "a2bc[c].txt"}));
}

TEST(BatchMethodAdd, RandomValuesDifferAcrossItems) {
  if (TBatchRunContext().TagParser().FindTag("rand") == nullptr) GTEST_SKIP() << "the tag table has no <Rand> yet";
  TBatchMethodAdd method;
  const Names names = RunMethod(method, R"({"add":"<Rand:1:3>"})", {"a", "a", "a"});
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
}

TEST(BatchMethodAdd, KeysRoundTrip) {
  TBatchMethodAdd method;
  method.Position = "b";
  method.AddText = "x";
  method.Backwards = true;
  method.ApplyTo = TApplyTo::Extension;
  method.RegularExpressions = true;
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"add","active":true,"position":"b","add":"x","backwards":true,"applyto":"extension",)"
            R"("regularexpressions":true})");
  test::ExpectKeysRoundTrip(method);
  TBatchMethodAdd legacy;
  legacy.LoadFromText(R"(methodname:"add";add:"y";backwards:"yes";)");
  EXPECT_EQ(legacy.Position, "1");
  EXPECT_FALSE(legacy.Backwards);
  EXPECT_EQ(legacy.GetTagText(), "1:y");
  EXPECT_EQ(legacy.GetDisplayName(), "Add");
}

}  // namespace
}  // namespace qorv
