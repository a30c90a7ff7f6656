/*
 * Writes dates as fixed-width text, reads date texts back, and splits and words durations. Both
 * parsers check the length in characters, then leave the work to ReadDateTimeFields, which cuts
 * the fields at fixed places, converts them with ReadField and lets TryEncodeDateTime judge the
 * combination. A length the parser does not accept yields 0, while bad content raises
 * EConvertError. SplitDuration yields the three values that FormatDuration takes.
 */
#include "base/Stuff_Dates.h"

#include <fmt/format.h>

#include <array>

#include "base/Errors.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

// A whole number as the run-time library reads one: leading blanks, an optional sign, digits only.
bool ReadField(std::string_view s, int& value) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  const bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') ++i;
  if (i == s.size()) return false;
  value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');  // at most four digits
  }
  if (negative) value = -value;
  return true;
}

}  // namespace

std::string FormatDateTimeISO(TDateTime dateTime) {
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, mo, d, h, mi, s);
}

std::string FormatDateTimeDisplay(TDateTime dateTime) { return FormatDateTimeISO(dateTime); }

TDateTime ReadDateTimeFields(std::string_view s, bool withTime) {
  // at[k]: the byte offset of character k (code points count, so a multi-byte separator keeps its place);
  // n: how many characters the text holds, counted up to one past those needed.
  std::array<std::size_t, 20> at{};
  const std::size_t needed = withTime ? 19 : 10;
  std::size_t n = 0;
  // The end of the text gets an offset too, because the last field needs the position after its
  // last character. A text of exactly 19 characters stops at n = 19 with its size in at[19], hence
  // the 20 entries.
  for (std::size_t pos = 0; n <= needed; ++n) {
    at[n] = pos;
    if (pos == s.size()) break;
    Utf8Next(s, pos);
  }
  static constexpr std::size_t kStarts[] = {1, 6, 9, 12, 15, 18};
  static constexpr std::size_t kLengths[] = {4, 2, 2, 2, 2, 2};
  int fields[6] = {0, 0, 0, 0, 0, 0};
  bool ok = n >= needed;
  for (std::size_t f = 0; ok && f < (withTime ? 6u : 3u); ++f) {
    const std::size_t from = at[kStarts[f] - 1], to = at[kStarts[f] - 1 + kLengths[f]];
    ok = ReadField(s.substr(from, to - from), fields[f]);
  }
  TDateTime result;
  if (!ok || !TryEncodeDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 0, result))
    throw EConvertError(fmt::format("'{}' is not a valid date and time", s));
  return result;
}

TDateTime ParseDateTimeISO(std::string_view s) { return Utf8Length(s) == 19 ? ReadDateTimeFields(s) : 0; }

TDateTime ParseMetaDateTime(std::string_view s) {
  // Measured with a leading "utc" still in place: "UTC 2023-07-14 16:30" has 20 characters and
  // passes, but the 16 left after trimming are too few for ReadDateTimeFields, which raises.
  if (Utf8Length(s) < 19) return 0;
  const bool utc = SameTextAscii(s.substr(0, 3), "utc");
  if (utc) s.remove_prefix(3);
  const TDateTime dt = ReadDateTimeFields(TrimBlanks(s));
  return utc ? UniversalToLocal(dt) : dt;
}

// 9015000 ms are 9015 seconds: 2 hours, then (9015 - 7200) / 60 = 30 minutes, then 15 seconds.
void SplitDuration(long long milliseconds, long long& hours, long long& minutes, long long& seconds) {
  const long long totalSeconds = milliseconds / 1000;
  hours = milliseconds / 3600000;
  minutes = (totalSeconds - hours * 3600) / 60;
  seconds = totalSeconds - minutes * 60 - hours * 3600;
}

std::string FormatDuration(long long hours, long long minutes, long long seconds) {
  std::string out;
  if (hours == 1)
    out += "1hr, ";
  else if (hours >= 2)
    out += fmt::format("{}hrs, ", hours);
  // Hours force the minutes out even at 0, in the singular form: 1, 0, 0 gives "1hr, 0min, 0sec".
  // Three zeros give an empty text.
  if (minutes == 1 || hours > 0)
    out += fmt::format("{}min, ", minutes);
  else if (minutes >= 2)
    out += fmt::format("{}mins, ", minutes);
  if (seconds == 1 || minutes > 0 || hours > 0)
    out += fmt::format("{}sec", seconds);
  else if (seconds >= 2)
    out += fmt::format("{}secs", seconds);
  return out;
}

}  // namespace qorv
