/*
 * Checks how strftime patterns become the date and time settings that FormatDateTime prints with.
 * A table drives the conversion alone, three patterns in and six settings out. A second test
 * carries converted settings on to printed text, and the last reads the shared settings under the
 * C locale. The settings depend on each other: "/" and ":" inside a derived format stand for the
 * separators stored beside it.
 */
#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/Locale.h"

namespace qorv {
namespace {

TEST(Locale, DateFormatsFromStrftime) {
  struct Case {
    // Inputs, in the order the conversion takes them. The long date comes from the third one with
    // its time fields dropped and short names widened, so "%a %b %e %H:%M:%S %Y" gives "dddd mmmm
    // d yyyy".
    const char *dateFmt, *timeFmt, *dateTimeFmt;
    const char *dateSep, *timeSep, *shortDate, *longDate, *shortTime, *longTime;
  } cases[] = {
      // C
      {"%m/%d/%y", "%H:%M:%S", "%a %b %e %H:%M:%S %Y", "/", ":", "mm/dd/yy", "dddd mmmm d yyyy", "hh:nn", "hh:nn:ss"},
      // en_US
      {"%m/%d/%Y", "%r", "%a %d %b %Y %r %Z", "/", ":", "mm/dd/yyyy", "dddd dd mmmm yyyy", "hh:nn ampm",
       "hh:nn:ss ampm"},
      // de_DE
      {"%d.%m.%Y", "%T", "%a %d %b %Y %T %Z", ".", ":", "dd/mm/yyyy", "dddd dd mmmm yyyy", "hh:nn", "hh:nn:ss"},
      // ja_JP: separators of several bytes, units after the numbers
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
       "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5 %H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", "\xE5\xB9\xB4",
       "\xE6\x99\x82", "yyyy/mm\xE6\x9C\x88" "dd\xE6\x97\xA5", "yyyy/mm\xE6\x9C\x88" "dd\xE6\x97\xA5",
       "hh:nn\xE5\x88\x86", "hh:nn\xE5\x88\x86ss\xE7\xA7\x92"},
      // literal letters and a "/" that is no separator are quoted
      {"%D", "%Hh%M", "%Ey-%Om-%d", "/", ":", "mm/dd/yy", "yy-mm-dd", "hh\"h\"nn", "hh\"h\"nn"},
      {"%Y-%m-%d", "%H.%M", "%F", "-", ".", "yyyy/mm/dd", "yyyy/mm/dd", "hh:nn", "hh:nn"},
      {"%d-%m-%Y", "%H:%M:%S", "%D %T", "-", ":", "dd/mm/yyyy", "mm\"/\"dd\"/\"yy", "hh:nn", "hh:nn:ss"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dateFmt);
    TFormatSettings fs;
    SetDateFormatsFromStrftime(fs, c.dateFmt, c.timeFmt, c.dateTimeFmt);
    EXPECT_EQ(fs.DateSeparator, c.dateSep);
    EXPECT_EQ(fs.TimeSeparator, c.timeSep);
    EXPECT_EQ(fs.ShortDateFormat, c.shortDate);
    EXPECT_EQ(fs.LongDateFormat, c.longDate);
    EXPECT_EQ(fs.ShortTimeFormat, c.shortTime);
    EXPECT_EQ(fs.LongTimeFormat, c.longTime);
  }
}

TEST(Locale, DerivedFormatsPrintWhatTheLocaleWrites) {
  TFormatSettings fs;
  SetDateFormatsFromStrftime(fs, "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%Hh%M", "%D");
  const TDateTime dt = EncodeDateTime(2023, 7, 4, 15, 5, 0, 0);
  EXPECT_EQ(FormatDateTime("ddddd t", dt, fs), "2023\xE5\xB9\xB4" "07\xE6\x9C\x88" "04\xE6\x97\xA5 15h05");
  // The long date comes from "%D", but the separator here is the one taken from the first pattern.
  // Its slashes print as slashes only because the conversion quotes them.
  EXPECT_EQ(FormatDateTime("dddddd", dt, fs), "07/04/23");
}

TEST(Locale, CLocaleSettings) {
  // The tests run with LC_ALL=C.
  const TFormatSettings& fs = FormatSettings();
  EXPECT_EQ(fs.DecimalSeparator, ".");
  EXPECT_EQ(fs.ShortDateFormat, "mm/dd/yy");
  EXPECT_EQ(fs.LongDateFormat, "dddd mmmm d yyyy");
  EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
  // The name tables count from 0 with January and Sunday first, so 11 is December and 6 is
  // Saturday.
  EXPECT_EQ(fs.LongMonthNames[0], "January");
  EXPECT_EQ(fs.ShortMonthNames[11], "Dec");
  EXPECT_EQ(fs.LongDayNames[0], "Sunday");
  EXPECT_EQ(fs.ShortDayNames[6], "Sat");
}

}  // namespace
}  // namespace qorv
