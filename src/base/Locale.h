#pragma once
// The user's number and date conventions, read once from the environment's locale (LC_ALL, LC_NUMERIC,
// LC_TIME, LANG) with newlocale/nl_langinfo_l. Nothing else in the programs reads the global C locale,
// so the GUI (where Qt calls setlocale) and the console produce the same texts.

#include <array>
#include <string>

namespace qorv {

struct TFormatSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator;
  std::string DateSeparator = "/";  // what "/" in a date format prints
  std::string TimeSeparator = ":";  // what ":" in a date format prints
  std::string ShortDateFormat = "mm/dd/yy";  // in FormatDateTime letters
  std::string LongDateFormat = "dddd mmmm d yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames, LongMonthNames;  // January first
  std::array<std::string, 7> ShortDayNames, LongDayNames;       // Sunday first
};

// Built on first use from the environment; later changes of the environment are not seen.
const TFormatSettings& FormatSettings();

// Converts a strftime date or time format (as nl_langinfo gives it) into FormatDateTime letters, with
// the separator characters written as "/" and ":". Exposed for tests.
// Literal letters, quotes, "/" and ":" that are not separators are quoted.
std::string StrftimeToFormatLetters(const std::string& fmt, const std::string& dateSep, const std::string& timeSep);

// Sets the separators and the date and time formats of Settings from the locale's strftime formats (D_FMT,
// T_FMT, D_T_FMT). The locale has no long date of its own: it is the date part of the date-and-time format
// with full names; the short time is the time format without its seconds. Exposed for tests.
void SetDateFormatsFromStrftime(TFormatSettings& settings, const std::string& dateFmt, const std::string& timeFmt,
                                const std::string& dateTimeFmt);

}  // namespace qorv
