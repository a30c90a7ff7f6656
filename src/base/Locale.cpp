/*
 * Reads the number and date conventions from the environment's locale and rewrites its strftime
 * formats in FormatDateTime letters. Build collects names and separators, then hands the raw
 * formats to SetDateFormatsFromStrftime, which finds both separators first because the conversions
 * after it need them. StrftimeTokens splits a format so that whole conversions can be dropped or
 * widened before StrftimeToFormatLetters maps them. FormatSettings keeps the result in a
 * function-local static, which C++ initialises once even when several threads ask for it first.
 */
#include "base/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/Utf8.h"

namespace qorv {

namespace {

// A literal run cannot pass for a conversion: StrftimeTokens puts "%" into a literal only when it
// is the last character of the format, so no literal of two characters starts with it.
bool IsConversion(const std::string& token) { return token.size() == 2 && token[0] == '%'; }

// A strftime format as conversions ("%Y": modifiers dropped, composites such as %T expanded) and runs of
// literal text.
std::vector<std::string> StrftimeTokens(std::string_view fmt) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size()) {
      char c = fmt[++i];
      while (std::strchr("EO-_0^#", c) && i + 1 < fmt.size()) c = fmt[++i];
      const char* expansion = c == 'D'   ? "%m/%d/%y"
                              : c == 'F' ? "%Y-%m-%d"
                              : c == 'T' ? "%H:%M:%S"
                              : c == 'R' ? "%H:%M"
                              : c == 'r' ? "%I:%M:%S %p"
                                         : nullptr;
      if (expansion) {
        // The expansions contain no composites, so the recursion ends one level down: "%R" comes
        // back as "%H", ":" and "%M".
        for (auto& t : StrftimeTokens(expansion)) tokens.push_back(std::move(t));
      } else {
        tokens.push_back({'%', c});
      }
    } else if (tokens.empty() || IsConversion(tokens.back())) {
      // A new literal token starts only at the front or after a conversion, so two literals never
      // stand side by side. LongDateOf and ShortTimeOf depend on this when they drop a single
      // neighbour.
      tokens.emplace_back(1, fmt[i]);
    } else {
      tokens.back() += fmt[i];
    }
  }
  return tokens;
}

std::string Join(const std::vector<std::string>& tokens) {
  // Dropped conversions can leave the blanks that stood beside them, so blanks at both ends are
  // removed.
  std::string out;
  for (const auto& t : tokens) out += t;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

// The first character of the literal text that is neither a letter, a digit nor a blank: the separator.
std::string FirstSeparator(const std::string& fmt, const std::string& fallback) {
  for (const auto& token : StrftimeTokens(fmt)) {
    if (IsConversion(token)) continue;
    for (std::size_t pos = 0; pos < token.size();) {
      const std::size_t start = pos;
      const char32_t cp = Utf8Next(token, pos);
      // Testing for 0x80 first keeps isalnum within the values it accepts, and makes any non-ASCII
      // character count as a separator. The substring covers all bytes of the character;
      // "%d.%m.%Y" gives ".".
      if (cp >= 0x80 || (!std::isalnum(static_cast<int>(cp)) && cp != ' ')) return token.substr(start, pos - start);
    }
  }
  return fallback;
}

// The date part of a date-and-time format, with full day and month names: each time or zone conversion goes
// with the literal text after it.
std::string LongDateOf(const std::string& dateTimeFmt) {
  // With "%a %b %e %H:%M:%S %Y" the hour, minute and second each take the literal behind them
  // along, which leaves "%A %B %e %Y".
  std::vector<std::string> kept;
  bool dropNext = false;
  for (auto& token : StrftimeTokens(dateTimeFmt)) {
    const bool conversion = IsConversion(token);
    if (!conversion && dropNext) {
      dropNext = false;
      continue;
    }
    // Set anew for each token that gets here, so a literal is lost only when the conversion
    // directly before it was dropped.
    dropNext = conversion && std::strchr("HIklMSpPZzs", token[1]);
    if (dropNext) continue;
    if (token == "%a") token = "%A";
    if (token == "%b" || token == "%h") token = "%B";
    kept.push_back(std::move(token));
  }
  return Join(kept);
}

// The time format without its seconds and the separator before them (or the text after them).
std::string ShortTimeOf(const std::string& timeFmt, const std::string& timeSep) {
  std::vector<std::string> tokens = StrftimeTokens(timeFmt);
  const auto seconds = std::find(tokens.begin(), tokens.end(), "%S");
  if (seconds != tokens.end()) {
    const auto next = seconds + 1;
    // The literal before the seconds must equal the separator as a whole: "%I:%M:%S %p" loses
    // ":%S" and becomes "%I:%M %p". Otherwise the literal after the seconds goes with them, so
    // "%S:%M" becomes "%M".
    if (seconds != tokens.begin() && *(seconds - 1) == timeSep)
      tokens.erase(seconds - 1, next);
    else
      tokens.erase(seconds, next != tokens.end() && !IsConversion(*next) ? next + 1 : next);
  }
  return Join(tokens);
}

std::string Info(locale_t loc, nl_item item, const char* fallback) {
  const char* s = loc ? nl_langinfo_l(item, loc) : nullptr;
  // An empty text counts as missing too. The result is copied because the pointer need not stay
  // valid once Build frees the locale.
  return s && *s ? std::string(s) : std::string(fallback);
}

TFormatSettings Build() {
  TFormatSettings fs;
  locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  // newlocale fails when the environment names a locale that is not installed. Should "C" fail as
  // well, loc stays null and Info answers with its fallbacks.
  if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));

  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int i = 0; i < 12; ++i) {
    // Adding i relies on the item constants being consecutive from MON_1 for January; the days
    // below do the same from DAY_1 for Sunday.
    fs.LongMonthNames[i] = Info(loc, MON_1 + i, kMonths[i]);
    fs.ShortMonthNames[i] = Info(loc, ABMON_1 + i, std::string(kMonths[i]).substr(0, 3).c_str());
  }
  for (int i = 0; i < 7; ++i) {
    fs.LongDayNames[i] = Info(loc, DAY_1 + i, kDays[i]);
    fs.ShortDayNames[i] = Info(loc, ABDAY_1 + i, std::string(kDays[i]).substr(0, 3).c_str());
  }
  fs.DecimalSeparator = Info(loc, RADIXCHAR, ".");
  // No default stands in here, because having no thousands separator is a valid convention, as in
  // the "C" locale.
  const char* thousands = loc ? nl_langinfo_l(THOUSEP, loc) : nullptr;
  fs.ThousandSeparator = thousands ? thousands : "";
  // Locales with a 24-hour clock often leave these two empty; the fallback keeps am/pm formats
  // readable.
  fs.TimeAMString = Info(loc, AM_STR, "AM");
  fs.TimePMString = Info(loc, PM_STR, "PM");
  SetDateFormatsFromStrftime(fs, Info(loc, D_FMT, "%m/%d/%y"), Info(loc, T_FMT, "%H:%M:%S"),
                             Info(loc, D_T_FMT, "%a %b %e %H:%M:%S %Y"));
  if (loc) freelocale(loc);
  return fs;
}

}  // namespace

std::string StrftimeToFormatLetters(const std::string& fmt, const std::string& dateSep, const std::string& timeSep) {
  std::string out;
  for (const auto& token : StrftimeTokens(fmt)) {
    if (!IsConversion(token)) {
      for (std::size_t i = 0; i < token.size(); ++i) {
        const std::string_view rest(token.data() + i, token.size() - i);
        const char c = token[i];
        // The date separator is tried first. Where both are ".", "%H.%M" becomes "hh/nn", which
        // still prints a dot because the two separators are equal.
        if (!dateSep.empty() && rest.substr(0, dateSep.size()) == dateSep) {
          out += '/';
          i += dateSep.size() - 1;
        } else if (!timeSep.empty() && rest.substr(0, timeSep.size()) == timeSep) {
          out += ':';
          i += timeSep.size() - 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '/' || c == ':' || c == '\'') {
          // Left bare, a letter such as "d" would be read as a format letter, and "/" or ":" would
          // print the locale's separator.
          out += '"';
          out += c;
          out += '"';
        } else if (c == '"') {
          // A double quote cannot stand inside double quotes, so it goes into single ones.
          out += "'\"'";
        } else {
          out += c;
        }
      }
      continue;
    }
    switch (token[1]) {
      case 'd': out += "dd"; break;
      case 'e': out += "d"; break;
      case 'm': out += "mm"; break;
      case 'b': case 'h': out += "mmm"; break;
      case 'B': out += "mmmm"; break;
      case 'y': out += "yy"; break;
      case 'Y': case 'C': out += "yyyy"; break;
      case 'a': out += "ddd"; break;
      case 'A': out += "dddd"; break;
      // 12-hour and 24-hour conversions share "hh"; the "ampm" written for "%p" is what selects
      // the 12-hour clock, as in "hh:nn ampm" for "%I:%M %p".
      case 'H': case 'k': case 'I': case 'l': out += "hh"; break;
      // "nn" is always minutes, while "mm" would mean the month unless it came right after an "h".
      case 'M': out += "nn"; break;
      case 'S': out += "ss"; break;
      case 'p': case 'P': out += "ampm"; break;
      case '%': out += '%'; break;
      default: break;  // zone names and week numbers have no FormatDateTime letter
    }
  }
  return out;
}

void SetDateFormatsFromStrftime(TFormatSettings& settings, const std::string& dateFmt, const std::string& timeFmt,
                                const std::string& dateTimeFmt) {
  TFormatSettings& fs = settings;
  fs.DateSeparator = FirstSeparator(dateFmt, "/");
  fs.TimeSeparator = FirstSeparator(timeFmt, ":");
  fs.ShortDateFormat = StrftimeToFormatLetters(dateFmt, fs.DateSeparator, fs.TimeSeparator);
  fs.LongDateFormat = StrftimeToFormatLetters(LongDateOf(dateTimeFmt), fs.DateSeparator, fs.TimeSeparator);
  fs.ShortTimeFormat =
      StrftimeToFormatLetters(ShortTimeOf(timeFmt, fs.TimeSeparator), fs.DateSeparator, fs.TimeSeparator);
  fs.LongTimeFormat = StrftimeToFormatLetters(timeFmt, fs.DateSeparator, fs.TimeSeparator);
}

const TFormatSettings& FormatSettings() {
  static const TFormatSettings settings = Build();
  return settings;
}

}  // namespace qorv
