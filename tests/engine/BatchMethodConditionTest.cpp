/*
 * Checks the condition that decides whether an item passes, by comparing one of its texts with a
 * pattern. A condition picks a field, applies a match type and may invert the outcome; being
 * inactive or having an empty pattern bypasses all of that. The tests also cover the JSON form and
 * the enum texts it is built from. Most conditions come from one helper, which goes through the
 * setters because the limit and the regex depend on the pattern.
 */
#include <gtest/gtest.h>

#include "items/RenInfo.h"
#include "engine/BatchMethodCondition.h"

namespace qorv {
namespace {

TBatchMethodCondition MakeCondition(TConditionField field, TConditionMatchType matchType, std::string pattern) {
  TBatchMethodCondition c;
  c.Field = field;
  c.SetMatchType(matchType);
  c.SetPattern(std::move(pattern));
  c.SetActive(true);
  return c;
}

TEST(BatchMethodCondition, EachFieldTestsItsText) {
  // Name leaves the extension out while NewName holds the whole file name, and extensions carry no
  // dot. Path ends in a slash; NewPath is set without one, and the slash is added when it is
  // joined with the new name.
  TRenInfo item("/data/Photos/photo.JPG", true);
  item.NewPath = "/data/Sorted";
  item.NewName = "Shot.jpeg";
  using F = TConditionField;
  const struct {
    F field;
    const char* text;
  } cases[] = {
      {F::Name, "photo"},
      {F::NewName, "Shot.jpeg"},
      {F::Ext, "JPG"},
      {F::NewExt, "jpeg"},
      {F::Path, "/data/Photos/"},
      {F::PathAndName, "/data/Photos/photo.JPG"},
      {F::NewPathAndName, "/data/Sorted/Shot.jpeg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ConditionFieldToStr(c.field));
    // "equals" ignores ASCII case only, so the tested text must be exactly this one.
    EXPECT_TRUE(MakeCondition(c.field, TConditionMatchType::Equals, c.text).Matches(item));
    // The extra character rules out a mere prefix match.
    EXPECT_FALSE(MakeCondition(c.field, TConditionMatchType::Equals, std::string(c.text) + "x").Matches(item));
  }

  // Both names are photo.jpg, yet "ends with jpg" holds for NewName alone, since Name is just
  // "photo".
  TRenInfo renamed("/p/photo.jpg", true);
  renamed.NewName = "photo.jpg";
  EXPECT_TRUE(MakeCondition(F::NewName, TConditionMatchType::EndsWith, "jpg").Matches(renamed));
  EXPECT_FALSE(MakeCondition(F::Name, TConditionMatchType::EndsWith, "jpg").Matches(renamed));
}

TEST(BatchMethodCondition, MatchTypesAndInversion) {
  // "Étude-Photo_01": 14 characters, 15 bytes.
  TRenInfo item("/p/\xC3\x89tude-Photo_01.txt", true);
  using M = TConditionMatchType;
  // Contains, StartsWith and Regex ignore case for É too, unlike Equals. Regex searches within the
  // name, so "photo_\d+$" matches without covering its start. Length limits are strict: with 15
  // bytes, shorter than 16 holds and shorter than 15 does not. Blanks around the number are
  // ignored.
  const struct {
    M matchType;
    const char* pattern;
    bool expected;
  } cases[] = {
      {M::Contains, "PHOTO", true},
      {M::Contains, "\xC3\xA9tude", true},  // non-ASCII letters in another case
      {M::Contains, "photos", false},
      {M::StartsWith, "\xC3\xA9T", true},
      {M::StartsWith, "tude", false},
      {M::EndsWith, "_01", true},
      {M::EndsWith, "PHOTO", false},
      {M::Equals, "\xC3\x89TUDE-photo_01", true},
      {M::Equals, "\xC3\xA9tude-photo_01", false},  // only ASCII letters fold
      {M::Regex, "photo_\\d+$", true},
      {M::Regex, "^\xC3\xA9", true},                // case-insensitive
      {M::Regex, "^photo", false},
      {M::LengthShorter, "16", true},
      {M::LengthShorter, "15", false},              // bytes, not characters
      {M::LengthShorter, " 5 ", false},
      {M::LengthLonger, "14", true},
      {M::LengthLonger, "\t15 ", false},
      {M::LengthShorter, "five", false},            // Limit 0: never true
      {M::LengthLonger, "five", false},
      {M::LengthLonger, "0", false},
      {M::LengthLonger, "-3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << ConditionMatchTypeToStr(c.matchType) << " " << c.pattern);
    TBatchMethodCondition condition = MakeCondition(TConditionField::Name, c.matchType, c.pattern);
    EXPECT_EQ(condition.Matches(item), c.expected);
    // Inversion applies to the final result, so a length condition with the unusable limit "five"
    // never matches as it stands but matches once inverted.
    condition.NotMatching = true;
    EXPECT_EQ(condition.Matches(item), !c.expected);
  }
  EXPECT_EQ(MakeCondition(TConditionField::Name, M::LengthShorter, " 5 ").Limit(), 5);
  EXPECT_EQ(MakeCondition(TConditionField::Name, M::LengthShorter, "five").Limit(), 0);
}

TEST(BatchMethodCondition, InactiveOrEmptyPatternLetsEverythingThrough) {
  TRenInfo item("/p/a.txt", true);
  // Not inverted, comparing "a" with "" or "zzz" would fail, so passing shows that the comparison
  // is skipped. Inverted, passing shows that the skip itself is not turned round.
  for (bool inverted : {false, true}) {
    TBatchMethodCondition empty = MakeCondition(TConditionField::Name, TConditionMatchType::Equals, "");
    empty.NotMatching = inverted;
    EXPECT_TRUE(empty.Matches(item));
    TBatchMethodCondition inactive = MakeCondition(TConditionField::Name, TConditionMatchType::Equals, "zzz");
    inactive.SetActive(false);
    inactive.NotMatching = inverted;
    EXPECT_TRUE(inactive.Matches(item));
  }
}

TEST(BatchMethodCondition, InvalidRegexRaisesAtEveryMatch) {
  TRenInfo item("/p/a.txt", true);
  TBatchMethodCondition condition;
  condition.SetMatchType(TConditionMatchType::Regex);
  condition.SetPattern("(a");  // inactive: never compiled
  EXPECT_TRUE(condition.Matches(item));
  condition.SetActive(true);
  EXPECT_THROW(condition.Matches(item), ERegexError);
  // The second call proves that a failed compile is not remembered as a pass. A corrected pattern
  // then takes effect without activating the condition again.
  EXPECT_THROW(condition.Matches(item), ERegexError);
  condition.SetPattern("(a)");
  EXPECT_TRUE(condition.Matches(item));
}

TEST(BatchMethodCondition, JsonRoundTrip) {
  TBatchMethodCondition saved = MakeCondition(TConditionField::NewPathAndName, TConditionMatchType::LengthLonger, "7");
  saved.NotMatching = true;
  const TJson json = saved.SaveToJSON();
  // Comparing the dumped text fixes the order of the members as well as their values.
  EXPECT_EQ(json.dump(),
            R"({"pattern":"7","field":"newpathandname","match":"lengthlonger","notmatching":true,"active":true})");

  TBatchMethodCondition loaded;
  loaded.LoadFromJSON(json);
  EXPECT_EQ(loaded.SaveToJSON(), json);
  EXPECT_EQ(loaded.Limit(), 7);  // derived fields rebuilt

  // Missing or empty members give a new condition's values; texts are read in any letter case.
  loaded.LoadFromJSON(TJson::parse(R"({"field":"", "match":"REGEX", "pattern":"x"})"));
  // The same object was loaded before with notmatching and active set to true; both are false now,
  // so nothing of an earlier load survives.
  EXPECT_EQ(loaded.SaveToJSON().dump(),
            R"({"pattern":"x","field":"name","match":"regex","notmatching":false,"active":false})");
}

TEST(BatchMethodCondition, EnumTexts) {
  // Both enums have the values 0 to 6. A new enumerator needs a higher bound here, and the
  // out-of-range 7 below has to move with it.
  for (int i = 0; i < 7; ++i) {
    const auto field = static_cast<TConditionField>(i);
    const auto matchType = static_cast<TConditionMatchType>(i);
    EXPECT_EQ(StrToConditionField(ConditionFieldToStr(field)), field);
    EXPECT_EQ(StrToConditionMatchType(ConditionMatchTypeToStr(matchType)), matchType);
  }
  EXPECT_EQ(StrToConditionField("PathAndName"), TConditionField::PathAndName);
  EXPECT_EQ(StrToConditionMatchType(""), TConditionMatchType::Contains);

  // Returning "no error" turns a missing throw into a readable text mismatch.
  auto message = [](auto fn) -> std::string {
    try {
      fn();
    } catch (const Exception& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([] { StrToConditionField("size"); }), "Unknown ConditionField (size)");
  EXPECT_EQ(message([] { StrToConditionMatchType("like"); }), "Unknown ConditionMatchType (like)");
  EXPECT_EQ(message([] { ConditionFieldToStr(static_cast<TConditionField>(7)); }), "Unknown ConditionField (7)");
  EXPECT_EQ(message([] { ConditionMatchTypeToStr(static_cast<TConditionMatchType>(9)); }),
            "Unknown ConditionMatchType (9)");
  TBatchMethodCondition c;
  // An unknown text raises, whereas a missing or empty one falls back to the default.
  EXPECT_THROW(c.LoadFromJSON(TJson::parse(R"({"match":"near"})")), Exception);
}

}  // namespace
}  // namespace qorv
