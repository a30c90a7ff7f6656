/*
 * Turns position and altitude texts into numbers. ParseGPSText picks one of three forms and hands
 * two of them to their own parsers; the four parts these give are what DMSToDecimal joins into
 * signed degrees. Each parser clears its outputs first, so a text that fails leaves no values of
 * an earlier call.
 */
#include "items/GpsText.h"

#include <cmath>

#include "base/Regex.h"
#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

double ReadNumber(std::string_view s) {
  double value = 0;
  return TryStrToFloat(s, value) ? value : 0;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void ClearParts(double& degrees, double& minutes, double& seconds, std::string& direction) {
  degrees = minutes = seconds = 0;
  direction.clear();
}

}  // namespace

// The order of the tests matters: a text with "deg" may use "," as decimal separator, so it must
// be recognised before a "," is taken to part degrees from minutes.
void ParseGPSText(std::string_view s, double& degrees, double& minutes, double& seconds, std::string& direction) {
  if (AsciiLower(s).find("deg") != std::string::npos) return ParseGPSDegMinSec(s, degrees, minutes, seconds, direction);
  if (s.find(',') != std::string_view::npos)
    return ParseGPSDegDecimalMin(s, degrees, minutes, seconds, direction);
  // Decimal degrees, with the hemisphere as a sign or as a letter.
  ClearParts(degrees, minutes, seconds, direction);
  std::string_view number = TrimBlanks(s);
  std::string letter;
  if (!number.empty() && std::string_view("NSEWnsew").find(number.back()) != std::string_view::npos) {
    letter = number.back();
    number = TrimBlanks(number.substr(0, number.size() - 1));
  }
  // The letter counts only with a readable number before it: "52.375 N" gives 52.375 and "N",
  // while "N" alone gives no direction.
  if (TryStrToFloat(number, degrees)) direction = letter;
}

void ParseGPSDegMinSec(std::string_view s, double& degrees, double& minutes, double& seconds,
                       std::string& direction) {
  ClearParts(degrees, minutes, seconds, direction);
  std::string text(s);
  for (char& c : text)
    if (c == ',') c = '.';
  // Each thread compiles its own: a TRegex may not be shared between threads.
  thread_local TRegex pattern(
      R"((\d+(?:\.\d*)?)\s*deg(?:\s*(\d+(?:\.\d*)?)\s*')?(?:\s*(\d+(?:\.\d*)?)\s*")?(?:\s*([NSEW]))?)", true);
  const TRegexMatch match = pattern.Match(text);
  if (!match) return;
  // Parts missing from the text have no number to read, so "52.375 deg N" gives minutes and
  // seconds of 0.
  degrees = ReadNumber(match.Group(1));
  minutes = ReadNumber(match.Group(2));
  seconds = ReadNumber(match.Group(3));
  direction = match.Group(4);
}

void ParseGPSDegDecimalMin(std::string_view s, double& degrees, double& minutes, double& seconds,
                           std::string& direction) {
  ClearParts(degrees, minutes, seconds, direction);
  const std::size_t comma = s.find(',');
  if (comma == std::string_view::npos) return;
  degrees = StrToIntDef(TrimBlanks(s.substr(0, comma)), 0);

  std::string_view rest = TrimBlanks(s.substr(comma + 1));
  if (!rest.empty() && IsAsciiLetter(rest.back())) {
    direction = rest.back();
    rest = TrimBlanks(rest.substr(0, rest.size() - 1));
  }
  if (const std::size_t second = rest.find(','); second != std::string_view::npos) {
    minutes = ReadNumber(TrimBlanks(rest.substr(0, second)));
    seconds = ReadNumber(TrimBlanks(rest.substr(second + 1)));
    return;
  }
  // The fraction of a minute becomes seconds: 22.5 gives 22 minutes and 0.5 * 60 = 30 seconds.
  const double decimalMinutes = ReadNumber(rest);
  minutes = std::floor(decimalMinutes);
  seconds = (decimalMinutes - minutes) * 60;
}

double ParseLeadingFloat(std::string_view s) {
  // Without a blank, find gives npos and substr takes the whole text.
  const double value = ReadNumber(s.substr(0, s.find(' ')));
  // fabs keeps a number that already has a minus sign negative: both "12 m below sea level" and
  // "-12 m below sea level" give -12.
  return AsciiLower(s).find("below sea level") != std::string::npos ? -std::fabs(value) : value;
}

double DMSToDecimal(double degrees, double minutes, double seconds, std::string_view direction) {
  // 52, 22, 30 gives 52 + 0.36667 + 0.00833 = 52.375, and -52.375 with "S".
  const double value = degrees + minutes / 60 + seconds / 3600;
  return direction == "S" || direction == "W" ? -value : value;
}

}  // namespace qorv
