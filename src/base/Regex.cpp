/*
 * Wraps PCRE2 for searching and replacing in UTF-8 text. Searches go through Compiled, which
 * builds the pattern and its match data at the first use, and Search, which leaves the offsets in
 * that one match data until the next search. MatchInto copies them into a TRegexMatch,
 * ForEachMatch repeats this along the subject, and MatchAll and the replacing methods are visitors
 * on top of it. For substitutions, ExpandTemplate writes the replacement of each match through a
 * TCaseWriter.
 */
#include "base/Regex.h"

// Must stand before the include: pcre2.h reads it to map its generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <charconv>
#include <limits>
#include <new>

#include <fmt/format.h>

#include "base/Utf8.h"

namespace qorv {

// MatchInto copies PCRE2's offsets unchanged and Matched compares them with npos, so both must be
// the same value.
static_assert(PCRE2_UNSET == TRegexMatch::npos, "unset groups keep PCRE2's offset");

namespace {

// Generous for file names, yet a catastrophic pattern gives up in well under a second.
constexpr uint32_t kMatchLimit = 1'000'000;
constexpr uint32_t kDepthLimit = 100'000;
// PCRE2 takes this limit in KiB: 64 * 1024 KiB is 64 MiB.
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (n < 0) return fmt::format("regular expression error {}", code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

std::string MatchErrorText(int code) {
  switch (code) {
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
      return "regular expression too complex for this text: " + ErrorText(code);
    default:
      return ErrorText(code);
  }
}

// Appends text through the case changes of a substitution template.
class TCaseWriter {
 public:
  enum class TCase { Keep, Lower, Upper };

  explicit TCaseWriter(std::string& out) : out_(out) {}

  void SetNext(TCase c) { next_ = c; }
  void SetRun(TCase c) { run_ = c; }

  void Put(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      if (next_ == TCase::Keep && run_ == TCase::Keep) {
        out_.append(text.substr(pos));
        return;
      }
      TCase c = next_ != TCase::Keep ? next_ : run_;
      next_ = TCase::Keep;
      std::size_t begin = pos;
      char32_t cp = Utf8Next(text, pos);
      // Bytes that are not valid UTF-8 are copied as they stand, yet they use up a pending next_.
      if (cp == kInvalidCodePoint)
        out_.append(text.substr(begin, pos - begin));
      else
        Utf8Append(out_, c == TCase::Lower ? Utf8LowerCp(cp) : Utf8UpperCp(cp));
    }
  }

 private:
  std::string& out_;
  TCase next_ = TCase::Keep;  // \l or \u: the next character only
  TCase run_ = TCase::Keep;   // \L or \U: until \E
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void ExpandTemplate(std::string& out, std::string_view tmpl, const TRegexMatch& m) {
  using TCase = TCaseWriter::TCase;
  TCaseWriter writer(out);
  auto putGroup = [&](int group) { writer.Put(m.Group(group)); };
  std::size_t i = 0;
  while (i < tmpl.size()) {
    std::size_t special = tmpl.find_first_of("$\\", i);
    if (special == std::string_view::npos) {
      writer.Put(tmpl.substr(i));
      return;
    }
    writer.Put(tmpl.substr(i, special - i));
    i = special;
    // At the end of the template '\0' matches none of the special forms, so a final "$" or
    // backslash is written literally.
    const char next = i + 1 < tmpl.size() ? tmpl[i + 1] : '\0';
    if (tmpl[i] == '\\') {
      switch (next) {
        case '$': writer.Put("$"); break;
        case '\\': writer.Put("\\"); break;
        case 'l': writer.SetNext(TCase::Lower); break;
        case 'u': writer.SetNext(TCase::Upper); break;
        case 'L': writer.SetRun(TCase::Lower); break;
        case 'U': writer.SetRun(TCase::Upper); break;
        case 'E': writer.SetRun(TCase::Keep); break;
        default:  // the character after it is copied by the next round
          writer.Put("\\");
          ++i;
          continue;
      }
      i += 2;
    } else if (next == '&') {
      putGroup(0);
      i += 2;
    } else if (IsDigit(next)) {
      int group = next - '0';
      i += 2;
      if (i < tmpl.size() && IsDigit(tmpl[i])) {
        int twoDigits = group * 10 + (tmpl[i] - '0');
        // With 12 groups "$12" is group 12; with 3 groups it is group 1 followed by a literal "2".
        // "$01" is group 0 followed by "1", as two digits below 10 are not taken together.
        if (twoDigits >= 10 && twoDigits <= m.GroupCount()) {
          group = twoDigits;
          ++i;
        }
      }
      putGroup(group);
    } else if (next == '{') {
      std::size_t close = tmpl.find('}', i + 2);
      // Without a closing brace digits stays empty, which makes the form invalid: "${1" is written
      // unchanged. The braces also end a number early, so "${1}2" is group 1 and then "2".
      std::string_view digits = close == std::string_view::npos ? "" : tmpl.substr(i + 2, close - i - 2);
      bool valid = !digits.empty();
      for (char c : digits) valid = valid && IsDigit(c);
      if (valid) {
        int group = -1;  // stays missing when the number overflows
        std::from_chars(digits.data(), digits.data() + digits.size(), group);
        putGroup(group);
        i = close + 1;
      } else {
        writer.Put("$");
        ++i;
      }
    } else {
      writer.Put("$");
      ++i;
    }
  }
}

// The JIT of PCRE2 10.42 (fixed in 10.43) lets \D, \S and \W outside a class miss every non-ASCII character when
// invalid UTF is allowed; patterns holding them are interpreted.
bool JitMissesNonAscii(std::string_view pattern) {
  if (PCRE2_MAJOR > 10 || (PCRE2_MAJOR == 10 && PCRE2_MINOR >= 43)) return false;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '\\') continue;
    if (pattern[i + 1] == 'D' || pattern[i + 1] == 'S' || pattern[i + 1] == 'W') return true;
    // Stepping over it keeps an escaped backslash followed by a plain "D" from being taken for \D.
    ++i;  // the escaped character
  }
  return false;
}

}  // namespace

// ---- TRegexMatch ----

bool TRegexMatch::Matched(int group) const {
  // The range tests come first because offsets_ is indexed without a check. It holds groupCount_ +
  // 1 pairs, the begin of a group at 2 * group and its end right after.
  return group >= 0 && group <= groupCount_ && !offsets_.empty() && offsets_[2 * group] != npos;
}

std::string_view TRegexMatch::Group(int group) const {
  if (!Matched(group)) return {};
  return subject_.substr(offsets_[2 * group], offsets_[2 * group + 1] - offsets_[2 * group]);
}

std::size_t TRegexMatch::ByteBegin(int group) const { return Matched(group) ? offsets_[2 * group] : npos; }
std::size_t TRegexMatch::ByteEnd(int group) const { return Matched(group) ? offsets_[2 * group + 1] : npos; }

// In the subject "éa" a match on "a" has ByteBegin 2 but CpBegin 1, since "é" takes two bytes.
std::size_t TRegexMatch::CpBegin(int group) const {
  return Matched(group) ? Utf8CodePointIndex(subject_, offsets_[2 * group]) : npos;
}

std::size_t TRegexMatch::CpEnd(int group) const {
  return Matched(group) ? Utf8CodePointIndex(subject_, offsets_[2 * group + 1]) : npos;
}

// ---- TRegex ----

struct TRegex::TCompiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  int groupCount = 0;

  TCompiled() = default;
  TCompiled(const TCompiled&) = delete;
  TCompiled& operator=(const TCompiled&) = delete;
  // PCRE2's free functions accept null, so an object that Compiled abandons halfway is released by
  // this as well.
  ~TCompiled() {
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

TRegex::TRegex(std::string pattern, bool ignoreCase) : pattern_(std::move(pattern)), ignoreCase_(ignoreCase) {}
// Defaulted here and not in the header, where TCompiled is incomplete and the unique_ptr could not
// delete it.
TRegex::TRegex(TRegex&&) noexcept = default;
TRegex& TRegex::operator=(TRegex&&) noexcept = default;
TRegex::~TRegex() = default;

// compiled_ is set only after every step has succeeded. When one throws it stays null, so the next
// use compiles again and raises the same error for a bad pattern.
TRegex::TCompiled& TRegex::Compiled() {
  if (compiled_) return *compiled_;
  // \C could end a match inside a UTF-8 sequence, so it is refused.
  uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOTALL | PCRE2_NEVER_BACKSLASH_C;
  if (ignoreCase_) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  auto c = std::make_unique<TCompiled>();
  c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), options, &error, &offset,
                          nullptr);
  if (!c->code)
    throw ERegexError(fmt::format("{} at offset {}", ErrorText(error), Utf8CodePointIndex(pattern_, offset)));
  if (!JitMissesNonAscii(pattern_)) pcre2_jit_compile(c->code, PCRE2_JIT_COMPLETE);  // else or on failure: interpreted
  c->data = pcre2_match_data_create_from_pattern(c->code, nullptr);
  c->context = pcre2_match_context_create(nullptr);
  if (!c->data || !c->context) throw std::bad_alloc();
  pcre2_set_match_limit(c->context, kMatchLimit);
  pcre2_set_depth_limit(c->context, kDepthLimit);
  pcre2_set_heap_limit(c->context, kHeapLimitKiB);
  uint32_t count = 0;
  pcre2_pattern_info(c->code, PCRE2_INFO_CAPTURECOUNT, &count);
  c->groupCount = static_cast<int>(count);
  compiled_ = std::move(c);
  return *compiled_;
}

void TRegex::Compile() { Compiled(); }

int TRegex::GroupCount() { return Compiled().groupCount; }

// The pattern is compiled before StartByte is looked at, so a bad one raises even when the start
// lies past the end. A StartByte equal to the size is let through, as an empty match can still be
// found there.
bool TRegex::Search(std::string_view subject, std::size_t startByte) {
  TCompiled& c = Compiled();
  if (startByte > subject.size()) return false;
  if (subject.data() == nullptr) subject = "";  // pcre2_match refuses a null subject
  auto run = [&](uint32_t options) {
    return pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), startByte, options,
                       c.data, c.context);
  };
  int rc = run(0);
  // The JIT's own small stack ran out: the interpreter goes deeper, within the depth and heap limits.
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT) rc = run(PCRE2_NO_JIT);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) throw ERegexError(MatchErrorText(rc));
  return true;
}

bool TRegex::MatchInto(TRegexMatch& m, std::string_view subject, std::size_t startByte) {
  if (!Search(subject, startByte)) {
    m.offsets_.clear();
    m.groupCount_ = 0;
    return false;
  }
  const TCompiled& c = *compiled_;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(c.data);
  m.subject_ = subject;
  m.groupCount_ = c.groupCount;
  // Group 0 has a pair too, so a pattern with two capture groups gives 2 * 3 = 6 offsets.
  m.offsets_.assign(ovector, ovector + 2 * (c.groupCount + 1));  // keeps the capacity of a reused match
  return true;
}

TRegexMatch TRegex::Match(std::string_view subject, std::size_t startByte) {
  TRegexMatch m;
  MatchInto(m, subject, startByte);
  return m;
}

bool TRegex::IsMatch(std::string_view subject) { return Search(subject, 0); }

// Each search resumes where the last match ended. After an empty match that would find the same
// place for ever, so the start moves one code point on: "x*" on "ab" matches empty at 0, 1 and 2,
// and the end of the subject stops the loop. Visit gets the same object every time and must copy
// what it keeps.
template <typename Visit>
void TRegex::ForEachMatch(std::string_view subject, Visit visit) {
  std::size_t start = 0;
  TRegexMatch m;  // one for all matches, so that a long subject does not allocate per match
  for (;;) {
    if (!MatchInto(m, subject, start) || !visit(m)) return;
    start = m.ByteEnd();
    if (m.ByteBegin() == start) {
      if (start >= subject.size()) return;
      Utf8Next(subject, start);  // one code point on, never into a UTF-8 sequence
    }
  }
}

std::vector<TRegexMatch> TRegex::MatchAll(std::string_view subject) {
  std::vector<TRegexMatch> matches;
  ForEachMatch(subject, [&](const TRegexMatch& m) {
    matches.push_back(m);
    return true;
  });
  return matches;
}

std::string TRegex::Replace(std::string_view subject, std::string_view replacement, int occurrence, bool substitute) {
  return ReplaceOccurrences(subject, replacement, occurrence, substitute, false);
}

std::string TRegex::ReplaceNthMatch(std::string_view text, std::string_view replacement, int index,
                                    bool useSubstitution) {
  // Index + 1 would overflow, or turn -1 into "every match".
  if (index < 0 || index == std::numeric_limits<int>::max()) return std::string(text);
  return ReplaceOccurrences(text, replacement, index + 1, useSubstitution, false);
}

std::string TRegex::ReplaceMatches(std::string_view text, std::string_view replacement, bool useSubstitution,
                                   int occurrence) {
  return ReplaceOccurrences(text, replacement, occurrence, useSubstitution, true);
}

// Out holds the finished text for the subject up to copied. A match that is passed over changes
// neither and is copied later with the text around it. With \d+ on "a1b22", replacement "#" and
// occurrence 2, the "1" is passed over, the second match appends "a1b" and "#", and the result is
// "a1b#".
std::string TRegex::ReplaceOccurrences(std::string_view subject, std::string_view replacement, int occurrence,
                                       bool substitute, bool loneDollarRemoves) {
  std::string out;
  std::size_t copied = 0;
  int number = 0;
  ForEachMatch(subject, [&](const TRegexMatch& m) {
    ++number;
    if (occurrence == 0 || number == occurrence) {
      out.append(subject.substr(copied, m.ByteBegin() - copied));
      if (substitute) {
        const std::size_t from = out.size();
        ExpandTemplate(out, replacement, m);
        // A template expanding to a lone "$" (from "\\$" or a group) deletes; only the template "$" writes one.
        if (loneDollarRemoves && replacement != "$" && std::string_view(out).substr(from) == "$") out.resize(from);
      } else {
        out.append(replacement);
      }
      copied = m.ByteEnd();
    }
    // A negative occurrence makes this false at the first match; nothing has been replaced then,
    // and the append below copies the whole subject.
    return occurrence == 0 || number < occurrence;
  });
  out.append(subject.substr(copied));
  return out;
}

// Letters and digits stay bare because a backslash gives many of them a meaning, as in \d. Spaces,
// control characters and non-ASCII bytes lie outside '!' to '~' and are copied: "a.b c" becomes
// "a\.b c".
std::string QuoteRegex(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c >= '!' && c <= '~' && !alnum) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace qorv
