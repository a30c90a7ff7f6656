/*
 * Checks how TDateTime values and durations turn into text and back, comparing parsed results
 * exactly with values built by EncodeDate and EncodeDateTime. ParseDateTimeISO and
 * ParseMetaDateTime answer unsuitable input in two ways: a text of unusable length gives 0, while
 * one of usable length with bad fields raises EConvertError. The tests share no variables, but the
 * universal-time cases hold only if the process runs in the time zone given above that test.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "base/Stuff_Dates.h"

namespace qorv {
namespace {

TEST(Stuff_Dates, FormatsTheFixedForm) {
  // Milliseconds are cut, not rounded: 9.999 seconds stay 09.
  EXPECT_EQ(FormatDateTimeISO(EncodeDateTime(2023, 7, 4, 15, 5, 9, 999)), "2023-07-04 15:05:09");
  EXPECT_EQ(FormatDateTimeISO(EncodeDate(5, 1, 2)), "0005-01-02 00:00:00");
  // Day 0 is 1899-12-30. The whole part of a negative value counts days back, but its fraction
  // still runs forward: -1 gives the 29th and .25 of a day gives 06:00.
  EXPECT_EQ(FormatDateTimeISO(-1.25), "1899-12-29 06:00:00");
  EXPECT_EQ(FormatDateTimeDisplay(EncodeDateTime(2023, 12, 31, 23, 59, 59, 0)), "2023-12-31 23:59:59");
}

TEST(Stuff_Dates, ParseDateTimeISO) {
  const TDateTime want = EncodeDateTime(2023, 7, 14, 18, 30, 5, 0);
  EXPECT_EQ(ParseDateTimeISO("2023-07-14 18:30:05"), want);
  EXPECT_EQ(ParseDateTimeISO("2023x07x14x18x30x05"), want);  // separators are not looked at
  // A blank may stand in for the leading digit of the hour, but not for the trailing one: "8 "
  // raises below.
  EXPECT_EQ(ParseDateTimeISO("2023-07-14  8:30:05"), EncodeDateTime(2023, 7, 14, 8, 30, 5, 0));
  EXPECT_EQ(ParseDateTimeISO("2023\xE5\xB9\xB4" "07\xE6\x9C\x88" "14\xE6\x97\xA5" "18:30:05"), want);  // 19 code points
  EXPECT_EQ(ParseDateTimeISO(FormatDateTimeISO(-1.25)), -1.25);
  // These are 20, 18, 0 and 20 characters long. The length alone decides, and outer blanks are not
  // trimmed here.
  for (const char* s : {"2023-07-14 18:30:05Z", "2023-07-14 18:30:0", "", " 2023-07-14 18:30:05"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(ParseDateTimeISO(s), 0);
  }
  // With 19 characters the fields are read, so an impossible date, hour 24, year 0 or a sign
  // inside a field raises instead of giving 0.
  for (const char* s : {"2023-13-14 18:30:05", "2023-02-29 18:30:05", "2023-0a-14 18:30:05", "2023-07-14 24:00:00",
                        "2023-07-14 8 :30:05", "0000-01-01 00:00:00", "2023-07-14 18:-1:05", "2023-07-14 18: +:05"}) {
    SCOPED_TRACE(s);
    EXPECT_THROW(ParseDateTimeISO(s), EConvertError);
  }
}

TEST(Stuff_Dates, ParseMetaDateTimeReadsMetadataForms) {
  const TDateTime want = EncodeDateTime(2023, 7, 14, 18, 30, 5, 0);
  // Blanks around the text are trimmed and what follows the seconds is ignored, even a zone
  // offset: +02:00 does not shift the time.
  for (const char* s : {"2023:07:14 18:30:05", "2023-07-14T18:30:05+02:00", "2023:07:14 18:30:05.123",
                        "  2023:07:14 18:30:05  ", "\t2023:07:14 18:30:05\r\n", "2023:07:14 18:30:05 garbage"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(ParseMetaDateTime(s), want);
  }
  EXPECT_EQ(ParseMetaDateTime("2023:07:14 18:30:0"), 0);  // 18 characters
  // The length is tested with the prefix still on: these 18 characters give 0, while
  // "utc2023:07:14 18:30" has 19 and raises.
  EXPECT_EQ(ParseMetaDateTime("utc2023:07:14 18:3"), 0);
  EXPECT_EQ(ParseMetaDateTime(""), 0);
}

// Universal times convert with the offset of their own date (TZ="CET-1CEST,M3.5.0,M10.5.0/3"), whatever the
// offset is today.
TEST(Stuff_Dates, ParseMetaDateTimeConvertsUniversalTime) {
  // January adds one hour and July two. On 26 March the clock jumps at 01:00 UTC, so one second of
  // universal time leads from 01:59:59 to 03:00:00 local time.
  struct Case {
    const char* text;
    TDateTime local;
  } cases[] = {
      {"UTC 2023-07-14 16:30:05", EncodeDateTime(2023, 7, 14, 18, 30, 5, 0)},
      {"utc2023-01-14T16:30:05Z", EncodeDateTime(2023, 1, 14, 17, 30, 5, 0)},
      {"Utc 2023:03:26 00:59:59", EncodeDateTime(2023, 3, 26, 1, 59, 59, 0)},
      {"UTC 2023:03:26 01:00:00", EncodeDateTime(2023, 3, 26, 3, 0, 0, 0)},
      {"UTC 2023:12:31 23:30:00", EncodeDateTime(2024, 1, 1, 0, 30, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseMetaDateTime(c.text), c.local);
  }
}

TEST(Stuff_Dates, ParseMetaDateTimeRaisesOnBadFields) {
  for (const char* s : {"2021:13:40 10:00:00", "    :  :     :  :  ", "2021:07:04 25:00:00", "abcd:07:04 10:00:00",
                        // 19 characters before trimming, fewer after: an error, never a read past the end
                        "utc2023:07:14 18:30", "2023:07:14 18:30   ", "UTC   2023:07:14 18"}) {
    SCOPED_TRACE(s);
    EXPECT_THROW(ParseMetaDateTime(s), EConvertError);
  }
}

// With false, the first ten characters are read as a date and the rest is ignored. Without the
// argument a full time is required, so a text lacking seconds raises.
TEST(Stuff_Dates, ReadDateTimeFieldsDateOnly) {
  EXPECT_EQ(ReadDateTimeFields("2021:07:04", false), EncodeDate(2021, 7, 4));
  EXPECT_EQ(ReadDateTimeFields("2021:07:04 13:05", false), EncodeDate(2021, 7, 4));
  EXPECT_THROW(ReadDateTimeFields("2021:07:0", false), EConvertError);
  EXPECT_THROW(ReadDateTimeFields("2021:02:30", false), EConvertError);
  EXPECT_THROW(ReadDateTimeFields("2021:07:04 13:05"), EConvertError);
}

TEST(Stuff_Dates, SplitDurationDropsMilliseconds) {
  long long h, m, s;
  SplitDuration(((1 * 60 + 2) * 60 + 3) * 1000 + 999, h, m, s);
  EXPECT_EQ(std::tie(h, m, s), std::make_tuple(1, 2, 3));
  SplitDuration(999, h, m, s);
  EXPECT_EQ(std::tie(h, m, s), std::make_tuple(0, 0, 0));
  // Hours do not wrap into days: 30 stays 30, and the remaining 59999 ms give 59 seconds.
  SplitDuration(30LL * 3600000 + 59999, h, m, s);
  EXPECT_EQ(std::tie(h, m, s), std::make_tuple(30, 0, 59));
}

// The largest unit that is not zero comes first and takes the plural; the units after it are
// printed even when zero and stay singular, as in "2mins, 5sec". A zero duration gives an empty
// text.
TEST(Stuff_Dates, FormatDuration) {
  struct Case {
    long long h, m, s;
    const char* want;
  } cases[] = {
      {0, 0, 0, ""},
      {0, 0, 1, "1sec"},
      {0, 0, 45, "45secs"},
      {0, 1, 0, "1min, 0sec"},
      {0, 2, 5, "2mins, 5sec"},
      {1, 0, 0, "1hr, 0min, 0sec"},
      {2, 30, 15, "2hrs, 30min, 15sec"},
      {0, 2, 0, "2mins, 0sec"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " " << c.m << " " << c.s);
    EXPECT_EQ(FormatDuration(c.h, c.m, c.s), c.want);
  }
}

}  // namespace
}  // namespace qorv
