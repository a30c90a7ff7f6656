/*
 * Checks the swap method, which cuts a name at one occurrence of a separator and exchanges the two
 * sides, leaving the separator between them. The tests cover the choice of the cut, the item
 * statuses that let a swap happen, and the stored forms of the settings.
 */
#include "engine/BatchMethod_Swap.h"

#include <gtest/gtest.h>

#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using test::RunOnName;

TEST(BatchMethodSwap, SwapsAroundTheNthSeparator) {
  // The whole rest on each side moves: "a-b-c" cut at the first "-" gives "b-c-a", at the second
  // "c-a-b", and a third does not exist, so the name stays. A side may be empty, as in "-ab". In
  // "a---b--c" the search for "--" goes on after the first match, at index 3, so the second match
  // is at index 5; with overlaps it would be at index 2. The separator is case-sensitive, and an
  // empty one changes nothing.
  struct Case {
    const char* separator;
    int occurrence;
    TApplyTo applyTo;
    const char* name;
    const char* expected;
  } cases[] = {
      {" - ", 1, TApplyTo::Name, "John - Smith.mp3", "Smith - John.mp3"},
      {"-", 1, TApplyTo::Name, "a-b-c.txt", "b-c-a.txt"},
      {"-", 2, TApplyTo::Name, "a-b-c.txt", "c-a-b.txt"},
      {"-", 3, TApplyTo::Name, "a-b-c.txt", "a-b-c.txt"},
      {"-", 1, TApplyTo::Name, "-ab.txt", "ab-.txt"},
      {"--", 2, TApplyTo::Name, "a---b--c.txt", "c--a---b.txt"},  // occurrences do not overlap
      {"X", 1, TApplyTo::Name, "axb.txt", "axb.txt"},
      {"", 1, TApplyTo::Name, "a-b.txt", "a-b.txt"},
      {".", 1, TApplyTo::NameAndExtension, "a.txt", "txt.a"},
      {"\xC3\xA9", 1, TApplyTo::Name, "\xC3\xA0\xC3\xA9\xC3\xA8.txt", "\xC3\xA8\xC3\xA9\xC3\xA0.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBatchMethodSwap method;
    method.Separator = c.separator;
    method.Occurrence = c.occurrence;
    method.ApplyTo = c.applyTo;
    EXPECT_EQ(RunOnName(method, c.name), c.expected);
  }
}

TEST(BatchMethodSwap, OnlyItemsWithStatusExactly100) {
  test::TTestItems items;
  TRenInfo& ok = items.Add("/p/a-b.txt");
  TRenInfo& failed = items.Add("/p/c-d.txt");
  TRenInfo& okWithNote = items.Add("/p/e-f.txt");
  failed.SetErrorCode(kStatusInvalidTag);
  // This status is also a good one, but it is not 100, so the item is left out just like the
  // failed one.
  okWithNote.SetErrorCode(kStatusOKFilePair);
  TBatchMethodSwap method;
  method.Separator = "-";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(ok.NewName, "b-a.txt");
  EXPECT_EQ(failed.NewName, "c-d.txt");
  EXPECT_EQ(okWithNote.NewName, "e-f.txt");
}

TEST(BatchMethodSwap, JsonAndLegacyForms) {
  // Occurrence 0 behaves as 1 and is saved as 1 afterwards.
  TBatchMethodSwap method;
  method.LoadFromText(R"(methodname:"swap";separator:"-";applyto:"name";occurrence:"x";)");
  EXPECT_EQ(method.Occurrence, 0);
  EXPECT_EQ(RunOnName(method, "a-b-c.txt"), "b-c-a.txt");
  TNameValueList list;
  method.SaveToStrings(list);
  EXPECT_EQ(list.Pairs(), (std::vector<TNameValueList::TPair>{
                              {"separator", "-"}, {"applyto", "name"}, {"occurrence", "1"}}));
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"swap","active":true,"separator":"-","applyto":"name","occurrence":1})");

  TBatchMethodSwap copy;
  copy.LoadFromJSON(TJson::parse(R"({"separator":"_","applyto":"extension","occurrence":2})"));
  EXPECT_EQ(copy.Separator, "_");
  EXPECT_EQ(copy.ApplyTo, TApplyTo::Extension);
  EXPECT_EQ(copy.Occurrence, 2);
  copy.LoadFromJSON(TJson::object());
  // A missing key gives 0 and does not keep the 2 loaded before.
  EXPECT_EQ(copy.Occurrence, 0);
  EXPECT_EQ(copy.GetDisplayName(), "Swap");
}

}  // namespace
}  // namespace qorv
