#include "base/Stuff_Numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "base/Errors.h"
#include "base/Locale.h"
#include "base/MergeSort.h"

namespace qorv {

namespace {

struct TRomanDigit {
  int Value;
  const char* Text;
};

// Descending, so that the greedy conversion takes the largest value first.
constexpr TRomanDigit kRomanDigits[] = {
    {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
    {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
};

struct TSizeUnit {
  std::int64_t Divisor;
  const char* Suffix;
};

constexpr TSizeUnit kSizeUnits[] = {
    {1, " b"}, {1024, " kb"}, {1048576, " mb"}, {1073741824, " gb"}, {1099511627776, " tb"},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters compare as capitals, so "_" sorts after the letters.
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of a run of ASCII digits; -1 for an empty run, and for 20 digits or more or a value beyond the
// 64-bit range, which count as no number. 19 digits always fit an unsigned 64-bit value.
std::int64_t DigitRunValue(std::string_view run) {
  if (run.empty() || run.size() >= 20) return -1;
  std::uint64_t value = 0;
  for (char c : run) value = value * 10 + static_cast<unsigned>(c - '0');
  return value > static_cast<std::uint64_t>(INT64_MAX) ? -1 : static_cast<std::int64_t>(value);
}

}  // namespace

int CompareTextAscii(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
    auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string IntToRoman(int value) {
  std::string result;
  for (const auto& digit : kRomanDigits) {
    while (value >= digit.Value) {
      result += digit.Text;
      value -= digit.Value;
    }
  }
  return result;
}

std::string IntToAlpha(int n, bool lowerCase) {
  const char base = lowerCase ? 'a' : 'A';
  std::string result;
  while (n > 0) {
    --n;
    result.insert(result.begin(), static_cast<char>(base + n % 26));
    n /= 26;
  }
  return result;
}

int AlphaToInt(std::string_view s, bool lowerCase) {
  const int base = lowerCase ? 'a' : 'A';
  std::int64_t result = 0;
  for (char c : s) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
    // A letter of the other case adds a value outside 1..26, possibly negative; once outside the int
    // range the true value only moves further out, so clamping each step keeps the right end.
    result = std::clamp<std::int64_t>(result * 26 + (c - base + 1), INT_MIN, INT_MAX);
  }
  return static_cast<int>(result);
}

double ScaleBytes(std::int64_t bytes, int unitIndex) {
  std::int64_t divisor = unitIndex >= 1 && unitIndex <= 4 ? kSizeUnits[unitIndex].Divisor : 1;
  return static_cast<double>(bytes) / static_cast<double>(divisor);
}

std::string FormatOneDecimal(double value) {
  std::string text = fmt::format("{:.1f}", value);
  auto point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, FormatSettings().DecimalSeparator);
  return text;
}

std::string FormatScaledBytes(std::int64_t bytes, int unitIndex) {
  return FormatOneDecimal(ScaleBytes(bytes, unitIndex));
}

std::string FormatFileSize(std::int64_t size) {
  if (size < kSizeUnits[1].Divisor) return fmt::format("{}{}", size, kSizeUnits[0].Suffix);
  int unit = 1;
  while (unit < 4 && size >= kSizeUnits[unit + 1].Divisor) ++unit;
  return FormatScaledBytes(size, unit) + kSizeUnits[unit].Suffix;
}

std::size_t FirstDigitPos(std::string_view s) {
  auto it = std::find_if(s.begin(), s.end(), IsDigit);
  return it == s.end() ? 0 : static_cast<std::size_t>(it - s.begin()) + 1;
}

std::size_t FirstNonDigitPos(std::string_view s, std::size_t start) {
  for (std::size_t i = std::max<std::size_t>(start, 1); i <= s.size(); ++i)
    if (!IsDigit(s[i - 1])) return i;
  return 0;
}

void SplitAtNumber(std::string_view s, std::size_t digitPos, std::int64_t& number, std::string_view& prefix,
                   std::string_view& rest) {
  number = -1;
  if (digitPos < 1 || digitPos > s.size()) {
    prefix = s;
    rest = {};
    return;
  }
  std::size_t from = digitPos - 1;
  std::size_t nonDigit = FirstNonDigitPos(s, digitPos);
  std::size_t to = nonDigit == 0 ? s.size() : nonDigit - 1;
  prefix = s.substr(0, from);
  rest = s.substr(to);
  number = DigitRunValue(s.substr(from, to - from));
}

int NaturalCompareText(std::string_view a, std::string_view b) {
  // A number counts only where both texts have one at the same place after the same text; then the smaller
  // number sorts first. One pass over the common prefix finds that place, or that there is none.
  for (;;) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i] && !IsDigit(a[i])) ++i;
    if (i == n || !IsDigit(a[i]) || !IsDigit(b[i])) break;
    std::size_t endA = i, endB = i;
    while (endA < a.size() && IsDigit(a[endA])) ++endA;
    while (endB < b.size() && IsDigit(b[endB])) ++endB;
    const std::int64_t numberA = DigitRunValue(a.substr(i, endA - i));
    const std::int64_t numberB = DigitRunValue(b.substr(i, endB - i));
    if (numberA < 0 || numberB < 0) break;
    if (numberA != numberB) return numberA < numberB ? -1 : 1;
    a.remove_prefix(endA);
    b.remove_prefix(endB);
  }
  return CompareTextAscii(a, b);
}

namespace {

// How much of every text NaturalCompareText passes over without deciding anything: their common start, cut back
// to end after a non-digit and before a number too large to count (from there on it compares plain text).
std::size_t UndecidingStart(const std::vector<std::string_view>& texts) {
  if (texts.empty()) return 0;
  std::string_view common = texts.front();
  for (const std::string_view text : texts) {
    common = common.substr(0, static_cast<std::size_t>(
                                  std::mismatch(common.begin(), common.end(), text.begin(), text.end()).first -
                                  common.begin()));
    if (common.empty()) return 0;
  }
  std::size_t end = common.size();
  while (end > 0 && IsDigit(common[end - 1])) --end;
  for (std::size_t i = 0; i < end;) {
    if (!IsDigit(common[i])) {
      ++i;
      continue;
    }
    std::size_t runEnd = i;
    while (IsDigit(common[runEnd])) ++runEnd;
    if (DigitRunValue(common.substr(i, runEnd - i)) < 0) return i;
    i = runEnd;
  }
  return end;
}

}  // namespace

std::vector<std::size_t> NaturalOrder(const std::vector<std::string_view>& texts, bool descending) {
  // The files of one folder share the folder's path, often with numbers in it: the keys come from where the
  // texts part.
  const std::size_t skip = UndecidingStart(texts);
  // What NaturalCompareText's first step sees: the text before the first digit, numbered so that equal texts get
  // one number, and the number after it (-1 when there is none or it is too large).
  // Small, so that the sort moves little memory: the text is found by its position.
  struct TKey {
    std::int64_t Number;
    std::uint32_t Prefix;
    std::uint32_t Index;
  };
  if (texts.size() > UINT32_MAX) throw std::length_error("Too many texts to sort");
  std::vector<TKey> keys;
  keys.reserve(texts.size());
  std::unordered_map<std::string_view, std::uint32_t> prefixes;
  std::string_view lastPrefix;
  std::uint32_t lastId = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i].substr(skip);
    const auto digit = static_cast<std::size_t>(std::find_if(text.begin(), text.end(), IsDigit) - text.begin());
    const std::string_view prefix = text.substr(0, digit);
    // Names of one folder mostly share their start.
    if (i == 0 || prefix != lastPrefix) {
      lastId = prefixes.try_emplace(prefix, static_cast<std::uint32_t>(prefixes.size())).first->second;
      lastPrefix = prefix;
    }
    std::size_t end = digit;
    while (end < text.size() && IsDigit(text[end])) ++end;
    keys.push_back({digit < text.size() ? DigitRunValue(text.substr(digit, end - digit)) : -1, lastId,
                    static_cast<std::uint32_t>(i)});
  }
  MergeSort(keys.begin(), keys.end(), [&texts, skip, descending](const TKey& a, const TKey& b) {
    int r;
    // Equal texts before two numbers that both fit: NaturalCompareText decides by these numbers.
    if (a.Prefix == b.Prefix && a.Number >= 0 && b.Number >= 0 && a.Number != b.Number) {
      r = a.Number < b.Number ? -1 : 1;
    } else {
      r = NaturalCompareText(texts[a.Index].substr(skip), texts[b.Index].substr(skip));
      r = (r > 0) - (r < 0);
    }
    return descending ? -r : r;
  });
  std::vector<std::size_t> order;
  order.reserve(keys.size());
  for (const TKey& key : keys) order.push_back(key.Index);
  return order;
}

namespace {

template <typename T>
bool TryStrToInt(std::string_view s, T& value) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  if (s.starts_with('+') && s.size() > 1 && s[1] != '-') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

template <typename T>
T StrToIntOrRaise(std::string_view s) {
  T value = 0;
  if (!TryStrToInt(s, value)) throw EConvertError(fmt::format("\"{}\" is not a valid integer value", s));
  return value;
}

}  // namespace

int StrToIntDef(std::string_view s, int defaultValue) {
  int value = 0;
  return TryStrToInt(s, value) ? value : defaultValue;
}

int StrToInt(std::string_view s) { return StrToIntOrRaise<int>(s); }

std::int64_t StrToInt64(std::string_view s) { return StrToIntOrRaise<std::int64_t>(s); }

bool TryStrToFloat(std::string_view s, double& value) {
  if (s.starts_with('+') && !s.starts_with("+-")) s.remove_prefix(1);
  double read = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), read, std::chars_format::general);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(read)) return false;
  value = read;
  return true;
}

std::string FloatToStrG(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // -0 too
  // 15 significant digits as d.dddddddddddddde[+-]x, then the trailing zeros of the digits dropped.
  char buf[40];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const std::size_t e = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string digits;
  for (char c : sci.substr(0, e))
    if (IsDigit(c)) digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::string_view expText = sci.substr(e + 1);
  if (expText.starts_with('+')) expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  const std::string& separator = FormatSettings().DecimalSeparator;
  std::string out = negative ? "-" : "";
  if (exponent < -5 || exponent > 14) {
    out += digits[0];
    if (digits.size() > 1) out += separator + digits.substr(1);
    out += fmt::format("E{}", exponent);
  } else if (exponent < 0) {
    out += "0" + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + separator + digits.substr(whole);
    }
  }
  return out;
}

std::optional<std::int64_t> RoundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // nearbyint rounds halves to even in the default rounding mode. The bounds are powers of two, exact in double.
  const double rounded = std::nearbyint(value);
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (rounded < -kLimit || rounded >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

}  // namespace qorv
