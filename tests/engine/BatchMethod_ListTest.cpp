/*
 * Checks renaming from a list, where each item takes the line at its own place. A table drives
 * most cases from JSON settings, and the other tests fill the fields directly to reach statuses,
 * random tags and the saved forms. In expected names a suffix such as " [116]" is the item's error
 * status after the run.
 */
#include "engine/BatchMethod_List.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/MethodTestSupport.h"
#include "engine/TagParser.h"

namespace qorv {
namespace {

using test::RunMethod;
using Names = std::vector<std::string>;

TEST(BatchMethodList, Table) {
  // A line end closes a line and opens no further one, so "z\r" is the last line of the first
  // case. An empty line between others still counts and yields ".jpg".
  test::ExpectCases<TBatchMethodList>({
      // Items past the last line keep their names; CR, LF and CRLF all end a line.
      {R"j({"newnames":"x\r\ny\nz\r"})j", {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"},
       {"x.jpg", "y.jpg", "z.jpg", "d.jpg", "e.jpg"}},
      {R"j({"newnames":"x\r\n\r\nz"})j", {"a.jpg", "b.jpg", "c/"}, {"x.jpg", ".jpg", "z"}},
      {R"j({"newnames":"png\r\n.gif","applyto":"extension"})j", {"a.jpg", "b"}, {"a.png", "b.gif"}},
      {R"j({"newnames":"x.y","applyto":"nameandextension"})j", {"a.jpg"}, {"x.y"}},
      // A line with unbalanced tags marks only its own item.
      {R"j({"newnames":"x<\ny"})j", {"a.jpg", "b.jpg"}, {"a.jpg [116]", "y.jpg"}},
      {R"j({"newnames":""})j", {"a.jpg"}, {"a.jpg"}},
  });
}

TEST(BatchMethodList, ReplacesEveryStatusAndTestsNoCondition) {
  test::TTestItems items;
  items.Add("/p/a.jpg").SetErrorCode(kStatusInvalidRegex);
  items.list[0]->ErrorMessage = "bad";
  items.Add("/p/b.jpg").SetErrorCode(kStatusFileExists);
  TBatchMethodList method;
  method.NewNames = {"x", "y<"};
  // The pattern fits neither name, so "x.jpg" below shows that the condition is not consulted.
  method.Condition.SetActive(true);
  method.Condition.SetPattern("nothing like these");
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(test::NewNames(items), (Names{"x.jpg", "b.jpg [116]"}));
  EXPECT_EQ(items.list[0]->ErrorMessage, "");
}

TEST(BatchMethodList, RandomValuesDifferAcrossItems) {
  if (TBatchRunContext().TagParser().FindTag("rand") == nullptr) GTEST_SKIP() << "the tag table has no <Rand> yet";
  TBatchMethodList method;
  const Names names = RunMethod(method, R"({"newnames":"<Rand:1:3>\n<Rand:1:3>\n<Rand:1:3>"})", {"a", "a", "a"});
  // All three values must differ, so one drawn for an item may not come up again for a later one.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
}

TEST(BatchMethodList, KeysRoundTrip) {
  TBatchMethodList method;
  method.NewNames = {"a", "", "c"};
  method.ApplyTo = TApplyTo::Extension;
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"list","active":true,"applyto":"extension","newnames":"a\r\n\r\nc\r\n"})");
  test::ExpectKeysRoundTrip(method);
  TNameValueList list;
  method.SaveToStrings(list);
  // The legacy form writes each control character as its decimal code between "$?$" and "$:$", so
  // CR LF becomes 13, then 10.
  EXPECT_EQ(list.Get("newnames"), "a$?$13$:$$?$10$:$$?$13$:$$?$10$:$c$?$13$:$$?$10$:$");
  EXPECT_EQ(method.GetTagText(), "a\r\n\r\nc\r\n");
  EXPECT_EQ(method.GetDisplayName(), "List");
}

}  // namespace
}  // namespace qorv
