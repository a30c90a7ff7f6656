/*
 * Decodes UTF-8 one code point at a time and builds counting, position lookup, editing, case
 * mapping and caseless comparison on that walk. Utf8Next does the decoding for the rest and moves
 * forward on bad input too, so the loops over a text end. Positions are found by walking from the
 * front, so a lookup costs time in proportion to its distance. Case mapping takes plain arithmetic
 * for ASCII and the utf8proc tables for other characters; the hash and the comparison rely on both
 * routes giving the same bytes.
 */
#include "base/Utf8.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>

namespace qorv {

// Pos must be below the size of S, as the callers' loops ensure: at the end nothing is decoded,
// yet Pos would still step past the text.
char32_t Utf8Next(std::string_view s, std::size_t& pos) {
  // ASCII, the common case in file names, needs no decoder.
  if (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80) return static_cast<char32_t>(s[pos++]);
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data()) + pos;
  utf8proc_int32_t cp = 0;
  // The remaining length keeps the decoder inside the view: a sequence cut off by the end of S
  // comes back as an error instead of being read further.
  utf8proc_ssize_t n = utf8proc_iterate(p, static_cast<utf8proc_ssize_t>(s.size() - pos), &cp);
  if (n <= 0) {
    ++pos;
    return kInvalidCodePoint;
  }
  pos += static_cast<std::size_t>(n);
  return static_cast<char32_t>(cp);
}

// A value that is no code point, kInvalidCodePoint among them, encodes to zero bytes and appends
// nothing, so a caller that wants to keep an invalid byte must copy it itself.
void Utf8Append(std::string& out, char32_t cp) {
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

bool Utf8IsValid(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();)
    if (Utf8Next(s, pos) == kInvalidCodePoint) return false;
  return true;
}

std::string Utf8ShowInvalidBytes(std::string_view s) {
  std::string out;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    if (Utf8Next(s, pos) == kInvalidCodePoint) {
      // A broken sequence is shown byte by byte: E2 82 at the end of the text fails at E2, then
      // again at 82, and gives two escapes.
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(s[start]));
    } else {
      out.append(s.substr(start, pos - start));
    }
  }
  return out;
}

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) Utf8Next(s, pos);
  return n;
}

std::size_t Utf8ByteOffset(std::string_view s, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < index && pos < s.size(); ++i) Utf8Next(s, pos);
  return pos;
}

std::size_t Utf8CutLength(std::string_view s, std::size_t maxBytes) {
  // For the bytes 61 C3 A9 and a limit of 2, the cut would fall before A9, a continuation byte, so
  // it moves back to 1. When the whole text fits, no byte is examined.
  std::size_t keep = std::min(s.size(), maxBytes);
  while (keep > 0 && keep < s.size() && (static_cast<unsigned char>(s[keep]) & 0xC0) == 0x80) --keep;
  return keep;
}

std::size_t Utf8CodePointIndex(std::string_view s, std::size_t offset) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) {
    Utf8Next(s, pos);
    // Pos is now the end of character n, so the first end beyond Offset identifies the character
    // holding it. In 61 C3 A9, offset 2 gives index 1.
    if (pos > offset) return n;
  }
  return n;
}

namespace {

// The byte range of the code points [start, start+count) with 1-based Start, clamped to the text.
std::pair<std::size_t, std::size_t> ByteRange(std::string_view s, long long start, long long count) {
  // The part of the range before the text uses up Count: start -1 with count 4 leaves count 2 from
  // position 1.
  if (start < 1) {
    count += start - 1;
    start = 1;
  }
  if (count <= 0) return {0, 0};
  std::size_t from = Utf8ByteOffset(s, static_cast<std::size_t>(start - 1));
  std::size_t to = from;
  // Continues from the start already found rather than from the front, and stops at the end of S
  // however large Count is.
  for (long long i = 0; i < count && to < s.size(); ++i) Utf8Next(s, to);
  return {from, to};
}

// Map for the code points from U+0080; AsciiMap, which must agree with Map, for the bytes below, so that the
// mostly ASCII texts (paths) skip the Unicode tables.
template <typename Map, typename AsciiMap>
std::string MapCodePoints(std::string_view s, Map map, AsciiMap asciiMap) {
  // The leading ASCII run, often the whole text, is mapped in place without a check per byte.
  std::size_t pos = 0;
  while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80) ++pos;
  std::string out(s.substr(0, pos));
  for (char& c : out) c = asciiMap(c);
  if (pos == s.size()) return out;
  // Only an estimate, since a mapped character can need more or fewer bytes than the original.
  out.reserve(s.size());
  while (pos < s.size()) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      out.push_back(asciiMap(s[pos++]));
      continue;
    }
    std::size_t begin = pos;
    char32_t cp = Utf8Next(s, pos);
    if (cp == kInvalidCodePoint) {
      out.push_back(s[begin]);
    } else {
      const char32_t mapped = map(cp);
      // A character beyond ASCII can map into it: the Kelvin sign U+212A lower-cases to "k", three
      // bytes becoming one.
      if (mapped < 0x80)
        out.push_back(static_cast<char>(mapped));
      else
        Utf8Append(out, mapped);
    }
  }
  return out;
}

}  // namespace

std::string Utf8Copy(std::string_view s, long long start, long long count) {
  auto [from, to] = ByteRange(s, start, count);
  return std::string(s.substr(from, to - from));
}

std::string Utf8Delete(std::string_view s, long long start, long long count) {
  if (start < 1) return std::string(s);  // Pascal's Delete ignores a start before the text
  auto [from, to] = ByteRange(s, start, count);
  std::string out(s.substr(0, from));
  out.append(s.substr(to));
  return out;
}

std::string Utf8Insert(std::string_view s, std::string_view insert, long long pos) {
  // A position past the end gives the text's size, so the insertion is appended.
  std::size_t at = pos < 1 ? 0 : Utf8ByteOffset(s, static_cast<std::size_t>(pos - 1));
  std::string out(s.substr(0, at));
  out.append(insert);
  out.append(s.substr(at));
  return out;
}

// ASCII letters map within ASCII and no other ASCII character changes, so those skip the Unicode tables.
char32_t Utf8LowerCp(char32_t cp) {
  if (cp < 0x80) return cp >= U'A' && cp <= U'Z' ? cp + 32 : cp;
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}
char32_t Utf8UpperCp(char32_t cp) {
  if (cp < 0x80) return cp >= U'a' && cp <= U'z' ? cp - 32 : cp;
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
}
// Title case differs from upper case for a few digraphs: U+01C6 gives U+01C5 here but U+01C4 in
// Utf8UpperCp.
char32_t Utf8TitleCp(char32_t cp) { return static_cast<char32_t>(utf8proc_totitle(static_cast<utf8proc_int32_t>(cp))); }

bool Utf8IsLetterCp(char32_t cp) {
  if (cp == kInvalidCodePoint) return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

bool Utf8IsUpperCp(char32_t cp) {
  return cp != kInvalidCodePoint && utf8proc_isupper(static_cast<utf8proc_int32_t>(cp));
}
bool Utf8IsLowerCp(char32_t cp) {
  return cp != kInvalidCodePoint && utf8proc_islower(static_cast<utf8proc_int32_t>(cp));
}

char AsciiLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char AsciiUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string Utf8Lower(std::string_view s) { return MapCodePoints(s, Utf8LowerCp, AsciiLowerChar); }
std::string Utf8Upper(std::string_view s) { return MapCodePoints(s, Utf8UpperCp, AsciiUpperChar); }

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::uint64_t Utf8LowerHash(std::string_view s) {
  // FNV-1a over the bytes of Utf8Lower(S), which for ASCII are those of AsciiLower.
  const auto hash = [](std::string_view lower, char (*map)(char)) {
    std::uint64_t h = 14695981039346656037ull;
    // Without the unsigned cast, a byte above 7F could be sign-extended and disturb the upper bits
    // of the hash.
    for (const char c : lower) h = (h ^ static_cast<unsigned char>(map(c))) * 1099511628211ull;
    return h;
  };
  if (IsAscii(s)) return hash(s, AsciiLowerChar);
  return hash(Utf8Lower(s), [](char c) { return c; });
}

bool Utf8SameLower(std::string_view a, std::string_view b) {
  // Both texts must be ASCII for the short way. A mixed pair can still be equal, as the Kelvin
  // sign and "k" are, and Utf8LowerHash gives those two the same hash.
  if (IsAscii(a) && IsAscii(b)) return SameTextAscii(a, b);
  return Utf8Lower(a) == Utf8Lower(b);
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLowerChar(c);
  return out;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpperChar(c);
  return out;
}

// Lower-casing ASCII keeps the byte count, so different sizes settle the answer. Letters beyond
// ASCII must match byte for byte.
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
  return true;
}

}  // namespace qorv
