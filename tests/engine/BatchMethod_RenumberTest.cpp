/*
 * Checks a method that rewrites one number inside a name, either by adding a difference to it or
 * by counting through the item list. The relative cases run on single names, while the absolute
 * ones need whole lists, because an item's number and its zero padding depend on its place and on
 * the list's length. The last tests cover the condition, statuses and saved forms.
 */
#include "engine/BatchMethod_Renumber.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using test::RunOnName;

// Sets just the fields a relative change reads. NewNumber, Skip, NegativeNumbers and ApplyTo keep
// their values, so callers set those themselves.
void SetRelative(TBatchMethodRenumber& method, int position, int difference, TZeroPadMode pad, int length) {
  method.NumberPosition = position;
  method.Change = TRenumberChange::Relative;
  method.NumberDifference = difference;
  method.ZeroPad = pad;
  method.NumberLength = length;
}

TEST(BatchMethodRenumber, RelativeChanges) {
  struct Case {
    // The position picks the number to change, counted from 1 at the left. With 0, or with 4 in a
    // name that has three numbers, nothing changes. A number too large to read still counts as
    // one.
    int position, difference;
    // Auto keeps the old width, so 0007 plus 5 gives 0012. A minus sign comes on top of that
    // width: 0007 minus 10 gives -0003. Manual pads to the given length but does not shorten a
    // longer number.
    TZeroPadMode pad;
    int length;
    // Decides whether a hyphen before the digits is a minus. In "x-5" plus 1, off gives 6 with the
    // hyphen kept, and on gives -4. With "-05" plus 10 the sum is positive, so the hyphen goes and
    // "x05" remains.
    bool negative;
    TApplyTo applyTo;
    const char* name;
    const char* expected;
  } cases[] = {
      {1, 5, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "IMG_0007.jpg", "IMG_0012.jpg"},
      {1, -10, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "IMG_0007.jpg", "IMG_-0003.jpg"},
      {2, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "a1b22c333.txt", "a1b23c333.txt"},
      {4, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "a1b22c333.txt", "a1b22c333.txt"},
      {0, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "a1.txt", "a1.txt"},
      {1, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "x-5.txt", "x-6.txt"},
      {1, 1, TZeroPadMode::Auto, 0, true, TApplyTo::Name, "x-5.txt", "x-4.txt"},
      {1, 10, TZeroPadMode::Auto, 0, true, TApplyTo::Name, "x-05.txt", "x05.txt"},
      {1, 0, TZeroPadMode::Manual, 4, false, TApplyTo::Name, "n7.txt", "n0007.txt"},
      {1, 0, TZeroPadMode::Manual, 4, false, TApplyTo::Name, "n12345.txt", "n12345.txt"},
      {1, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Extension, "file.001", "file.002"},
      {1, 1, TZeroPadMode::No, 0, false, TApplyTo::Name, "IMG_0007.jpg", "IMG_8.jpg"},
      {1, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "\xC3\xA9t\xC3\xA9 09.txt", "\xC3\xA9t\xC3\xA9 10.txt"},
      // Too large for 64 bits: the name stays as it is; so does a sum that would overflow.
      {1, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "n99999999999999999999.txt", "n99999999999999999999.txt"},
      {1, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "n9223372036854775807.txt", "n9223372036854775807.txt"},
      {2, 1, TZeroPadMode::Auto, 0, false, TApplyTo::Name, "n99999999999999999999 1.txt",
       "n99999999999999999999 2.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBatchMethodRenumber method;
    SetRelative(method, c.position, c.difference, c.pad, c.length);
    method.NegativeNumbers = c.negative;
    method.ApplyTo = c.applyTo;
    EXPECT_EQ(RunOnName(method, c.name), c.expected);
  }
}

TEST(BatchMethodRenumber, AbsoluteNumbersFollowListPositions) {
  struct Case {
    // Item i, counted from 0, gets newNumber plus i times skip. Automatic padding takes the wider
    // of the first and last numbers without their signs: from 100 by -10, twelve items end at -10,
    // written "-010" because 100 has three digits.
    int count, newNumber, skip;
    TZeroPadMode pad;
    const char* first;
    const char* second;
    const char* last;
  } cases[] = {
      {120, 1, 1, TZeroPadMode::Auto, "p001", "p002", "p120"},
      {10, 1, 2, TZeroPadMode::Auto, "p01", "p03", "p19"},     // the width comes from the last number, 19
      {12, 100, -10, TZeroPadMode::Auto, "p100", "p090", "p-010"},
      {3, -100, 1, TZeroPadMode::Auto, "p-100", "p-099", "p-098"},
      {3, 8, 1, TZeroPadMode::No, "p8", "p9", "p10"},
      {3, 8, 1, TZeroPadMode::Manual, "p0008", "p0009", "p0010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} items from {} by {}", c.count, c.newNumber, c.skip));
    test::TTestItems items;
    // The names are all the same, so differences in the results come from the list positions
    // alone.
    for (int i = 0; i < c.count; ++i) items.Add("/p/p5.txt");
    TBatchMethodRenumber method;
    method.NumberPosition = 1;
    method.NewNumber = c.newNumber;
    method.Skip = c.skip;
    method.ZeroPad = c.pad;
    // Set in each case, but only manual padding reads it: the automatic cases end up with two or
    // three digits.
    method.NumberLength = 4;
    test::ExecuteAlone(method, items.list);
    EXPECT_EQ(items[0].NewName, std::string(c.first) + ".txt");
    EXPECT_EQ(items[1].NewName, std::string(c.second) + ".txt");
    EXPECT_EQ(items[static_cast<std::size_t>(c.count) - 1].NewName, std::string(c.last) + ".txt");
  }
}

TEST(BatchMethodRenumber, ConditionLeavesGapsAndSetsNoStatus) {
  test::TTestItems items;
  items.Add("/p/a1.txt");
  items.Add("/p/b1.txt");
  items.Add("/p/a2.txt");
  // The method must leave this status as it is, and must still rename the item.
  items[2].SetErrorCode(kStatusFileExists);
  TBatchMethodRenumber method;
  method.NumberPosition = 1;
  method.NewNumber = 1;
  method.Skip = 1;
  method.Condition.SetActive(true);
  method.Condition.SetPattern("a");
  method.Condition.SetMatchType(TConditionMatchType::StartsWith);
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(items[0].NewName, "a1.txt");
  EXPECT_EQ(items[1].NewName, "b1.txt");
  // The number is the item's place among all items, not among the matching ones. The second item
  // fails the condition but uses up 2, so the third gets 3.
  EXPECT_EQ(items[2].NewName, "a3.txt");
  EXPECT_EQ(items[2].ErrorCode(), kStatusFileExists);
}

TEST(BatchMethodRenumber, JsonAndLegacyForms) {
  TBatchMethodRenumber defaults;
  defaults.LoadFromJSON(TJson::object());
  EXPECT_EQ(defaults.SaveToJSON().dump(),
            R"({"methodname":"renumber","active":true,"numberposition":1,"change":"absolute","newnumber":1,)"
            R"("numberdifference":1,"skip":1,"zeropad":"auto","numberlength":3,"applyto":"name",)"
            R"("negativenumbers":false})");
  TBatchMethodRenumber method;
  SetRelative(method, 2, -4, TZeroPadMode::No, 3);
  // Differs from the difference on purpose: the older form below must write -4, not this 9.
  method.NewNumber = 9;
  TBatchMethodRenumber copy;
  copy.LoadFromJSON(method.SaveToJSON());
  EXPECT_EQ(copy.SaveToJSON(), method.SaveToJSON());
  copy.LoadFromJSON(TJson::parse(R"({"change":"RELATIVE","zeropad":"Manual"})"));
  EXPECT_EQ(copy.Change, TRenumberChange::Relative);
  EXPECT_EQ(copy.ZeroPad, TZeroPadMode::Manual);
  // Unknown words fall back to the defaults without an error, replacing the Relative and Manual
  // loaded just before.
  copy.LoadFromJSON(TJson::parse(R"({"change":"other","zeropad":"other"})"));
  EXPECT_EQ(copy.Change, TRenumberChange::Absolute);
  EXPECT_EQ(copy.ZeroPad, TZeroPadMode::Auto);

  // One legacy key holds the new number or the difference, whichever the change uses.
  TNameValueList list;
  method.SaveToStrings(list);
  EXPECT_EQ(list.Pairs(), (std::vector<TNameValueList::TPair>{{"numberposition", "2"},
                                                              {"change", "relative"},
                                                              {"newnumber", "-4"},
                                                              {"skip", "0"},
                                                              {"zeropad", "no"},
                                                              {"numberlength", "3"},
                                                              {"applyto", "name"},
                                                              {"negativenumbers", "0"}}));
  TBatchMethodRenumber legacy;
  // The number goes into both NewNumber and NumberDifference, so it holds whichever change is
  // used. A skip that is not a number becomes 1, and the missing position and length become 1 and
  // 3.
  legacy.LoadFromText(R"(change:"relative";newnumber:"-4";skip:"x";negativenumbers:"1";)");
  EXPECT_EQ(legacy.NumberPosition, 1);
  EXPECT_EQ(legacy.NewNumber, -4);
  EXPECT_EQ(legacy.NumberDifference, -4);
  EXPECT_EQ(legacy.Skip, 1);
  EXPECT_EQ(legacy.NumberLength, 3);
  EXPECT_TRUE(legacy.NegativeNumbers);
  EXPECT_EQ(legacy.GetDisplayName(), "Renumber");
}

}  // namespace
}  // namespace qorv
