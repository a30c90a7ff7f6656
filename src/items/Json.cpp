/*
 * Reads, checks and writes JSON texts and files. The typed getters go through Member, which yields
 * null for a missing key or a non-object, and then test the JSON type before converting, so that a
 * mismatch ends in the fallback and not in a library exception. Loading runs from the file through
 * the byte-order mark and the depth check to the parser; saving goes through DumpJson, whose
 * format AppendJsonString reproduces for plain strings.
 */
#include "items/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Errors.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"

namespace qorv {

namespace {

constexpr std::size_t kMaxJsonBytes = 64u << 20;
// A text nested exactly this deep still passes; one level more is refused.
constexpr int kMaxJsonDepth = 512;

// The deepest nesting of arrays and objects in Text, brackets inside strings not counted; the syntax is left to
// the parser.
int NestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      // A stray closing bracket takes this below zero and later nesting is undercounted, but the
      // parser stops at that bracket with a syntax error.
      --depth;
    }
  }
  return deepest;
}

// Points into obj, without a copy of the member.
const TJson* Member(const TJson& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  const auto it = obj.find(std::string(key));
  return it == obj.end() ? nullptr : &*it;
}

template <typename T>
T GetIntegral(const TJson& obj, std::string_view key, T defaultValue) {
  const TJson* v = Member(obj, key);
  if (!v) return defaultValue;
  // Asked first, because is_number_integer is true for unsigned values too, and one above the
  // int64 range would change when read as int64. For an int, 3000000000 exceeds the maximum and
  // gives the default.
  if (v->is_number_unsigned()) {
    const auto value = v->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(value) : defaultValue;
  }
  if (v->is_number_integer()) {
    const auto value = v->get<std::int64_t>();
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max() ? static_cast<T>(value)
                                                                                             : defaultValue;
  }
  if (v->is_number_float()) {
    // Rounding comes before the range check: 2.5 becomes 2 and 3.5 becomes 4. An empty optional
    // gives the default as well.
    const std::optional<std::int64_t> value = RoundHalfEven(v->get<double>());
    return value && *value >= std::numeric_limits<T>::min() && *value <= std::numeric_limits<T>::max()
               ? static_cast<T>(*value)
               : defaultValue;
  }
  return defaultValue;
}

// Strips the library's "[json.exception.parse_error.101] " prefix.
std::string Reason(const std::exception& e) {
  std::string_view what = e.what();
  if (what.starts_with("[json.exception.")) {
    const std::size_t end = what.find("] ");
    if (end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return std::string(what);
}

// Whether the library writes Text between its quotes as it is: nothing to escape (\x7f is not) and valid UTF-8.
bool IsPlainJsonString(std::string_view text) {
  bool ascii = true;
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control character
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '"' || c == '\\') return false;
    ascii = ascii && byte < 0x80;
  }
  return ascii || Utf8IsValid(text);
}

}  // namespace

std::string GetStr(const TJson& obj, std::string_view key, std::string_view defaultValue) {
  const TJson* v = Member(obj, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

int GetInt(const TJson& obj, std::string_view key, int defaultValue) { return GetIntegral(obj, key, defaultValue); }

std::int64_t GetInt64(const TJson& obj, std::string_view key, std::int64_t defaultValue) {
  return GetIntegral(obj, key, defaultValue);
}

bool GetBool(const TJson& obj, std::string_view key, bool defaultValue) {
  const TJson* v = Member(obj, key);
  return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

double GetDouble(const TJson& obj, std::string_view key, double defaultValue) {
  const TJson* v = Member(obj, key);
  return v && v->is_number() ? v->get<double>() : defaultValue;
}

const TJson* GetObject(const TJson& obj, std::string_view key) {
  const TJson* v = Member(obj, key);
  return v && v->is_object() ? v : nullptr;
}

const TJson* GetArray(const TJson& obj, std::string_view key) {
  const TJson* v = Member(obj, key);
  return v && v->is_array() ? v : nullptr;
}

TJson ParseJson(std::string_view text, std::string_view source) {
  // The depth is checked before parsing: the parser's callback form scans the whole parent at the end of every
  // object, which makes an array of many objects cost the square of its length.
  if (NestingDepth(text) > kMaxJsonDepth) {
    throw Exception(fmt::format("Invalid JSON in {}: nested deeper than {} levels", source, kMaxJsonDepth));
  }
  try {
    return TJson::parse(text.begin(), text.end());
  } catch (const TJson::exception& e) {
    throw Exception(fmt::format("Invalid JSON in {}: {}", source, Reason(e)));
  }
}

// The replace handler is what keeps dump from throwing on invalid UTF-8, which the library's
// default handler does.
std::string DumpJson(const TJson& value) { return value.dump(2, ' ', false, TJson::error_handler_t::replace); }

void AppendJsonString(std::string& out, std::string_view text) {
  if (!IsPlainJsonString(text)) {
    // The dump of a string value brings its own quotes, hence the return before they are added
    // below.
    out += DumpJson(TJson(std::string(text)));
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

TJson LoadJsonFile(const std::string& path) {
  std::string text = ReadWholeFile(path, kMaxJsonBytes);
  std::string_view view = text;
  // Only the view is moved on; text stays alive until ParseJson has returned.
  view.remove_prefix(Utf8BomLength(view));
  return ParseJson(view, path);
}

void SaveJsonFile(const std::string& path, const TJson& value) { WriteFileAtomic(path, DumpJson(value)); }

}  // namespace qorv
