/*
 * Checks the trim method through its settings, its item condition and its saved forms. The first
 * test feeds one file name per table row through RunOnName and compares the resulting name. The
 * second runs the method over a two-item list, where the condition decides which item is changed.
 * The last saves and reloads settings as JSON and as the older name/value text, and checks which
 * defaults fill in for keys that are absent.
 */
#include "engine/BatchMethod_Trim.h"

#include <gtest/gtest.h>

#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using test::RunOnName;

// Only the part chosen by ApplyTo is trimmed. With Extension the text after the dot is what
// counts, so "a_.__t_" becomes "a_.t" and the underscore before the dot stays. A name made up
// wholly of trimmed characters ends up empty, leaving ".txt". Inverse matching removes what is not
// in the set: "abc" turns "a1b2c3" into "abc".
TEST(BatchMethodTrim, TrimsByLocationAndSet) {
  struct Case {
    const char* characters;
    TTrimLocation location;
    bool caseSensitive, inverse;
    TApplyTo applyTo;
    const char* name;
    const char* expected;
  } cases[] = {
      {" .,_-", TTrimLocation::StartAndEnd, false, false, TApplyTo::Name, "__a_b__.txt", "a_b.txt"},
      {" .,_-", TTrimLocation::All, false, false, TApplyTo::Name, "__a_b__.txt", "ab.txt"},
      {" .,_-", TTrimLocation::Start, false, false, TApplyTo::Name, "--x.txt", "x.txt"},
      {" .,_-", TTrimLocation::End, false, false, TApplyTo::Name, "--x.txt", "--x.txt"},
      {" .,_-", TTrimLocation::End, false, false, TApplyTo::Name, "x--.txt", "x.txt"},
      {"abc", TTrimLocation::All, false, true, TApplyTo::Name, "a1b2c3.txt", "abc.txt"},
      {"X", TTrimLocation::All, false, false, TApplyTo::Name, "xaX.txt", "a.txt"},
      {"X", TTrimLocation::All, true, false, TApplyTo::Name, "xaX.txt", "xa.txt"},
      {"_", TTrimLocation::StartAndEnd, false, false, TApplyTo::Extension, "a_.__t_", "a_.t"},
      {"_", TTrimLocation::StartAndEnd, false, false, TApplyTo::NameAndExtension, "_a._", "a."},
      {" .,_-", TTrimLocation::StartAndEnd, false, false, TApplyTo::Name, "_-_.txt", ".txt"},
      // Whole characters, never their bytes: "é" in the set leaves "è" (which shares its first byte) alone.
      {"\xC3\xA9", TTrimLocation::All, true, false, TApplyTo::Name, "\xC3\xA9" "a\xC3\xA8" ".txt",
       "a\xC3\xA8.txt"},
      {"\xC3\xA9", TTrimLocation::StartAndEnd, false, true, TApplyTo::Name, "x\xC3\xA9y\xC3\xA9z.txt",
       "\xC3\xA9y\xC3\xA9.txt"},
      // Letter case is folded for ASCII letters only.
      {"\xC3\x89", TTrimLocation::All, false, false, TApplyTo::Name, "\xC3\xA9\xC3\x89.txt", "\xC3\xA9.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh method for each row keeps one row's settings from reaching the next.
    TBatchMethodTrim method;
    method.Characters = c.characters;
    method.Location = c.location;
    method.CaseSensitive = c.caseSensitive;
    method.InverseMatch = c.inverse;
    method.ApplyTo = c.applyTo;
    EXPECT_EQ(RunOnName(method, c.name), c.expected);
  }
}

TEST(BatchMethodTrim, ConditionSelectsItems) {
  test::TTestItems items;
  TRenInfo& a = items.Add("/p/_a_.txt");
  TRenInfo& b = items.Add("/p/_b_.txt");
  b.SetErrorCode(kStatusFileExists);  // no status gate: the method sets no status
  TBatchMethodTrim method;
  method.Characters = "_";
  method.Condition.SetActive(true);
  // Equals compares with the name without its extension, so "_b_" selects "_b_.txt" and "_a_.txt"
  // keeps its underscores.
  method.Condition.SetPattern("_b_");
  method.Condition.SetMatchType(TConditionMatchType::Equals);
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.NewName, "_a_.txt");
  EXPECT_EQ(b.NewName, "b.txt");
  EXPECT_EQ(b.ErrorCode(), kStatusFileExists);
}

TEST(BatchMethodTrim, JsonAndLegacyForms) {
  TBatchMethodTrim method;
  method.Characters = "#";
  method.Location = TTrimLocation::All;
  method.InverseMatch = true;
  method.CaseSensitive = true;
  method.ApplyTo = TApplyTo::Extension;
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"trim","active":true,"characters":"#","location":"all","applyto":"extension",)"
            R"("casesensitive":true,"inversematch":true})");
  TBatchMethodTrim copy;
  copy.LoadFromJSON(method.SaveToJSON());
  EXPECT_EQ(copy.SaveToJSON(), method.SaveToJSON());

  // The copy still holds "#" and inverse matching from the load above, so this shows that absent
  // keys go back to their defaults. It also shows that the location is read without regard to
  // letter case.
  copy.LoadFromJSON(TJson::parse(R"({"location":"START"})"));
  EXPECT_EQ(copy.Characters, " .,_-");
  EXPECT_EQ(copy.Location, TTrimLocation::Start);
  EXPECT_FALSE(copy.InverseMatch);
  EXPECT_EQ(test::ErrorText([&] { copy.LoadFromJSON(TJson::parse(R"({"location":"middle"})")); }),
            "Location not recognized (middle)");
  // The cast makes a value outside the enumeration to reach the error for an unknown location.
  EXPECT_EQ(test::ErrorText([] { TrimLocationToStr(static_cast<TTrimLocation>(9)); }), "Unknown Location (9)");

  // The legacy form has no location and no inverse matching: it trims both ends.
  TNameValueList list;
  // The method still has location All and inverse matching set, and neither appears among the
  // pairs.
  method.SaveToStrings(list);
  EXPECT_EQ(list.Pairs(), (std::vector<TNameValueList::TPair>{
                              {"characters", "#"}, {"applyto", "extension"}, {"casesensitive", "1"}}));
  TBatchMethodTrim legacy;
  legacy.LoadFromText(R"(methodname:"trim";applyto:"name";)");
  EXPECT_EQ(legacy.Characters, " .,_-");
  EXPECT_EQ(legacy.Location, TTrimLocation::StartAndEnd);
  EXPECT_FALSE(legacy.CaseSensitive);
  // The name part " a. " loses its spaces and its dot, all in the default set, while the extension
  // is untouched.
  EXPECT_EQ(RunOnName(legacy, " a. .txt"), "a.txt");
  EXPECT_EQ(legacy.GetDisplayName(), "Trim");
}

}  // namespace
}  // namespace qorv
