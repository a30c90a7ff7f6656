#include "engine/TagArgs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "items/RunSettings.h"
#include "base/DateTime.h"
#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "engine/BatchRunContext.h"

namespace qorv {
namespace {

TEST(TagArgs, ReadingArguments) {
  const TTagArgs args{"12", "", "x", " -4"};
  EXPECT_EQ(TagArg(args, 2), "x");
  EXPECT_EQ(TagArg(args, 9), "");
  // Absent and empty arguments take the default; anything else must be a whole number.
  EXPECT_EQ(IntArg(args, 0, 7), 12);
  EXPECT_EQ(IntArg(args, 1, 7), 7);
  EXPECT_EQ(IntArg(args, 5, 7), 7);
  EXPECT_EQ(IntArg(args, 3, 7), -4);
  EXPECT_THROW(IntArg(args, 2, 7), EConvertError);
  EXPECT_THROW(IntArg({"4294967296"}, 0, 7), EConvertError);
  // Read with a default: never raises.
  EXPECT_EQ(IntArgDef(args, 2, 7), 7);
  EXPECT_EQ(IntArgDef(args, 0, 7), 12);
}

TEST(TagArgs, NumberWidths) {
  struct Case {
    long long value;
    int digits;
    bool hex;
    const char* expected;
  };
  const Case cases[] = {
      {7, 3, false, "007"},   {1234, 2, false, "1234"}, {-7, 3, false, "-007"}, {0, 0, false, "0"},
      {250, 3, true, "0FA"},  {-250, 1, true, "-FA"},
      {INT64_MIN, 1, false, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumberWidth(c.value, c.digits, c.hex), c.expected) << c.value;
  EXPECT_EQ(DigitCount(-100), 3);
  EXPECT_EQ(DigitCount(255, true), 2);
  EXPECT_EQ(DigitCount(INT64_MIN), 19);

  EXPECT_EQ(FormatNumberArg(7, {}), "7");
  EXPECT_EQ(FormatNumberArg(7, {"abc"}), "007");
  EXPECT_EQ(FormatTimePartArg(5, {}), "05");
  EXPECT_EQ(FormatTimePartArg(5, {"x"}), "5");
  EXPECT_EQ(FormatTimePartArg(5, {"xyz"}), "05");
  EXPECT_EQ(FormatYearArg(2024, {"ab"}), "24");
  EXPECT_EQ(FormatYearArg(2024, {"+1"}), "2024");
}

TEST(TagArgs, SizesAndTrackNumbers) {
  // Any fraction of a unit counts as a whole one.
  EXPECT_EQ(FormatFileSizeArg(1024, 1, {}), "1");
  EXPECT_EQ(FormatFileSizeArg(1025, 1, {}), "2");
  EXPECT_EQ(FormatFileSizeArg(0, 3, {}), "0");
  EXPECT_EQ(FormatFileSizeArg(5LL << 40, 4, {"000"}), "005");

  TBatchRunContext context;
  context.Settings.IncNrZeroPadding = true;
  context.BatchRunState().BatchItemCount = 150;
  EXPECT_EQ(FormatCounterArg(context, 7, {}, 12), "07");
  // Without a total: the wider of the first argument and the batch's item count.
  EXPECT_EQ(FormatCounterArg(context, 7, {}, 0), "007");
  EXPECT_EQ(FormatCounterArg(context, 7, {"0000"}, 0), "0007");
  EXPECT_EQ(FormatCounterArg(context, 0, {}, 12), "");
  context.Settings.IncNrZeroPadding = false;
  EXPECT_EQ(FormatCounterArg(context, 7, {"0000"}, 120), "7");
}

TEST(TagArgs, DateOffsetsAndNames) {
  const TDateTime base = EncodeDateTime(2024, 3, 10, 12, 0, 0, 0);
  // Every offset argument applies, unit-less amounts in the default unit; other arguments are skipped.
  EXPECT_EQ(ApplyDateOffsets(base, {"x", "+1", "-2h", "+"}, 'd'), EncodeDateTime(2024, 3, 11, 10, 0, 0, 0));
  EXPECT_EQ(ApplyDateOffsets(base, {"+1"}, 0), base);

  EXPECT_EQ(MonthLongName(12), "December");
  EXPECT_EQ(DayShortName(7), "Sun");
  for (int outside : {0, 13}) EXPECT_EQ(MonthShortName(outside), "") << outside;
  EXPECT_EQ(DayLongName(8), "");
  // 2024-03-10 is a Sunday, the last day of the week.
  EXPECT_EQ(FormatDayArg(base, {"Xxxx"}), "Sunday");

  SetTranslations({{"lang.month_03_long", "märz"}, {"lang.day_long_7", "sonntag"}});
  EXPECT_EQ(FormatMonthArg(3, {"XXXX"}), "MÄRZ");
  EXPECT_EQ(FormatMonthArg(3, {"Xxxx"}), "März");
  EXPECT_EQ(FormatMonthArg(3, {"XxXX"}), "März");
  EXPECT_EQ(FormatMonthArg(3, {"xXXX"}), "märz");
  EXPECT_EQ(FormatDayArg(base, {"XXXX"}), "SONNTAG");
  EXPECT_EQ(FormatMonthArg(3, {"Xxx"}), "Mar");
  ClearTranslations();
}

class TagArgsItemTest : public ::testing::Test {
 protected:
  TagArgsItemTest() : item_("/data/C:stuff/Film/a_ b _c.txt", true) { item_.NewName = "a_ b _c.txt"; }

  TRenInfo item_;
};

TEST_F(TagArgsItemTest, WordsFollowTheSeparatorSetting) {
  TRunSettings settings;
  settings.WordSeparators = WordSeparatorSet("_");
  // Blanks inside a word are trimmed; the last word has no separator after it and is never found.
  EXPECT_EQ(WordArg(item_, {"2"}, settings), "b");
  EXPECT_EQ(WordArg(item_, {"1"}, settings), "a");
  EXPECT_EQ(WordArg(item_, {"3"}, settings), "");
  const TRunSettings defaults;
  EXPECT_EQ(WordArg(item_, {"3"}, defaults), "c");
  EXPECT_EQ(WordArg(item_, {"4"}, defaults), "txt");
  EXPECT_EQ(WordArg(item_, {"-3"}, defaults), "a");
}

TEST_F(TagArgsItemTest, SubstringsAndFolders) {
  item_.NewName = "abcdef.txt";
  struct Case {
    TTagArgs args;
    const char* substr;
    const char* rsubstr;
  };
  const Case cases[] = {
      {{"1", "3"}, "abc", "def"},
      {{"5", "3"}, "ef", "ab"},  // fewer characters than asked for
      {{"2", "d"}, "bc", ""},
      {{"1", "2", "c"}, "de", "bc"},
      // Position 0 lies before the text from the start, and after it from the end.
      {{"0", "2"}, "", "f"},
      {{"1"}, "", ""},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubstrArg(item_, c.args), c.substr) << c.args.size();
    EXPECT_EQ(RSubstrArg(item_, c.args), c.rsubstr) << c.args.size();
  }

  EXPECT_EQ(FolderNameArg(item_, {}), "Film");
  EXPECT_EQ(FolderNameArg(item_, {"2"}), "Cstuff");
  EXPECT_EQ(FolderNameArg(item_, {"-2"}), "data");
  EXPECT_EQ(FolderNameArg(item_, {"x"}), "Film");
}

}  // namespace
}  // namespace qorv
