#pragma once
// Number texts shared by the counter tags, the size display and the sorting of names: Roman numerals,
// letter counters, sizes in powers of 1024, and the natural order of names.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorv {

// Greedy Roman numerals without an upper limit (4000 is "MMMM"); 0 and negative values give "".
std::string IntToRoman(int value);

// Bijective base 26: 1 "A", 26 "Z", 27 "AA"; 0 and below give "".
std::string IntToAlpha(int n, bool lowerCase);
// The inverse of IntToAlpha for texts of the chosen case; bytes that are no ASCII letter are skipped.
// Saturates at the int range instead of overflowing.
int AlphaToInt(std::string_view s, bool lowerCase);

// Unit index 0 bytes, 1 kb, 2 mb, 3 gb, 4 tb; any other index divides by 1.
double ScaleBytes(std::int64_t bytes, int unitIndex);
// One decimal, with the user's decimal separator.
std::string FormatOneDecimal(double value);
// The size in the unit (ScaleBytes) with FormatOneDecimal.
std::string FormatScaledBytes(std::int64_t bytes, int unitIndex);
// "1023 b", "1.0 kb", ... "2.5 tb".
std::string FormatFileSize(std::int64_t size);

// The order of names: embedded numbers compare by value, the rest ignoring ASCII letter case.
// Not a strict weak order (img010 ties with img10, yet "a2" vs "A10" compare as plain texts): sort with
// MergeSort, never std::sort.
int NaturalCompareText(std::string_view a, std::string_view b);

// The positions of Texts in natural order (descending: the reverse comparison), stable. The start of each text is
// worked out once, so most comparisons of names that differ in their first number do not read the texts; keep
// the texts close together in memory for the others.
std::vector<std::size_t> NaturalOrder(const std::vector<std::string_view>& texts, bool descending = false);

// Compares ignoring ASCII letter case (letters as capitals; other bytes by value; at a common prefix the shorter
// text first). Negative, 0 or positive.
int CompareTextAscii(std::string_view a, std::string_view b);

// A decimal integer (leading blanks and a sign allowed), or Default for anything else, an empty text or a value
// outside the int range.
int StrToIntDef(std::string_view s, int defaultValue);
// The same reading, raising EConvertError for anything that is not a whole number in range.
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);

// The whole text as a decimal number with "." as separator (an exponent and a leading "+" allowed); False for
// anything else, an empty text, the infinities and not-a-number. Value changes only on success.
bool TryStrToFloat(std::string_view s, double& value);

// The general floating format with up to 15 significant digits and the user's decimal separator: fixed-point
// from 0.00001 up to 15 digits before the separator, else "1.5E-7" or "1E20"; trailing zeros dropped. Infinity
// and not-a-number give "INF", "-INF" and "NAN".
std::string FloatToStrG(double value);

// Rounds half to even. No value for not-a-number, the infinities and results outside the 64-bit range, so a
// reader's zero scale or overflowing product stores nothing instead of a wrapped number.
std::optional<std::int64_t> RoundHalfEven(double value);

// 1-based byte positions, 0 for none.
std::size_t FirstDigitPos(std::string_view s);
std::size_t FirstNonDigitPos(std::string_view s, std::size_t start);
// Splits S around the digit run that starts at DigitPos. Number is -1 when the run is empty, has 20 digits
// or more, or does not fit in 64 bits. Prefix and Rest point into S.
void SplitAtNumber(std::string_view s, std::size_t digitPos, std::int64_t& number, std::string_view& prefix,
                   std::string_view& rest);

}  // namespace qorv
