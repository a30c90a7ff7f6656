/*
 * Turns day-count date-times into calendar fields and text and back, and does calendar arithmetic
 * and local/UTC conversion. A value holds days since 1899-12-30 with the time of day as its
 * fraction. Shifts and conversions go through ToMSecs to an integer millisecond line, because the
 * floating form is not continuous before day 0, and return through FromMSecs. Split builds on the
 * same step to feed the decoders, IncMonth, LocalToUniversal and the formatter. It reports an
 * out-of-range value as all zeros instead of throwing, so callers that must fail test for year 0.
 */
#include "base/DateTime.h"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/Errors.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

constexpr std::int64_t kMSecsPerDay = 86400000;
constexpr std::int64_t kMinDay = -693593;  // 0001-01-01
constexpr std::int64_t kMaxDay = 2958465;  // 9999-12-31
// 25569 is the day number of 1970-01-01 counted from 1899-12-30.
constexpr std::int64_t kUnixDeltaMSecs = 25569 * kMSecsPerDay;

// C++ division truncates toward zero; rounding down keeps the remainder non-negative before the
// epoch. FloorDiv(-1, 1000) is -1, which leaves 999 ms, where plain division would give 0 and -1
// ms.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Months run from March = 0, and (153 * m + 2) / 5 gives the days before each: 0 for March, 31
  // for April, 61 for May.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years; 719468 moves day 0 from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. For 1970-01-01 the day of the era is 135080,
  // which gives year 369 of era 4, day 306 and month index 10: January, so the year becomes 1600 +
  // 369 + 1.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// The upper bound is exclusive, so the whole of 9999-12-31 is valid up to its last millisecond.
bool InRange(std::int64_t ms) { return ms >= kMinDay * kMSecsPerDay && ms < (kMaxDay + 1) * kMSecsPerDay; }

// Milliseconds since 1899-12-30 00:00 on a straight time line; false outside the valid range.
bool ToMSecs(TDateTime dt, std::int64_t& ms) {
  // Coarse check that keeps NaN, infinity and huge values away from the integer cast. It must be
  // looser than InRange: -693593.5 is noon on the first valid day, although it is below kMinDay.
  if (!std::isfinite(dt) || dt < static_cast<double>(kMinDay - 1) || dt > static_cast<double>(kMaxDay + 2))
    return false;
  const double day = std::trunc(dt);
  // The fraction counts forward even on negative days: -1.25 is day -1 plus 6 hours, or -64800000
  // ms. Rounding may reach a full 24 hours, which simply becomes the next day. Values between -1
  // and 0 read as day 0, so -0.25 equals 0.25.
  ms = static_cast<std::int64_t>(day) * kMSecsPerDay + std::llround(std::fabs(dt - day) * kMSecsPerDay);
  return InRange(ms);
}

// Before 1899-12-30 the time of day is subtracted from the (negative) day number.
TDateTime ComposeDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

TDateTime FromMSecs(std::int64_t ms) {
  // Rounding down gives the day whose midnight lies at or before ms, so the time part is never
  // negative: -64800000 yields day -1 and 0.25, composed to -1.25.
  const std::int64_t days = FloorDiv(ms, kMSecsPerDay);
  return ComposeDateTime(static_cast<double>(days), static_cast<double>(ms - days * kMSecsPerDay) / kMSecsPerDay);
}

TDateTime CheckedFromMSecs(std::int64_t ms) {
  if (!InRange(ms)) throw EConvertError("Date-time out of range");
  return FromMSecs(ms);
}

// All zeros stands for an out-of-range value; year 0 cannot come from a valid date, as the first
// valid year is 1. dayOfWeek runs from 1 for Sunday to 7 for Saturday.
struct TParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0, dayOfWeek = 0;
};

TParts Split(TDateTime dt) {
  TParts p;
  std::int64_t ms;
  if (!ToMSecs(dt, ms)) return p;
  const std::int64_t days = FloorDiv(ms, kMSecsPerDay);
  auto rest = static_cast<int>(ms - days * kMSecsPerDay);
  CivilFromDays(days - 25569, p.year, p.month, p.day);
  p.hour = rest / 3600000;
  rest %= 3600000;
  p.minute = rest / 60000;
  rest %= 60000;
  p.second = rest / 1000;
  p.msec = rest % 1000;
  // 1899-12-30 was a Saturday.
  p.dayOfWeek = static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
  return p;
}

// Adding on the millisecond line keeps steps right before 1899-12-30: -1.25 plus 12 hours is
// -1.75, while adding 0.5 to the double would give -0.75, which reads as a time on day 0. Overflow
// in the product or the sum throws like any other out-of-range result.
TDateTime IncMSecs(TDateTime dt, long long count, std::int64_t unit) {
  std::int64_t ms, delta, sum;
  if (!ToMSecs(dt, ms) || __builtin_mul_overflow(count, unit, &delta) || __builtin_add_overflow(ms, delta, &sum))
    throw EConvertError("Date-time out of range");
  return CheckedFromMSecs(sum);
}

// Leaves local unchanged on failure, which Now relies on. Failure includes years outside 1 to 9999
// and a leap second reported as second 60, which TryEncodeTime rejects.
bool LocalFromUnix(time_t seconds, int msec, TDateTime& local) {
  struct tm t {};
  return localtime_r(&seconds, &t) &&
         TryEncodeDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, msec, local);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A length of 0 makes TryEncodeDate refuse every day of an invalid month, so it needs no month
  // check of its own.
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  date = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 25569);
  return true;
}

// Hour 24 and second 60 are refused, and time is written only on success.
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  time = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
  return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& dateTime) {
  // Both halves go into locals first, so dateTime stays untouched when either is invalid.
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time)) return false;
  dateTime = ComposeDateTime(date, time);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
  return date;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime time;
  if (!TryEncodeTime(hour, minute, second, msec, time)) throw EConvertError("Invalid argument to time encode");
  return time;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, msec));
}

// An out-of-range value gives 0 for each field and no exception.
void DecodeDate(TDateTime dateTime, int& year, int& month, int& day) {
  const TParts p = Split(dateTime);
  year = p.year;
  month = p.month;
  day = p.day;
}

// Zeros mean midnight or an out-of-range value; only the date fields can tell the two apart.
void DecodeTime(TDateTime dateTime, int& hour, int& minute, int& second, int& msec) {
  const TParts p = Split(dateTime);
  hour = p.hour;
  minute = p.minute;
  second = p.second;
  msec = p.msec;
}

void DecodeDateTime(TDateTime dateTime, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec) {
  const TParts p = Split(dateTime);
  year = p.year;
  month = p.month;
  day = p.day;
  hour = p.hour;
  minute = p.minute;
  second = p.second;
  msec = p.msec;
}

int DayOfWeek(TDateTime dateTime) { return Split(dateTime).dayOfWeek; }

TDateTime IncMonth(TDateTime dateTime, long long months) {
  const TParts p = Split(dateTime);
  // The limit on months comes before the sum, so that neither the sum nor the cast of the year to
  // int can overflow.
  if (p.year == 0 || months > 12 * 10000LL || months < -12 * 10000LL) throw EConvertError("Date-time out of range");
  // Counts months from year 0: 2024-01-31 plus 1 month gives 24289, which splits into year 2024
  // and month 2. The day is then cut to that month's length, giving 2024-02-29.
  const long long total = p.year * 12LL + (p.month - 1) + months;
  const auto year = static_cast<int>(FloorDiv(total, 12));
  const int month = static_cast<int>(total - year * 12LL) + 1;
  TDateTime result;
  if (!TryEncodeDateTime(year, month, std::min(p.day, DaysInMonth(year, month)), p.hour, p.minute, p.second, p.msec,
                         result))
    throw EConvertError("Date-time out of range");
  return result;
}

TDateTime IncYear(TDateTime dateTime, long long years) {
  // Checked before multiplying by 12, which could otherwise overflow. A leap day moved to a common
  // year becomes February 28.
  if (years > 10000 || years < -10000) throw EConvertError("Date-time out of range");
  return IncMonth(dateTime, years * 12);
}

TDateTime IncDay(TDateTime dateTime, long long days) { return IncMSecs(dateTime, days, kMSecsPerDay); }
TDateTime IncHour(TDateTime dateTime, long long hours) { return IncMSecs(dateTime, hours, 3600000); }
TDateTime IncMinute(TDateTime dateTime, long long minutes) { return IncMSecs(dateTime, minutes, 60000); }
TDateTime IncSecond(TDateTime dateTime, long long seconds) { return IncMSecs(dateTime, seconds, 1000); }

TDateTime Now() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Stays 0, that is 1899-12-30 00:00, if the conversion fails.
  TDateTime local = 0;
  LocalFromUnix(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000), local);
  return local;
}

TDateTime UniversalToLocal(TDateTime utc) {
  std::int64_t ms;
  if (!ToMSecs(utc, ms)) return utc;
  const std::int64_t sinceEpoch = ms - kUnixDeltaMSecs;
  // Rounding down keeps the milliseconds in 0 to 999 before 1970 too, as TryEncodeTime requires. A
  // time that cannot be converted is returned unchanged.
  const std::int64_t seconds = FloorDiv(sinceEpoch, 1000);
  TDateTime local;
  if (!LocalFromUnix(static_cast<time_t>(seconds), static_cast<int>(sinceEpoch - seconds * 1000), local)) return utc;
  return local;
}

TDateTime LocalToUniversal(TDateTime local) {
  const TParts p = Split(local);
  if (p.year == 0) return local;
  struct tm t {};
  t.tm_year = p.year - 1900;
  t.tm_mon = p.month - 1;
  t.tm_mday = p.day;
  t.tm_hour = p.hour;
  t.tm_min = p.minute;
  t.tm_sec = p.second;
  // A negative value lets mktime work out whether daylight saving time applies at that local time.
  t.tm_isdst = -1;
  t.tm_wday = -1;  // mktime leaves it alone on failure; -1 is also a valid result
  const time_t seconds = mktime(&t);
  if (t.tm_wday == -1) return local;
  // mktime knows whole seconds only, so the milliseconds are added back here. The zone offset can
  // push a time near either end out of range, in which case the input is returned.
  const std::int64_t ms = static_cast<std::int64_t>(seconds) * 1000 + p.msec + kUnixDeltaMSecs;
  return InRange(ms) ? FromMSecs(ms) : local;
}

double DateTimeToUnix(TDateTime dateTime) {
  std::int64_t ms;
  if (!ToMSecs(dateTime, ms)) throw EConvertError("Date-time out of range");
  return static_cast<double>(ms - kUnixDeltaMSecs) / 1000.0;
}

TDateTime UnixToDateTime(double seconds) {
  const double ms = std::round(seconds * 1000.0);
  // The negated comparison also catches NaN, and the limit leaves room in 64 bits for adding the
  // epoch offset.
  if (!(std::fabs(ms) < 1e18)) throw EConvertError("Date-time out of range");
  return CheckedFromMSecs(static_cast<std::int64_t>(ms) + kUnixDeltaMSecs);
}

namespace {

// Splits the date once, then Append walks the format and collects text in out_. Result moves that
// text out, so it must be called last and once.
class TFormatter {
 public:
  TFormatter(TDateTime dt, const TFormatSettings& fs) : p_(Split(dt)), fs_(fs) {}

  // Nested formats (c, ddddd, dddddd, t, tt) may themselves name formats only one level deep, so that a
  // short date format holding "c" cannot recurse for ever.
  void Append(std::string_view f, int level) {
    if (level >= 2) return;
    char lastToken = ' ';
    bool use12Hour = false;
    std::size_t i = 0;
    while (i < f.size()) {
      const char starter = f[i++];
      char token = AsciiLowerChar(starter);
      if (token >= 'a' && token <= 'z') {
        // An m after an h means minutes. Separators are not letters and leave lastToken alone, so
        // "hh:mm" works; the token becomes n, so a further m is a month again.
        if (token == 'm' && lastToken == 'h') token = 'n';
        lastToken = token;
      }
      // Measures the run of the starter and moves i past it, so each case may call it only once. A
      // change of letter case ends the run.
      auto count = [&] {
        int n = 1;
        for (; i < f.size() && f[i] == starter; ++i) ++n;
        return n;
      };
      switch (token) {
        case 'y':
          if (count() <= 2)
            Number(p_.year % 100, 2);
          else
            Number(p_.year, 4);
          break;
        case 'g':
          count();  // era names: the Gregorian calendar has none to show here
          break;
        case 'e':
          Number(p_.year, std::min(count(), 2));
          break;
        case 'm': {
          const int n = count();
          if (n <= 2)
            Number(p_.month, n);
          else
            Name(n == 3 ? fs_.ShortMonthNames.data() : fs_.LongMonthNames.data(), 12, p_.month);
          break;
        }
        case 'd': {
          const int n = count();
          if (n <= 2)
            Number(p_.day, n);
          else if (n <= 4)
            Name(n == 3 ? fs_.ShortDayNames.data() : fs_.LongDayNames.data(), 7, p_.dayOfWeek);
          else
            Append(n == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, level + 1);
          break;
        }
        case 'h': {
          const int n = count();
          // Looks ahead because the marker usually follows the hour. Once set, the 12-hour form
          // holds for the rest of this format: hour 0 prints as 12 and 13 as 1.
          if (!use12Hour) use12Hour = AmPmFollows(f.substr(i));
          int h = p_.hour;
          if (use12Hour) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
          Number(h, std::min(n, 2));
          break;
        }
        case 'n':
          Number(p_.minute, std::min(count(), 2));
          break;
        case 's':
          Number(p_.second, std::min(count(), 2));
          break;
        case 'z':
          Number(p_.msec, std::min(count(), 3));
          break;
        case 't':
          Append(count() == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
          break;
        case 'c':
          count();
          Append(fs_.ShortDateFormat, level + 1);
          // At exactly midnight the time is left out and the date stands alone.
          if (p_.hour != 0 || p_.minute != 0 || p_.second != 0 || p_.msec != 0) {
            out_ += ' ';
            Append(fs_.LongTimeFormat, level + 1);
          }
          break;
        case 'a': {
          // The am/pm and a/p markers are copied from the format, keeping its letter case.
          const std::string_view at = f.substr(i - 1);
          const bool pm = p_.hour >= 12;
          if (StartsWithNoCase(at, "am/pm")) {
            out_ += at.substr(pm ? 3 : 0, 2);
            // i is already past the "a", so this skips the other four characters; the shorter
            // markers below work the same way.
            i += 4;
            use12Hour = true;
          } else if (StartsWithNoCase(at, "a/p")) {
            out_ += at[pm ? 2 : 0];
            i += 2;
            use12Hour = true;
          } else if (StartsWithNoCase(at, "ampm")) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
            i += 3;
            use12Hour = true;
          } else {
            out_ += starter;
          }
          break;
        }
        case '/':
          out_ += fs_.DateSeparator;
          break;
        case ':':
          out_ += fs_.TimeSeparator;
          break;
        case '\'':
        case '"': {
          const std::size_t close = f.find(starter, i);
          // Text in quotes is copied as it stands, including the other kind of quote. Without a
          // closing quote the rest of the format is copied.
          out_ += f.substr(i, close == std::string_view::npos ? std::string_view::npos : close - i);
          i = close == std::string_view::npos ? f.size() : close + 1;
          break;
        }
        default:
          out_ += starter;
      }
    }
  }

  std::string Result() { return std::move(out_); }

 private:
  static bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameTextAscii(s.substr(0, prefix.size()), prefix);
  }

  // Whether the hour just read is 12-hour: the next "a" outside quotes starts an am/pm marker, with no
  // other "h" before it.
  static bool AmPmFollows(std::string_view rest) {
    bool quoted = false;
    for (std::size_t j = 0; j < rest.size(); ++j) {
      const char c = rest[j];
      if (c == '\'' || c == '"') {
        quoted = !quoted;
      } else if (c == 'h' || c == 'H') {
        return false;
      } else if ((c == 'a' || c == 'A') && !quoted) {
        const std::string_view at = rest.substr(j);
        return StartsWithNoCase(at, "am/pm") || StartsWithNoCase(at, "a/p") || StartsWithNoCase(at, "ampm");
      }
    }
    return false;
  }

  // The width is a minimum: 5 with two digits gives "05", while 2024 is not cut.
  void Number(int value, int digits) { out_ += fmt::format("{:0{}d}", value, digits); }

  void Name(const std::string* names, int size, int index) {
    // Indexes are 1-based; the 0 of an out-of-range date adds no text.
    if (index >= 1 && index <= size) out_ += names[index - 1];
  }

  const TParts p_;
  // Held by reference, so the settings must outlive the formatter.
  const TFormatSettings& fs_;
  std::string out_;
};

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime dateTime, const TFormatSettings& settings) {
  TFormatter formatter(dateTime, settings);
  // An empty format means "c". An out-of-range date does not fail: "yyyy-mm-dd" gives
  // "0000-00-00".
  formatter.Append(format.empty() ? std::string_view("c") : format, 0);
  return formatter.Result();
}

}  // namespace qorv
