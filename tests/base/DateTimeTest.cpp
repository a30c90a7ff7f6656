/*
 * Checks the conversions between calendar fields, date values, Unix time and local time, and the
 * formatting of date values as text. A date value is a double whose whole part counts days from
 * 1899-12-30 and whose fraction is the time of day, so most date tests build one, change or
 * convert it, and hand it to a helper that decodes it and compares all seven fields. The format
 * tests pass one fixed set of separators and names, which keeps their texts independent of the
 * locale. The zone tests and the last format test instead rest on TZ and LC_ALL of the test
 * process, so they need the environment their comments name.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "base/DateTime.h"
#include "base/Errors.h"

namespace qorv {
namespace {

// Initialized by position throughout the tests, so reordering the members would silently change
// the meaning of the case tables.
struct TFields {
  int y, mo, d, h, mi, s, ms;
};

TFields Decode(TDateTime dt) {
  TFields f{};
  DecodeDateTime(dt, f.y, f.mo, f.d, f.h, f.mi, f.s, f.ms);
  return f;
}

// Compares the seven fields as one tuple, so a mismatch is one failure that shows the raw value
// too. The check is non-fatal: a loop over cases goes on after it.
void ExpectFields(TDateTime dt, TFields want) {
  const TFields got = Decode(dt);
  EXPECT_EQ(std::tie(got.y, got.mo, got.d, got.h, got.mi, got.s, got.ms),
            std::tie(want.y, want.mo, want.d, want.h, want.mi, want.s, want.ms))
      << "value " << dt;
}

// Day 0 is 1899-12-30, so 1900-01-01 is 2. Adding 31 days of January and 28 of February gives 61
// for 1900-03-01, which shows that 1900 has no February 29. The rows for year 1 and year 9999 are
// the two ends of the supported range.
TEST(DateTime, EncodesDaysSince18991230) {
  struct Case {
    int y, mo, d;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0},      {1899, 12, 29, -1},      {1900, 1, 1, 2},        {1900, 3, 1, 61},
      {1970, 1, 1, 25569},    {2000, 1, 1, 36526},     {2024, 2, 29, 45351},   {1, 1, 1, -693593},
      {9999, 12, 31, 2958465}, {1600, 2, 29, -109512},
  };
  for (const auto& c : cases) {
    // Failures inside ExpectFields are reported at the helper's own line; the trace tells which
    // row caused them.
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
    // Exact comparison works here because whole days, like the quarter days below, have an exact
    // double representation.
    EXPECT_EQ(EncodeDate(c.y, c.mo, c.d), c.serial);
    ExpectFields(c.serial, {c.y, c.mo, c.d, 0, 0, 0, 0});
  }
  EXPECT_EQ(EncodeTime(18, 0, 0, 0), 0.75);
  EXPECT_EQ(EncodeDateTime(2000, 1, 1, 6, 0, 0, 0), 36526.25);
}

// Below zero the whole part still names the day, while the size of the fraction is added as time:
// -1.25 is day -1 plus a quarter day, 06:00 on 12-29. So -1.75, the smaller number, is the later
// moment of that day, and plain comparison or subtraction misorders such values.
TEST(DateTime, NegativeValuesCountTheTimeForwardFromMidnight) {
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  ExpectFields(-1.25, {1899, 12, 29, 6, 0, 0, 0});
  ExpectFields(-1.75, {1899, 12, 29, 18, 0, 0, 0});
  // Day 0 has no sign: -0.5 and 0.5 are both noon of 1899-12-30.
  ExpectFields(-0.5, {1899, 12, 30, 12, 0, 0, 0});
  ExpectFields(0.5, {1899, 12, 30, 12, 0, 0, 0});
  ExpectFields(EncodeDateTime(1066, 10, 14, 9, 30, 15, 500), {1066, 10, 14, 9, 30, 15, 500});
}

// Each row has exactly one field out of range, so a row that is accepted points at the missing
// check.
TEST(DateTime, InvalidFieldsAreRefused) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
  } cases[] = {
      {2023, 2, 29, 0, 0, 0, 0},  {2024, 2, 30, 0, 0, 0, 0},  {1900, 2, 29, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0, 0},  {2023, 0, 1, 0, 0, 0, 0},   {2023, 13, 1, 0, 0, 0, 0},  {2023, 4, 31, 0, 0, 0, 0},
      {2023, 1, 0, 0, 0, 0, 0},   {2023, 1, 1, 24, 0, 0, 0},  {2023, 1, 1, 0, 60, 0, 0},  {2023, 1, 1, 0, 0, 60, 0},
      {2023, 1, 1, 0, 0, 0, 1000}, {2023, 1, 1, -1, 0, 0, 0}, {2023, -1, 1, 0, 0, 0, 0},  {2023, 1, 1, 0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s
                                    << "." << c.ms);
    // A marker value: the refused call must leave its output argument untouched.
    TDateTime dt = 42;
    EXPECT_FALSE(TryEncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, dt));
    EXPECT_EQ(dt, 42);
    EXPECT_THROW(EncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), EConvertError);
  }
}

TEST(DateTime, RoundTripsEveryMonthOfTheRange) {
  // 7 shares no factor with 400, and over 400 years are visited, so the steps still reach every
  // position of the 400-year leap cycle.
  for (int y = 1; y <= 9999; y += 7) {
    for (int mo = 1; mo <= 12; ++mo) {
      const int d = DaysInMonth(y, mo);
      // Spreads the milliseconds over 0 to 999 without randomness; year 1, month 1 gives 38.
      const int ms = (y * 37 + mo) % 1000;
      // The last second of a month and its first midnight are where a rounding error would show up
      // as a wrong day or month.
      ExpectFields(EncodeDateTime(y, mo, d, 23, 59, 59, ms), {y, mo, d, 23, 59, 59, ms});
      ExpectFields(EncodeDateTime(y, mo, 1, 0, 0, 0, ms), {y, mo, 1, 0, 0, 0, ms});
    }
  }
}

TEST(DateTime, MillisecondRoundingCarriesIntoTheNextDay) {
  // 23:59:59.9995 rounds up to a full day: midnight of the next day, never second 60 or hour 24.
  const TDateTime lateJan1 = EncodeDate(2023, 1, 1) + 86399.9996 / 86400;
  ExpectFields(lateJan1, {2023, 1, 2, 0, 0, 0, 0});
  EXPECT_EQ(DayOfWeek(lateJan1), 2);  // Monday, the day it rounds to
  ExpectFields(EncodeDate(2023, 12, 31) + 86399.9996 / 86400, {2024, 1, 1, 0, 0, 0, 0});
  // 59.9994 seconds is 999.4 ms past second 59, which rounds down to 999, so nothing carries; the
  // 999.6 ms above rounds to 1000 and does.
  ExpectFields(EncodeDate(2023, 1, 1) + 86399.9994 / 86400, {2023, 1, 1, 23, 59, 59, 999});
  // Before 1899-12-30 the carry goes forward too: late on 12-29 becomes midnight of 12-30.
  ExpectFields(-1 - 86399.9996 / 86400, {1899, 12, 30, 0, 0, 0, 0});
}

TEST(DateTime, OutOfRangeValuesDecodeToZeros) {
  // The first two values lie one day outside each end of the range. NaN compares false with
  // everything, so a check that only asks whether a value is too small or too large would let it
  // through.
  for (double v : {-693594.0, 2958466.0, 1e300, -1e300, std::nan("")}) {
    SCOPED_TRACE(v);
    ExpectFields(v, {0, 0, 0, 0, 0, 0, 0});
    // 0 lies outside the weekday numbers 1 to 7 and so marks an invalid date.
    EXPECT_EQ(DayOfWeek(v), 0);
  }
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
  EXPECT_EQ(DayOfWeek(0), 7);                        // 1899-12-30, Saturday
  // Rounding -1.75 down would give day -2, a Thursday; the day is the whole part, -1.
  EXPECT_EQ(DayOfWeek(-1.75), 6);                    // 1899-12-29, Friday
  EXPECT_EQ(DayOfWeek(EncodeDate(2023, 7, 16)), 1);  // Sunday
  // 0.99 of a day is 23:45:36, still Friday: a late time alone must not move the weekday.
  EXPECT_EQ(DayOfWeek(EncodeDate(2023, 7, 14) + 0.99), 6);
  EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);  // Monday
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  // Divisible by 100 but not by 400, hence a common year, unlike 2000.
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  // A month outside 1 to 12 gives length 0 and raises nothing.
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_EQ(DaysInMonth(2023, 0), 0);
}

// The month is moved first and the day then cut to the length of the target month: 2023-11-30 plus
// 27 months lands in February 2026 and becomes the 28th. The last two rows cross day 0, where
// keeping 06:00 means going from -1.25 to 30.25 and back.
TEST(DateTime, IncMonthClampsTheDayAndKeepsTheTime) {
  struct Case {
    TFields from;
    long long months;
    TFields to;
  } cases[] = {
      {{2023, 1, 31, 10, 20, 30, 400}, 1, {2023, 2, 28, 10, 20, 30, 400}},
      {{2024, 1, 31, 0, 0, 0, 0}, 1, {2024, 2, 29, 0, 0, 0, 0}},
      {{2024, 3, 31, 0, 0, 0, 0}, -1, {2024, 2, 29, 0, 0, 0, 0}},
      {{2023, 5, 31, 0, 0, 0, 0}, 1, {2023, 6, 30, 0, 0, 0, 0}},
      {{2023, 12, 15, 0, 0, 0, 0}, 1, {2024, 1, 15, 0, 0, 0, 0}},
      {{2023, 1, 15, 0, 0, 0, 0}, -1, {2022, 12, 15, 0, 0, 0, 0}},
      {{2023, 1, 15, 0, 0, 0, 0}, -13, {2021, 12, 15, 0, 0, 0, 0}},
      {{2023, 11, 30, 0, 0, 0, 0}, 27, {2026, 2, 28, 0, 0, 0, 0}},
      {{1899, 12, 29, 6, 0, 0, 0}, 1, {1900, 1, 29, 6, 0, 0, 0}},
      {{1900, 1, 29, 6, 0, 0, 0}, -1, {1899, 12, 29, 6, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto& f = c.from;
    SCOPED_TRACE(testing::Message() << f.y << "-" << f.mo << "-" << f.d << " + " << c.months);
    ExpectFields(IncMonth(EncodeDateTime(f.y, f.mo, f.d, f.h, f.mi, f.s, f.ms), c.months), c.to);
  }
  // Without a count the step is one year. February 29 survives only when the target year is a leap
  // year, as 2028 and 1924 are.
  ExpectFields(IncYear(EncodeDate(2024, 2, 29)), {2025, 2, 28, 0, 0, 0, 0});
  ExpectFields(IncYear(EncodeDate(2024, 2, 29), 4), {2028, 2, 29, 0, 0, 0, 0});
  ExpectFields(IncYear(EncodeDate(2024, 2, 29), -100), {1924, 2, 29, 0, 0, 0, 0});
}

TEST(DateTime, IncrementsCrossDay0AndStopAtTheRangeEnds) {
  const TDateTime morning = EncodeDateTime(1899, 12, 30, 6, 0, 0, 0);  // 0.25
  EXPECT_EQ(IncDay(morning, -1), -1.25);  // plain arithmetic would give -0.75, the evening of 12-30
  ExpectFields(IncHour(morning, -12), {1899, 12, 29, 18, 0, 0, 0});
  // Plain addition would give -1.75 + 0.5 = -1.25, which is 06:00 on 12-29, a whole day too early.
  ExpectFields(IncHour(-1.75, 12), {1899, 12, 30, 6, 0, 0, 0});
  ExpectFields(IncMinute(EncodeDate(2023, 12, 31), -1), {2023, 12, 30, 23, 59, 0, 0});
  ExpectFields(IncSecond(EncodeDateTime(2023, 12, 31, 23, 59, 59, 0)), {2024, 1, 1, 0, 0, 0, 0});
  ExpectFields(IncDay(EncodeDate(2024, 2, 28), 2), {2024, 3, 1, 0, 0, 0, 0});

  const TDateTime last = EncodeDateTime(9999, 12, 31, 12, 0, 0, 0);
  const TDateTime first = EncodeDate(1, 1, 1);
  EXPECT_THROW(IncDay(last), EConvertError);
  // Noon plus 12 hours is midnight of year 10000, the first moment past the range; the 11 hours in
  // the last check still fit.
  EXPECT_THROW(IncHour(last, 12), EConvertError);
  EXPECT_THROW(IncSecond(first, -1), EConvertError);
  EXPECT_THROW(IncMonth(first, -1), EConvertError);
  EXPECT_THROW(IncYear(last), EConvertError);
  // 2^60 years turned into months no longer fits in 64 bits, so a huge count must be refused
  // before it can overflow and wrap back into the range.
  EXPECT_THROW(IncYear(last, 1LL << 60), EConvertError);
  EXPECT_THROW(IncSecond(last, 1LL << 62), EConvertError);
  EXPECT_THROW(IncDay(std::nan(""), 1), EConvertError);
  ExpectFields(IncHour(last, 11), {9999, 12, 31, 23, 0, 0, 0});
}

TEST(DateTime, UnixTimeHasNoZoneAndKeepsMilliseconds) {
  EXPECT_EQ(DateTimeToUnix(EncodeDate(1970, 1, 1)), 0);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2023, 7, 14, 18, 30, 5, 250)), 1689359405.25);
  // 12-29 is 25570 days before 1970: -25570 * 86400 + 21600 seconds for 06:00. The time is added
  // here too, even though the value is negative.
  EXPECT_EQ(DateTimeToUnix(-1.25), -2209226400.0);  // 1899-12-29 06:00
  ExpectFields(UnixToDateTime(1689359405.25), {2023, 7, 14, 18, 30, 5, 250});
  EXPECT_EQ(UnixToDateTime(-2209226400.0), -1.25);
  EXPECT_THROW(UnixToDateTime(1e12), EConvertError);
  EXPECT_THROW(UnixToDateTime(std::nan("")), EConvertError);
}

// The tests run with TZ="CET-1CEST,M3.5.0,M10.5.0/3": +1 in winter, +2 from the last Sunday of March 01:00
// UTC to the last Sunday of October 01:00 UTC.
TEST(DateTime, UtcConversionUsesTheOffsetOfThatDate) {
  // The March rows step over the gap: one second after 01:59:59 the local clock shows 03:00:00.
  // The October rows step back from 02:59:59 to 02:00:00. The last row shows the offset carrying
  // into the next year.
  struct Case {
    TFields utc, local;
  } cases[] = {
      {{2023, 7, 14, 12, 0, 0, 125}, {2023, 7, 14, 14, 0, 0, 125}},
      {{2023, 1, 14, 12, 0, 0, 0}, {2023, 1, 14, 13, 0, 0, 0}},
      {{2023, 3, 26, 0, 59, 59, 0}, {2023, 3, 26, 1, 59, 59, 0}},
      {{2023, 3, 26, 1, 0, 0, 0}, {2023, 3, 26, 3, 0, 0, 0}},
      {{2023, 10, 29, 0, 59, 59, 0}, {2023, 10, 29, 2, 59, 59, 0}},
      {{2023, 10, 29, 1, 0, 0, 0}, {2023, 10, 29, 2, 0, 0, 0}},
      {{2023, 12, 31, 23, 30, 0, 0}, {2024, 1, 1, 0, 30, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto& u = c.utc;
    const auto& l = c.local;
    SCOPED_TRACE(testing::Message() << u.y << "-" << u.mo << "-" << u.d << " " << u.h << ":" << u.mi);
    const TDateTime utc = EncodeDateTime(u.y, u.mo, u.d, u.h, u.mi, u.s, u.ms);
    ExpectFields(UniversalToLocal(utc), l);
    // Both October rows are left out of the way back, since their local time alone does not tell
    // which of two UTC moments is meant.
    if (!(l.mo == 10 && l.d == 29 && l.h == 2)) {  // 02:xx on that day is ambiguous
      EXPECT_EQ(LocalToUniversal(EncodeDateTime(l.y, l.mo, l.d, l.h, l.mi, l.s, l.ms)), utc);
    }
  }
  // Before 1899-12-30 too (the C library applies no summer time before 1970).
  ExpectFields(UniversalToLocal(-1.25), {1899, 12, 29, 7, 0, 0, 0});
  ExpectFields(LocalToUniversal(-1.25), {1899, 12, 29, 5, 0, 0, 0});
  // What cannot be converted comes back unchanged.
  EXPECT_EQ(UniversalToLocal(EncodeDateTime(9999, 12, 31, 23, 30, 0, 0)), EncodeDateTime(9999, 12, 31, 23, 30, 0, 0));
  EXPECT_EQ(LocalToUniversal(1e300), 1e300);
}

TEST(DateTime, NowIsTheLocalTime) {
  const TDateTime expected = UniversalToLocal(UnixToDateTime(static_cast<double>(std::time(nullptr))));
  // The tolerance is one minute in days, as the clock moves on between the two readings and
  // std::time counts whole seconds.
  EXPECT_NEAR(Now(), expected, 60.0 / 86400);
}

// The separators differ from the "/" and ":" written in formats, so the expected texts prove that
// these were replaced. Day names start with Sunday, in line with DayOfWeek.
TFormatSettings TestSettings() {
  TFormatSettings fs;
  fs.DateSeparator = ".";
  fs.TimeSeparator = "-";
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.LongDateFormat = "dddd d mmmm yyyy";
  fs.ShortTimeFormat = "hh:nn";
  fs.LongTimeFormat = "hh:nn:ss";
  fs.TimeAMString = "vorm";
  fs.TimePMString = "nachm";
  fs.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  fs.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                       "July",    "August",   "September", "October", "November", "December"};
  fs.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  fs.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return fs;
}

TEST(FormatDateTime, Letters) {
  // Day, month, minute, second and millisecond have one digit, so padding shows; hour 15 tells the
  // 24-hour clock from the 12-hour one.
  const TDateTime dt = EncodeDateTime(2023, 7, 4, 15, 5, 9, 7);  // a Tuesday
  // Letter runs longer than the longest form act like that form, and an empty format acts like
  // "c". Quoted text is copied as it stands: two adjacent quotes end one literal and start the
  // next, and an unclosed one runs to the end. In the last row the expected string is split
  // because a hex escape would otherwise take in the digits 07.
  struct Case {
    const char* format;
    const char* want;
  } cases[] = {
      {"d dd ddd dddd", "4 04 Tue Tuesday"},
      {"ddddd", "04.07.2023"},
      {"dddddd", "Tuesday 4 July 2023"},
      {"m mm mmm mmmm mmmmm", "7 07 Jul July July"},
      {"y yy yyy yyyy", "23 23 2023 2023"},
      {"e ee", "2023 2023"},
      {"g gg|", " |"},
      {"h hh hhh n nn nnn s ss sss", "15 15 15 5 05 05 9 09 09"},
      {"z zz zzz zzzz", "7 07 007 007"},
      {"t|tt", "15-05|15-05-09"},
      {"c", "04.07.2023 15-05-09"},
      {"", "04.07.2023 15-05-09"},
      {"YYYY/MM/DD HH:NN:SS.ZZZ", "2023.07.04 15-05-09.007"},
      {"hh:mm mm", "15-05 07"},  // m right after h is minutes
      {"h:m", "15-5"},
      {"h x m", "15 x 7"},  // another letter in between: month again
      {"hh:nn am/pm", "03-05 pm"},
      {"hh:nn AM/PM", "03-05 PM"},
      {"h a/p|h A/P", "3 p|3 P"},
      {"h ampm", "3 nachm"},
      {"h 'am/pm'", "15 am/pm"},
      {"h h am/pm", "15 3 pm"},  // only the last h before the marker sees it
      {"am/pm h", "pm 3"},       // a marker before sets 12 hours for what follows
      {"h a", "15 a"},
      {"'yyyy' \"mm\" yyyy", "yyyy mm 2023"},
      {"'it''s'", "its"},
      {"'open", "open"},
      {"#b[x]!", "#b[x]!"},
      {"yyyy\xE5\xB9\xB4mm", "2023\xE5\xB9\xB4" "07"},
  };
  const TFormatSettings fs = TestSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatDateTime(c.format, dt, fs), c.want);
  }
}

TEST(FormatDateTime, HoursAroundNoonAndMidnightAndWholeDays) {
  const TFormatSettings fs = TestSettings();
  // The 12-hour clock has no hour 0: both midnight and noon print 12, and only the marker tells
  // them apart.
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeDateTime(2023, 7, 4, 0, 30, 0, 0), fs), "12 am");
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeDateTime(2023, 7, 4, 12, 30, 0, 0), fs), "12 pm");
  EXPECT_EQ(FormatDateTime("h ampm", EncodeDateTime(2023, 7, 4, 11, 59, 0, 0), fs), "11 vorm");
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2023, 7, 4), fs), "04.07.2023");  // no time at midnight
  // A single millisecond is enough to bring the time back, although the printed time still reads
  // zero.
  EXPECT_EQ(FormatDateTime("c", EncodeDateTime(2023, 7, 4, 0, 0, 0, 1), fs), "04.07.2023 00-00-00");
}

TEST(FormatDateTime, EdgeValues) {
  const TFormatSettings fs = TestSettings();
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn ddd", -1.25, fs), "1899-12-29 06-00 Fri");
  // Date and time must come from the same rounded value; rounding only the time would print
  // midnight of 12-31.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", EncodeDate(2023, 12, 31) + 86399.9996 / 86400, fs),
            "2024-01-01 00-00-00.000");
  // Month 0 and weekday 0 have no name and print nothing, so the name lists must not be indexed
  // with them.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd mmm ddd|", 1e300, fs), "0000-00-00  |");
  EXPECT_EQ(FormatDateTime("yyyy", EncodeDate(5, 1, 1), fs), "0005");
}

// Without the limit these formats would expand themselves forever. The inner "c" still writes the
// space between its empty date and time, then comes "|", and the outer "c" adds its own space,
// which gives the expected text.
TEST(FormatDateTime, NamedFormatsNestOnlyOneLevel) {
  TFormatSettings fs = TestSettings();
  fs.ShortDateFormat = "c|ddddd";
  fs.LongTimeFormat = "tt";
  // "c" names the short date, which names itself again: that inner level prints nothing.
  EXPECT_EQ(FormatDateTime("c", EncodeDateTime(2023, 7, 4, 15, 5, 9, 0), fs), " | ");
}

// With no settings passed, names and formats come from the locale; the C locale puts the month
// first, so 07/04/23 is 4 July.
TEST(FormatDateTime, DefaultsToTheUsersSettings) {
  // The tests run with LC_ALL=C.
  EXPECT_EQ(FormatDateTime("dddd mmmm ddddd tt", EncodeDateTime(2023, 7, 4, 15, 5, 9, 0)),
            "Tuesday July 07/04/23 15:05:09");
}

}  // namespace
}  // namespace qorv
