/*
 * Turns a number or a search text into a position or a character count within a name. GetPosition
 * evaluates tags, converts a start counted from the end, and picks one of three searches: forward,
 * backward or by regular expression. Searches work on byte offsets and convert the hit to code
 * points afterwards, while sums are made in 64 bits and clamped to int at the end.
 */
#include "engine/Stuff_Positions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Regex.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// from_chars leaves the value untouched on overflow, so the error code has to be checked:
// "99999999999" gives kIntMax, not 0.
int DigitsValue(std::string_view digits) {
  int value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return result.ec == std::errc::result_out_of_range ? kIntMax : value;
}

int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), kIntMax));
}

int CodePoints(std::string_view s) { return Saturate(static_cast<std::int64_t>(Utf8Length(s))); }

// A byte search can hit inside a multi-byte character when the texts hold invalid bytes; such hits don't count.
bool AtBoundary(std::string_view s, std::size_t pos) {
  // Converting the offset to a character index and back returns the same offset just when a
  // character starts there.
  return Utf8ByteOffset(s, Utf8CodePointIndex(s, pos)) == pos;
}

}  // namespace

int GetPositionFromStart(std::string_view text, std::string_view posText, int start, bool afterMatch) {
  start = std::max(start, 1);
  if (IsDigits(posText)) {
    const int n = DigitsValue(posText);
    // With Start 3, the number 2 means position 4, the second character counted from 3.
    return afterMatch ? n : Saturate(std::int64_t{start} + n - 1);
  }
  // Simple case mappings keep every character's position.
  const std::string search = Utf8Lower(StripQuotes(posText));
  // Offsets below refer to this copy and not to Text, since lower-casing can change how many bytes
  // a character takes.
  const std::string lower = Utf8Lower(text);
  if (search.empty()) return 0;
  std::size_t at = lower.find(search, Utf8ByteOffset(lower, static_cast<std::size_t>(start) - 1));
  while (at != std::string::npos && !AtBoundary(lower, at)) at = lower.find(search, at + 1);
  if (at == std::string::npos) return 0;
  // For "_" in "IMG_2024" with Start 1, P is 4: the count before the match is 3, and the position
  // just after it is 5.
  const std::int64_t p = static_cast<std::int64_t>(Utf8CodePointIndex(lower, at)) + 1;
  return afterMatch ? Saturate(p - start) : Saturate(p + CodePoints(search));
}

int GetPositionFromEnd(std::string_view text, std::string_view posText, int start, bool afterMatch) {
  if (IsDigits(posText)) {
    const int n = DigitsValue(posText);
    // Start itself is the first character counted backwards: Start 8 and the number 3 give 6.
    return afterMatch ? n : Saturate(std::int64_t{start} - n + 1);
  }
  const std::string search = StripQuotes(posText);
  if (search.empty() || start < 1) return 0;
  // Cutting the text after Start characters makes a match that would run past Start impossible.
  const std::string_view range = text.substr(0, Utf8ByteOffset(text, static_cast<std::size_t>(start)));
  std::size_t at = range.rfind(search);
  while (at != std::string_view::npos && !AtBoundary(text, at))
    at = at == 0 ? std::string_view::npos : range.rfind(search, at - 1);
  if (at == std::string_view::npos) return 0;
  const std::int64_t p = static_cast<std::int64_t>(Utf8CodePointIndex(text, at)) + 1;
  return afterMatch ? Saturate(start - p - 1) : Saturate(p);
}

int GetPositionByRegex(std::string_view text, std::string_view pattern, int start, bool afterMatch) {
  start = std::max(start, 1);
  if (IsDigits(pattern)) return GetPositionFromStart(text, pattern, start, afterMatch);
  const std::string expression = StripQuotes(pattern);
  if (expression.empty()) return 0;
  // The pattern sees just this part, so "^" matches at Start. For "[0-9]+" in "ab12cd" with Start
  // 3, the part is "12cd" and the match has M 1 and L 2, giving 3 within the part.
  const std::string_view part = text.substr(Utf8ByteOffset(text, static_cast<std::size_t>(start) - 1));
  // Methods ask once per item, mostly with the same expression; each thread keeps its own (TRegex is not shared).
  thread_local TRegexCache regexCache;
  const TRegexMatch m = regexCache.Get(expression, true).Match(part);
  if (!m) return 0;
  const std::int64_t matchPos = static_cast<std::int64_t>(m.CpBegin()) + 1;
  const std::int64_t length = static_cast<std::int64_t>(m.CpEnd() - m.CpBegin());
  return afterMatch ? Saturate(matchPos - 1) : Saturate(matchPos + length);
}

int GetPosition(TTagParser& parser, std::string_view text, std::string_view posText, int itemIndex, int start,
                TRenInfo& item, bool afterMatch, bool fromEnd, bool isRegex) {
  std::string pos(posText);
  if (!IsDigits(pos)) {
    pos = parser.ParseTags(pos, itemIndex, item);
    // Emptiness is tested first because front() needs a character. An empty result becomes a pair
    // of quotes, which the searches strip and report as not found.
    if (pos.empty() || pos.front() != '"') pos = '"' + pos + '"';
  }
  // In a text of 8 characters, Start 1 becomes 8 and Start 3 becomes 6. The backward search
  // expects its start counted from the front.
  if (fromEnd && !isRegex) start = Saturate(std::int64_t{CodePoints(text)} + 1 - start);
  if (isRegex) return GetPositionByRegex(text, pos, start, afterMatch);
  if (fromEnd) return GetPositionFromEnd(text, pos, start, afterMatch);
  return GetPositionFromStart(text, pos, start, afterMatch);
}

}  // namespace qorv
