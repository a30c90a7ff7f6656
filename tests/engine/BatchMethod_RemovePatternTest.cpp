/*
 * Checks a method that deletes matching text from the chosen name part. The pattern is either a
 * list of plain terms split at "/", with "*" as a wildcard, or one regular expression. Table rows
 * run from JSON settings to a final name and status, and the second test fixes the saved keys.
 */
#include "engine/BatchMethod_RemovePattern.h"

#include <gtest/gtest.h>

#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using Names = std::vector<std::string>;

TEST(BatchMethodRemovePattern, Table) {
  // The first pattern holds the terms " - " and "_", which turns "a - b_c_d" into "abcd". A
  // wildcard term removes one match only, so "(2)" survives. A folder name is a single part, so
  // its ".txt" loses letters too. Broken patterns mark items that hold no match as well.
  test::ExpectCases<TBatchMethodRemovePattern>({
      {R"j({"pattern":" - /_"})j", {"a - b_c_d.txt"}, {"abcd.txt"}},
      {R"j({"pattern":"ABC"})j", {"xabcyABC.txt"}, {"xy.txt"}},
      {R"j({"pattern":"ABC","casesensitive":true})j", {"xabcyABC.txt"}, {"xabcy.txt"}},
      {R"j({"pattern":"(*)"})j", {"a (1) b (2).txt"}, {"a  b (2).txt"}},
      // With a "*" anywhere, a term without one removes nothing.
      {R"j({"pattern":"(*)/b"})j", {"a (1) b.txt"}, {"a  b.txt"}},
      {R"j({"pattern":"\\s+","regularexpressions":true})j", {"a b\tc.txt"}, {"abc.txt"}},
      {R"j({"pattern":"É","regularexpressions":true})j", {"été.txt"}, {"t.txt"}},
      // A regular expression keeps its tags as they stand; an empty tag value skips it.
      {R"j({"pattern":"<zzmissing>a","regularexpressions":true})j", {"abc"}, {"abc"}},
      {R"j({"pattern":"<zzmissing>/b"})j", {"abc"}, {"ac"}},
      {R"j({"pattern":"t","applyto":"extension"})j", {"tt.txt"}, {"tt.x"}},
      {R"j({"pattern":"t"})j", {"tt.txt/"}, {".x"}},
      {R"j({"pattern":"a/b<"})j", {"abc"}, {"abc [116]"}},
      {R"j({"pattern":"(","regularexpressions":true})j", {"a(1)", "b", "c(3)"},
       {"a(1) [117]", "b [117]", "c(3) [117]"}},
  });
}

TEST(BatchMethodRemovePattern, KeysRoundTrip) {
  TBatchMethodRemovePattern method;
  method.Pattern = "x/y";
  method.CaseSensitive = true;
  method.RegularExpressions = true;
  method.ApplyTo = TApplyTo::Extension;
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"removepattern","active":true,"pattern":"x/y","casesensitive":true,)"
            R"("regularexpressions":true,"applyto":"extension"})");
  test::ExpectKeysRoundTrip(method);
  EXPECT_EQ(method.GetDisplayName(), "Remove pattern");
  EXPECT_EQ(method.GetTagText(), "x/y");
}

}  // namespace
}  // namespace qorv
