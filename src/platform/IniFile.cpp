/*
 * Reads and edits INI text held as a list of raw lines, which are parsed anew at each look. Edits
 * touch just the lines concerned, so comments, blank lines and unknown text survive a load and
 * save. LoadFromBytes notes the encoding and the first line break, and SaveToBytes applies both
 * again. Readers and editors mostly go through ForEachEntry, which compares section names without
 * regard to ASCII letter case. The write and erase methods change memory only; UpdateFile must
 * follow for the file to change.
 */
#include "platform/IniFile.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "base/Errors.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"

namespace qorv {

namespace {

// INI files are small; the limit keeps a hostile file from costing unbounded memory (each line costs a string).
constexpr std::size_t kMaxIniBytes = 8u << 20;

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Other covers blank lines, comments, lines without "=" and lines with an empty key. Lookups pass
// over them, but they stay in the file.
enum class TLineKind { Other, Header, Entry };

// The views point into the parsed line, so they are valid only while that string is unchanged.
struct TParsedLine {
  TLineKind Kind = TLineKind::Other;
  std::string_view Name;  // the section of a header, the key of an entry
  std::string_view Value;
};

// Lines are classified when they are looked at, so that a loaded file costs one string per line.
TParsedLine ParseLine(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return {};
  if (t.front() == '[') {
    t.remove_prefix(1);
    // Without a "]" the rest of the line is the name, so "[abc" opens section abc; text after a
    // "]" is ignored.
    return {TLineKind::Header, Trim(t.substr(0, t.find(']'))), {}};
  }
  // The first "=" splits the line, so "a=b=c" is key a with value "b=c".
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  const std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return {};
  return {TLineKind::Entry, key, Trim(t.substr(eq + 1))};
}

// The size test keeps a lone quote from counting as both ends of a pair. Only the outer pair goes,
// so quotes inside it stay.
std::string_view StripOneQuotePair(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Accepts an optional sign, then decimal digits, or hexadecimal ones after "$" or "0x". On false,
// result is untouched.
bool TryIniStrToInt(std::string_view s, int& result) {
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.starts_with('$')) {
    base = 16;
    s.remove_prefix(1);
  } else if (s.starts_with("0x") || s.starts_with("0X")) {
    base = 16;
    s.remove_prefix(2);
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // The whole text must be used up, so "12abc" and a bare "$" are refused. A second sign fails
  // too, since from_chars takes none for an unsigned type.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  if (base == 10) {
    if (value > (negative ? 2147483648u : 2147483647u)) return false;
    // Negating in 64 bits lets -2147483648 through without overflow.
    result = static_cast<int>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
    return true;
  }
  // Hexadecimal covers all 32 bits, so "$FFFFFFFF" is -1, as in Pascal.
  if (value > 0xFFFFFFFFu) return false;
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  // Unsigned negation wraps, so "-$1" becomes 0xFFFFFFFF, which is -1.
  if (negative) bits = 0u - bits;
  result = static_cast<int>(bits);
  return true;
}

TIniEncoding SniffEncoding(std::string_view bytes) {
  if (Utf8BomLength(bytes) > 0) return TIniEncoding::Utf8Bom;
  if (bytes.starts_with("\xFF\xFE")) return TIniEncoding::Utf16LeBom;
  // Text in UTF-16LE without a mark is mostly ASCII with a zero high byte; UTF-8 text has no zero bytes.
  const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 4096);
  std::size_t zeroHigh = 0;
  for (std::size_t i = 0; i < units; ++i)
    if (bytes[2 * i] != 0 && bytes[2 * i + 1] == 0) ++zeroHigh;
  // "[a]" in UTF-16LE has 3 units, all with a zero high byte, and 3 * 2 > 3 selects Utf16Le. Fewer
  // than two bytes make no unit and count as UTF-8.
  return units > 0 && zeroHigh * 2 > units ? TIniEncoding::Utf16Le : TIniEncoding::Utf8;
}

// Unpaired surrogates and an odd last byte become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes) {
  const auto unit = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  };
  std::string out;
  // A unit needs at most 3 bytes in UTF-8 and a surrogate pair 4 for its two units; the extra 3
  // are for the U+FFFD of an odd last byte.
  out.reserve(bytes.size() / 2 * 3 + 3);
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    char32_t cp = unit(i);
    i += 2;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < bytes.size() && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired high surrogate uses up
      // just its own unit, so the unit after it is still decoded by itself.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    Utf8Append(out, cp);
  }
  if (i < bytes.size()) Utf8Append(out, 0xFFFD);
  return out;
}

// Bytes that are not valid UTF-8 become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  const auto put = [&](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t cp = Utf8Next(text, pos);
    if (cp == kInvalidCodePoint) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose upper bits give D83D and
      // lower ten bits DE00.
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// Refuses names and values that ParseLine would read back as something else: a line break would
// start a new line, and a key beginning with "[" would become a header. Section and ident must be
// trimmed already, or a leading blank would hide such a character.
void CheckWritable(std::string_view section, std::string_view ident, std::string_view value) {
  const auto fail = [&](const char* what) {
    throw Exception(fmt::format("Cannot write [{}] {} to an INI file: {}", section, ident, what));
  };
  const auto hasLineBreak = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
  if (hasLineBreak(section) || hasLineBreak(ident) || hasLineBreak(value)) fail("line breaks are not allowed");
  if (section.empty() || section.find(']') != std::string_view::npos) fail("invalid section name");
  if (ident.empty() || ident.find('=') != std::string_view::npos || ident.front() == '[' || ident.front() == ';')
    fail("invalid key name");
}

}  // namespace

// Calls visit with the line index, key and value of each entry in every section of that name,
// until visit returns false. Entries above the first header belong to no section and are not
// visited. As indexes and views refer to lines_, visit must not change it.
template <typename F>
void TIniFile::ForEachEntry(std::string_view section, F visit) const {
  section = Trim(section);
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TParsedLine line = ParseLine(lines_[i]);
    if (line.Kind == TLineKind::Header) {
      inSection = SameTextAscii(line.Name, section);
    } else if (inSection && line.Kind == TLineKind::Entry) {
      if (!visit(i, line.Name, line.Value)) return;
    }
  }
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  struct stat st {};
  // A missing file is an empty INI. Other stat failures go on to the read instead of passing for
  // an empty file, which a later UpdateFile would write over.
  if (stat(fileName_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
  LoadFromBytes(ReadWholeFile(fileName_, kMaxIniBytes));
}

std::string IniBytesToText(std::string_view bytes) {
  switch (SniffEncoding(bytes)) {
    case TIniEncoding::Utf8Bom:
      return std::string(bytes.substr(3));
    case TIniEncoding::Utf16LeBom:
      return Utf16LeToUtf8(bytes.substr(2));
    case TIniEncoding::Utf16Le:
      return Utf16LeToUtf8(bytes);
    case TIniEncoding::Utf8:
      break;
  }
  return std::string(bytes);
}

// Replaces all lines. "a\r\nb\n" becomes the lines a and b with "\r\n" as the break, because the
// first break decides for the whole file; saving then gives "a\r\nb\r\n".
void TIniFile::LoadFromBytes(std::string_view raw) {
  encoding_ = SniffEncoding(raw);
  const std::string text = IniBytesToText(raw);
  std::string_view bytes = text;
  lines_.clear();
  lineBreak_ = "\n";
  bool firstBreak = true;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    if (!last && line.ends_with('\r')) {
      line.remove_suffix(1);
      if (firstBreak) lineBreak_ = "\r\n";
    }
    if (!last) firstBreak = false;
    lines_.emplace_back(line);
    // After a last line without a break this lies beyond the end, which stops the loop.
    pos = end + 1;
  }
}

// Every line gets a break, including a last one that had none when loaded.
std::string TIniFile::SaveToBytes() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += lineBreak_;
  }
  switch (encoding_) {
    case TIniEncoding::Utf8Bom:
      return std::string(kUtf8Bom) + text;
    case TIniEncoding::Utf16LeBom:
      return "\xFF\xFE" + Utf8ToUtf16Le(text);
    case TIniEncoding::Utf16Le:
      return Utf8ToUtf16Le(text);
    case TIniEncoding::Utf8:
      break;
  }
  return text;
}

void TIniFile::UpdateFile() const { WriteFileAtomic(fileName_, SaveToBytes()); }

// The first matching key wins, even across repeated sections. A key present with nothing after "="
// gives an empty string, not defaultValue.
std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const {
  ident = Trim(ident);
  std::string result(defaultValue);
  ForEachEntry(section, [&](std::size_t, std::string_view key, std::string_view value) {
    if (!SameTextAscii(key, ident)) return true;
    result = StripOneQuotePair(value);
    return false;
  });
  return result;
}

int TIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const {
  int result = defaultValue;
  // Text that is no integer gives defaultValue: "12abc" does, while "$10" gives 16.
  return TryIniStrToInt(ReadString(section, ident, ""), result) ? result : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
  const std::string text = ReadString(section, ident, "");
  if (SameTextAscii(text, "true")) return true;
  if (SameTextAscii(text, "false")) return false;
  int number = 0;
  // Any non-zero number is true, so "-1" is true, while a word such as "yes" gives defaultValue.
  return TryIniStrToInt(text, number) ? number != 0 : defaultValue;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const {
  double result = defaultValue;
  return TryStrToFloat(ReadString(section, ident, ""), result) ? result : defaultValue;
}

// Changes the first matching entry, the one ReadString finds, or adds a new one. The checks come
// before any change, so a refused write leaves the lines as they were.
void TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  section = Trim(section);
  ident = Trim(ident);
  CheckWritable(section, ident, value);

  std::size_t found = lines_.size();
  ForEachEntry(section, [&](std::size_t i, std::string_view key, std::string_view) {
    if (!SameTextAscii(key, ident)) return true;
    found = i;
    return false;
  });
  // An index equal to the line count means no match. The replacement text is built in full before
  // it is assigned, as Name still points into the old line.
  if (found < lines_.size()) {
    // The key keeps the spelling it has in the file.
    lines_[found] = fmt::format("{}={}", ParseLine(lines_[found]).Name, value);
    return;
  }

  // A new key goes after the last key of the section's first occurrence, or right after its header.
  std::size_t insertAt = lines_.size();
  bool inFirst = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TParsedLine line = ParseLine(lines_[i]);
    if (line.Kind == TLineKind::Header) {
      // Leaving here keeps inFirst true, which tells the code below that the section exists.
      if (inFirst) break;
      inFirst = SameTextAscii(line.Name, section);
      if (inFirst) insertAt = i + 1;
    } else if (inFirst && line.Kind == TLineKind::Entry) {
      // With "[A]", "x=1", a blank line and "[B]", insertAt goes from 1 to 2, so a new key of A
      // lands before the blank line.
      insertAt = i + 1;
    }
  }
  const std::string entry = fmt::format("{}={}", ident, value);
  if (inFirst) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    return;
  }
  // A blank line sets the new section apart, unless the file is empty or already ends in one.
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
  lines_.push_back(fmt::format("[{}]", section));
  lines_.push_back(entry);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
  WriteString(section, ident, fmt::format("{}", value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
  // Without a precision, fmt writes the shortest decimal text that stands for exactly this double.
  WriteString(section, ident, fmt::format("{}", value));
}

// A header is enough, even with no entries under it.
bool TIniFile::SectionExists(std::string_view section) const {
  section = Trim(section);
  return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& text) {
    const TParsedLine line = ParseLine(text);
    return line.Kind == TLineKind::Header && SameTextAscii(line.Name, section);
  });
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> result;
  std::unordered_set<std::string> seen;
  ForEachEntry(section, [&](std::size_t, std::string_view key, std::string_view value) {
    // Keys are compared in lower case and the first one is kept, with its spelling and place in
    // the file, so the values agree with ReadString.
    if (seen.insert(AsciiLower(key)).second) result.emplace_back(key, StripOneQuotePair(value));
    return true;
  });
  return result;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  for (auto& [key, value] : ReadSectionValues(section)) keys.push_back(std::move(key));
  return keys;
}

// Closes the gaps in one pass, keeping the order; drop needs one element per line. Dropping the
// second of three lines moves the third to index 1 and cuts the list to 2.
void TIniFile::RemoveLines(const std::vector<bool>& drop) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (!drop[i]) {
      if (kept != i) lines_[kept] = std::move(lines_[i]);
      ++kept;
    }
  lines_.resize(kept);
}

void TIniFile::EraseSection(std::string_view section) {
  section = Trim(section);
  std::vector<bool> drop(lines_.size(), false);
  bool erasing = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TParsedLine line = ParseLine(lines_[i]);
    // Each header switches erasing on or off, so every section of this name goes, with its header,
    // comments and blank lines.
    if (line.Kind == TLineKind::Header) erasing = SameTextAscii(line.Name, section);
    drop[i] = erasing;
  }
  RemoveLines(drop);
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  ident = Trim(ident);
  std::vector<bool> drop(lines_.size(), false);
  ForEachEntry(section, [&](std::size_t i, std::string_view key, std::string_view) {
    // All duplicates are marked, or a later one would show up at the next read. Removal waits
    // until the walk is over, since it shifts the indexes.
    if (SameTextAscii(key, ident)) drop[i] = true;
    return true;
  });
  RemoveLines(drop);
}

}  // namespace qorv
