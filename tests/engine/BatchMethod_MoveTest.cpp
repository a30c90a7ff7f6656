/*
 * Checks a method that cuts a run of characters out of the chosen name part and puts it back
 * elsewhere. Start, length and target are strings, so each can hold a number, a text to search for
 * or a tag that is replaced per item. The table fixes the position arithmetic, and the later tests
 * cover tags, error statuses and the two saved forms.
 */
#include "engine/BatchMethod_Move.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

using test::RunOnName;

TEST(BatchMethodMove, MovesRuns) {
  struct Case {
    // A number is a position counted from 1, and 0 leaves the name alone. Other text is searched
    // for and the run starts after it, so "c" up to "e" cuts just "d".
    const char* from;
    const char* count;
    // When the run moves right, its last character lands on this place: "bc" sent to 6 gives
    // "adefbcgh", with c sixth. When it moves left, its first character does: "ef" sent to 2 gives
    // "aefbcdgh", with e second.
    const char* to;
    // With backwards, places count from the end and the run extends to the left. For "2", "2", "6"
    // the run is "fg", and its g takes the third place, where c stood as sixth from the end.
    bool relative, backwards, regex;
    const char* name;
    const char* expected;
  } cases[] = {
      {"2", "2", "6", false, false, false, "abcdefgh.txt", "adefbcgh.txt"},
      {"5", "2", "2", false, false, false, "abcdefgh.txt", "aefbcdgh.txt"},
      {"1", "2", "8", false, false, false, "abcdefgh.txt", "cdefghab.txt"},   // at the end of the shortened text
      {"1", "2", "99", false, false, false, "abcdefgh.txt", "cdefghab.txt"},
      {"7", "9", "1", false, false, false, "abcdefgh.txt", "ghabcdef.txt"},   // a count past the end
      {"0", "2", "5", false, false, false, "abcdefgh.txt", "abcdefgh.txt"},
      {"2", "0", "5", false, false, false, "abcdefgh.txt", "abcdefgh.txt"},
      {"2", "2", "3", true, false, false, "abcdefgh.txt", "adebcfgh.txt"},    // the target counts from the run
      {"c", "e", "1", false, false, false, "abcdefgh.txt", "dabcefgh.txt"},   // after "c", up to "e"
      {"2", "2", "6", false, true, false, "abcdefgh.txt", "afgbcdeh.txt"},
      {"1", "3", "5", false, true, false, "abcdefgh.txt", "afghbcde.txt"},
      // A backward run that would reach before the text moves only what the text holds.
      {"7", "3", "1", false, true, false, "abcdefgh.txt", "cdefabgh.txt"},
      {"\\d", "2", "1", false, false, true, "\xC3\xA9" "b1cd.txt", "cd\xC3\xA9" "b1.txt"},
      {"2", "2", "1", false, false, false, "\xC3\xA9\xC3\xA0\xC3\xA8\xC3\xBC.txt",
       "\xC3\xA0\xC3\xA8\xC3\xA9\xC3\xBC.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ":" << c.count << ":" << c.to << " on " << c.name);
    TBatchMethodMove method;
    method.MoveFrom = c.from;
    method.MoveCount = c.count;
    method.MoveTo = c.to;
    method.Relative = c.relative;
    method.Backwards = c.backwards;
    method.RegularExpressions = c.regex;
    // Places count characters, not bytes: in the last case two accented letters of two UTF-8 bytes
    // each move to the front whole.
    EXPECT_EQ(RunOnName(method, c.name), c.expected);
  }
}

TEST(BatchMethodMove, TagsAndFailures) {
  test::TTestItems items;
  TRenInfo& a = items.Add("/p/x-ab-y.txt");
  TRenInfo& b = items.Add("/p/b.txt");
  auto meta = std::make_unique<TMetaData>();
  meta->AddValue("zzvalue", "-ab");
  a.SetMetaData(std::move(meta));
  TBatchMethodMove method;
  method.MoveFrom = "1";
  // In "x-ab-y" the run from place 1 stops before "-ab", so it is just "x", which target 99 then
  // puts at the end.
  method.MoveCount = "<zzvalue>";  // up to the text the tag gives
  method.MoveTo = "99";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.NewName, "-ab-yx.txt");

  // A regular-expression error: 117 with the message, the name unchanged, the next item still done.
  method.RegularExpressions = true;
  method.MoveFrom = "(";
  method.MoveCount = "1";
  // The run above renamed this item, so the name is set again to show that a failed run leaves it
  // as it was.
  a.NewName = "x.txt";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidRegex);
  EXPECT_FALSE(a.ErrorMessage.empty());
  EXPECT_EQ(a.NewName, "x.txt");
  EXPECT_EQ(b.ErrorCode(), kStatusInvalidRegex);

  // Unbalanced tag brackets overwrite any earlier status of the selected items.
  method.RegularExpressions = false;
  method.MoveFrom = "1";
  method.MoveTo = "<zzvalue";
  // Both items now enter with an error, since the first still holds the regular-expression status
  // from the run before.
  b.SetErrorCode(kStatusFileExists);
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidTag);
  EXPECT_EQ(b.ErrorCode(), kStatusInvalidTag);
}

TEST(BatchMethodMove, JsonAndLegacyForms) {
  TBatchMethodMove method;
  method.LoadFromJSON(TJson::object());
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"move","active":true,"movefrom":"1","movecount":"1","moveto":"1","relative":false,)"
            R"("backwards":false,"applyto":"name","regularexpressions":false})");
  method.MoveFrom = "a";
  method.MoveTo = "b";
  method.MoveCount = "c";
  method.Backwards = true;
  // The tag text joins start, target and count, an order that differs from the saved keys.
  EXPECT_EQ(method.GetTagText(), "a:b:c");
  TBatchMethodMove copy;
  copy.LoadFromJSON(method.SaveToJSON());
  EXPECT_EQ(copy.SaveToJSON(), method.SaveToJSON());

  TNameValueList list;
  method.SaveToStrings(list);
  EXPECT_EQ(list.Pairs(), (std::vector<TNameValueList::TPair>{{"movefrom", "a"},
                                                              {"movecount", "c"},
                                                              {"moveto", "b"},
                                                              {"relative", "0"},
                                                              {"backwards", "1"},
                                                              {"applyto", "name"},
                                                              {"regularexpressions", "0"}}));
  // Loading replaces the whole state: keys absent from the text return to their defaults, so
  // "a:b:c" becomes "1:1:1" and Backwards is cleared.
  copy.LoadFromText(R"(methodname:"move";relative:"1";applyto:"nameandextension";)");
  EXPECT_EQ(copy.GetTagText(), "1:1:1");
  EXPECT_TRUE(copy.Relative);
  EXPECT_FALSE(copy.Backwards);
  EXPECT_EQ(copy.ApplyTo, TApplyTo::NameAndExtension);
  EXPECT_EQ(copy.GetDisplayName(), "Move");
}

}  // namespace
}  // namespace qorv
