/*
 * Reads the user's locale once and offers it as format settings: month and day names, separators,
 * and date and time patterns. FormatSettings runs Build on its first call, and Build queries the C
 * library through Info, which puts an English or C-style default where the locale has nothing. The
 * strftime patterns then pass through FirstSeparator and StrftimeToFormatLetters, in that order,
 * since the translation needs the separators found first.
 */
#include "core/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>

namespace qorv {

namespace {

// The first character of Fmt that is neither a conversion nor a letter or digit: the separator.
std::string FirstSeparator(const std::string& fmt, const std::string& fallback) {
  // A conversion counts as two characters. For "%d.%m.%Y" the result is "."; "%T" holds nothing
  // but a conversion, so the fallback is used.
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(fmt[i]);
    if (c == '%') {
      ++i;
      continue;
    }
    if (!std::isalnum(c) && c != ' ') return std::string(1, fmt[i]);
  }
  return fallback;
}

// The text is copied at once, because the pointer belongs to the locale, which Build frees before
// it returns.
std::string Info(locale_t loc, nl_item item, const char* fallback) {
  const char* s = loc ? nl_langinfo_l(item, loc) : nullptr;
  return s && *s ? std::string(s) : std::string(fallback);
}

TFormatSettings Build() {
  TFormatSettings fs;
  // An own locale object leaves the process-wide locale as it is. The empty name takes the
  // settings from the environment; if those name a locale that is not installed, "C" steps in.
  locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));

  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int i = 0; i < 12; ++i) {
    fs.LongMonthNames[i] = Info(loc, MON_1 + i, kMonths[i]);
    fs.ShortMonthNames[i] = Info(loc, ABMON_1 + i, std::string(kMonths[i]).substr(0, 3).c_str());
  }
  for (int i = 0; i < 7; ++i) {
    fs.LongDayNames[i] = Info(loc, DAY_1 + i, kDays[i]);
    fs.ShortDayNames[i] = Info(loc, ABDAY_1 + i, std::string(kDays[i]).substr(0, 3).c_str());
  }
  fs.DecimalSeparator = Info(loc, RADIXCHAR, ".");
  // Info is not used here: an empty separator is a valid answer, meaning that digits are not
  // grouped, and must not be replaced by a default.
  const char* thousands = loc ? nl_langinfo_l(THOUSEP, loc) : nullptr;
  fs.ThousandSeparator = thousands ? thousands : "";
  fs.TimeAMString = Info(loc, AM_STR, "AM");
  fs.TimePMString = Info(loc, PM_STR, "PM");

  const std::string dateFmt = Info(loc, D_FMT, "%m/%d/%y");
  const std::string timeFmt = Info(loc, T_FMT, "%H:%M:%S");
  fs.DateSeparator = FirstSeparator(dateFmt, "/");
  fs.TimeSeparator = FirstSeparator(timeFmt, ":");
  fs.ShortDateFormat = StrftimeToFormatLetters(dateFmt, fs.DateSeparator, fs.TimeSeparator);
  fs.LongTimeFormat = StrftimeToFormatLetters(timeFmt, fs.DateSeparator, fs.TimeSeparator);
  if (loc) freelocale(loc);
  return fs;
}

}  // namespace

// Literal separators become the placeholders "/" and ":", so "%d.%m.%Y" with "." as date separator
// gives "dd/mm/yyyy". The date separator is tested first and wins when both are the same. A lone
// "%" at the end is treated as literal text.
std::string StrftimeToFormatLetters(const std::string& fmt, const std::string& dateSep, const std::string& timeSep) {
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      std::string_view rest(fmt.data() + i, fmt.size() - i);
      if (!dateSep.empty() && rest.substr(0, dateSep.size()) == dateSep) {
        out += '/';
        i += dateSep.size() - 1;
      } else if (!timeSep.empty() && rest.substr(0, timeSep.size()) == timeSep) {
        out += ':';
        i += timeSep.size() - 1;
      } else {
        out += fmt[i];
      }
      continue;
    }
    // Modifiers and padding flags are skipped, so "%-d" is read as "%d" and "%Ey" as "%y".
    char c = fmt[++i];
    while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0') && i + 1 < fmt.size()) c = fmt[++i];
    switch (c) {
      case 'd': out += "dd"; break;
      case 'e': out += "d"; break;
      case 'm': out += "mm"; break;
      case 'b': case 'h': out += "mmm"; break;
      case 'B': out += "mmmm"; break;
      case 'y': out += "yy"; break;
      case 'Y': case 'C': out += "yyyy"; break;
      case 'a': out += "ddd"; break;
      case 'A': out += "dddd"; break;
      case 'H': case 'k': case 'I': case 'l': out += "hh"; break;
      // Minutes are "nn" because "mm" already stands for the month.
      case 'M': out += "nn"; break;
      case 'S': out += "ss"; break;
      case 'p': case 'P': out += "ampm"; break;
      case 'D': out += "mm/dd/yy"; break;
      case 'F': out += "yyyy-mm-dd"; break;
      case 'T': out += "hh:nn:ss"; break;
      case 'R': out += "hh:nn"; break;
      case 'r': out += "hh:nn:ss ampm"; break;
      case '%': out += '%'; break;
      default: break;  // zone names and week numbers have no FormatDateTime letter
    }
  }
  return out;
}

const TFormatSettings& FormatSettings() {
  // Built on first use, and only once even when several threads arrive together. Later changes to
  // the environment are not picked up.
  static const TFormatSettings settings = Build();
  return settings;
}

}  // namespace qorv
