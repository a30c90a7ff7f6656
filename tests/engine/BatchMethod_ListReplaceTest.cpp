#include "engine/BatchMethod_ListReplace.h"

#include <gtest/gtest.h>

#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using Names = std::vector<std::string>;

TEST(BatchMethodListReplace, Table) {
  test::ExpectCases<TBatchMethodListReplace>({
      // Each pair works on the result of the one before.
      {R"j({"replace":["a","b"],"replacewith":["b","c"]})j", {"ab.txt"}, {"cc.txt"}},
      {R"j({"replace":["A"],"replacewith":["x"],"casesensitive":true})j", {"aA"}, {"ax"}},
      {R"j({"replace":["","<zzmissing>","a"],"replacewith":["x","y","z"]})j", {"ab"}, {"zb"}},
      {R"j({"replace":["IMG*\\DSC*"],"replacewith":["x"]})j", {"IMG_1.jpg", "DSC_2.jpg"}, {"x.jpg", "x.jpg"}},
      {R"j({"replace":["my *"],"replacewith":["x"]})j", {"my photo.jpg"}, {"x.jpg"}},
      // A wildcard line makes wildcard patterns of all lines; one without "*" changes nothing.
      {R"j({"replace":["a","b*"],"replacewith":["1","2"]})j", {"abc"}, {"a2"}},
      {R"j({"replace":["(\\d+)"],"replacewith":["[\\1]"],"regularexpressions":true})j", {"a12b3"}, {"a[12]b[3]"}},
      // Lists of different lengths from a file: search lines without a partner are skipped.
      {R"j({"replace":["a","b"],"replacewith":["x"]})j", {"ab"}, {"xb"}},
      {R"j({"replace":["a"],"replacewith":["x","y<"]})j", {"ab"}, {"xb"}},
      {R"j({"replace":["a","b"]})j", {"ab"}, {"ab"}},
      // A broken expression marks the item; the other pairs still apply.
      {R"j({"replace":["(","a"],"replacewith":["x","y"],"regularexpressions":true})j", {"abc", "cab"},
       {"ybc [117]", "cyb [117]"}},
      {R"j({"replace":["a"],"replacewith":["x<"]})j", {"ab"}, {"ab [116]"}},
      {R"j({"replace":["a<"],"replacewith":["x"],"regularexpressions":true})j", {"ab"}, {"ab [116]"}},
      {R"j({"replace":["a*\\<b"],"replacewith":["x"]})j", {"ab"}, {"ab [116]"}},
      {R"j({"replace":["t"],"replacewith":["x"],"applyto":"extension"})j", {"t.txt"}, {"t.xxx"}},
  });
}

TEST(BatchMethodListReplace, SplitWildcardLine) {
  const struct {
    const char* line;
    Names pieces;
  } cases[] = {
      {"IMG*\\DSC*", {"IMG*", "DSC*"}},
      {"my *", {"my", "*"}},
      {"  x\t ", {"x"}},
      {"\"a b\"\\c", {"a b", "c"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"a\\", {"a", ""}},
      {"\\a", {"", "a"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWildcardLine(c.line), c.pieces) << c.line;
}

TEST(BatchMethodListReplace, KeysRoundTrip) {
  TBatchMethodListReplace method;
  method.ReplaceText = {"a", "", "c"};
  method.ReplaceWith = {"x", "y", ""};
  method.CaseSensitive = true;
  method.ApplyTo = TApplyTo::NameAndExtension;
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"listreplace","active":true,"replace":["a","","c"],"replacewith":["x","y",""],)"
            R"("casesensitive":true,"regularexpressions":false,"applyto":"nameandextension"})");
  test::ExpectKeysRoundTrip(method);
  TNameValueList list;
  method.SaveToStrings(list);
  EXPECT_EQ(list.Get("replace"), "a$?$13$:$$?$10$:$$?$13$:$$?$10$:$c$?$13$:$$?$10$:$");
  EXPECT_EQ(method.GetTagText(), "a\r\n\r\nc\r\n:x\r\ny\r\n\r\n");
  EXPECT_EQ(method.GetDisplayName(), "List replace");

  // Lines written by other systems end in LF or CR alone.
  TBatchMethodListReplace legacy;
  legacy.LoadFromText(R"(methodname:"listreplace";replace:"a$?$10$:$b$?$13$:$c";)");
  EXPECT_EQ(legacy.ReplaceText, (Names{"a", "b", "c"}));
  EXPECT_TRUE(legacy.ReplaceWith.empty());
}

}  // namespace
}  // namespace qorv
