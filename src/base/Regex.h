#pragma once
// Regular expressions for conditions, position searches and the replacing methods: PCRE2 (8-bit, JIT where the
// platform has it) on UTF-8 text. Every pattern is compiled with UTF, MATCH_INVALID_UTF and DOTALL; without UCP, so
// \w, \d and \s stay ASCII (case-insensitive matching still folds non-ASCII letters, as UTF mode does). Subjects
// need not be valid UTF-8: invalid bytes never match and are never split. Match and depth limits stop a
// catastrophic pattern with an ERegexError instead of hanging the preview.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace qorv {

// A pattern that does not compile, or a match that fails (a limit reached). Compile errors read like
// "missing closing parenthesis at offset 4", the offset counted in code points from 0.
class ERegexError : public Exception {
 public:
  using Exception::Exception;
};

// One match; group 0 is the whole match. It refers to the subject it was found in, which must outlive it.
class TRegexMatch {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  explicit operator bool() const { return !offsets_.empty(); }
  // The capture groups of the pattern, group 0 not counted (0 for no match).
  int GroupCount() const { return groupCount_; }
  // False for a group that took no part in the match or that the pattern does not have.
  bool Matched(int group = 0) const;
  // Empty when the group is not Matched.
  std::string_view Group(int group = 0) const;
  // Byte offsets into the subject; npos when the group is not Matched.
  std::size_t ByteBegin(int group = 0) const;
  std::size_t ByteEnd(int group = 0) const;
  // 0-based code-point indexes into the subject (an invalid byte counts as one, as in Utf8.h); npos when the
  // group is not Matched.
  std::size_t CpBegin(int group = 0) const;
  std::size_t CpEnd(int group = 0) const;

 private:
  friend class TRegex;
  std::string_view subject_;
  std::vector<std::size_t> offsets_;  // begin/end byte pairs per group, npos for an unset group
  int groupCount_ = 0;
};

// A pattern with its options. It is compiled at its first use, so an object holding a bad pattern can exist;
// every use then raises the ERegexError. Not thread-safe: each thread needs its own object.
class TRegex {
 public:
  explicit TRegex(std::string pattern, bool ignoreCase = false);
  TRegex(TRegex&&) noexcept;
  TRegex& operator=(TRegex&&) noexcept;
  ~TRegex();

  const std::string& Pattern() const { return pattern_; }
  bool IgnoreCase() const { return ignoreCase_; }

  // Compiles now (when not done yet); for callers that want a bad pattern reported before any match.
  void Compile();
  int GroupCount();

  // The first match that starts at or after StartByte, which must be a code-point boundary. Text before
  // StartByte is still seen by lookbehinds and \b.
  TRegexMatch Match(std::string_view subject, std::size_t startByte = 0);
  bool IsMatch(std::string_view subject);
  // Every match in text order, without overlaps; after an empty match the search goes on one code point
  // further.
  std::vector<TRegexMatch> MatchAll(std::string_view subject);

  // Occurrence 0 replaces every match, n > 0 only the n-th (from 1), a negative one none. With Substitute the
  // replacement is a template (below), else it is used as it stands.
  //
  // Template: $0, $& and ${n} give the whole match or group n; $n takes two digits when that two-digit group
  // exists (10 or above), else one digit; a group that is missing or took no part gives an empty text.
  // \$ and \\ give "$" and "\". \l and \u lower or upper the next character, \L and \U every character until
  // \E (simple per-code-point mappings). Any other "$" or backslash, with what follows it, stays literal.
  std::string Replace(std::string_view subject, std::string_view replacement, int occurrence = 0,
                      bool substitute = true);
  // Only the match numbered Index (from 0) replaced; a negative Index replaces none.
  std::string ReplaceNthMatch(std::string_view text, std::string_view replacement, int index, bool useSubstitution);
  // As Replace, except that a substitution giving exactly "$" from another template replaces the match by nothing.
  std::string ReplaceMatches(std::string_view text, std::string_view replacement, bool useSubstitution,
                             int occurrence);

 private:
  struct TCompiled;
  TCompiled& Compiled();
  // Calls Visit(match) for each match in text order until it returns false.
  template <typename Visit>
  void ForEachMatch(std::string_view subject, Visit visit);
  // Runs the pattern from StartByte; on a match its offsets wait in the match data. Raises ERegexError.
  bool Search(std::string_view subject, std::size_t startByte);
  // Search, the offsets copied into M (reusing its storage); M is empty when nothing matched.
  bool MatchInto(TRegexMatch& m, std::string_view subject, std::size_t startByte);
  std::string ReplaceOccurrences(std::string_view subject, std::string_view replacement, int occurrence,
                                 bool substitute, bool loneDollarRemoves);

  std::string pattern_;
  bool ignoreCase_;
  std::unique_ptr<TCompiled> compiled_;
};

// The TRegex of a pattern that may differ from item to item (its tags evaluated per item): compiled again only
// when the pattern or the case option changes, so a batch pays for one compile instead of one per item.
class TRegexCache {
 public:
  TRegex& Get(const std::string& pattern, bool ignoreCase) {
    if (!regex_ || regex_->Pattern() != pattern || regex_->IgnoreCase() != ignoreCase)
      regex_ = std::make_unique<TRegex>(pattern, ignoreCase);
    return *regex_;
  }

 private:
  std::unique_ptr<TRegex> regex_;
};

// Text that a pattern matches literally: ASCII punctuation gets a backslash.
std::string QuoteRegex(std::string_view text);

}  // namespace qorv
