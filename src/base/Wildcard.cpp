#include "base/Wildcard.h"

#include <algorithm>
#include <cstddef>

#include "base/Utf8.h"

namespace qorv {

namespace {

// Lower-cased code points; an invalid byte becomes a value above the code-point range that only it matches.
std::vector<char32_t> LowerCodePoints(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t begin = pos;
    const char32_t cp = Utf8Next(s, pos);
    out.push_back(cp == kInvalidCodePoint ? 0x110000 + static_cast<unsigned char>(s[begin]) : Utf8LowerCp(cp));
  }
  return out;
}

}  // namespace

bool TWildcardMask::TToken::MatchesOne(char32_t c) const {
  switch (kind) {
    case TKind::Char:
      return c == ch;
    case TKind::AnyChar:
      return true;
    case TKind::Set:
      for (const auto& [lo, hi] : ranges)
        if (c >= lo && c <= hi) return !negated;
      return negated;
    case TKind::AnyText:
      break;
  }
  return false;
}

TWildcardMask::TWildcardMask(std::string_view mask) {
  const std::vector<char32_t> m = LowerCodePoints(mask);
  for (std::size_t i = 0; i < m.size(); ++i) {
    TToken token{};
    if (m[i] == U'*') {
      if (!tokens_.empty() && tokens_.back().kind == TToken::TKind::AnyText) continue;
      token.kind = TToken::TKind::AnyText;
    } else if (m[i] == U'?') {
      token.kind = TToken::TKind::AnyChar;
    } else if (m[i] == U'[') {
      std::size_t first = i + 1;
      const bool negated = first < m.size() && m[first] == U'!';
      if (negated) ++first;
      std::size_t close = first < m.size() && m[first] == U']' ? first + 1 : first;
      while (close < m.size() && m[close] != U']') ++close;
      if (close >= m.size()) {
        token.kind = TToken::TKind::Char;
        token.ch = m[i];
      } else {
        token.kind = TToken::TKind::Set;
        token.negated = negated;
        for (std::size_t k = first; k < close;) {
          if (k + 2 < close && m[k + 1] == U'-') {
            token.ranges.emplace_back(m[k], m[k + 2]);
            k += 3;
          } else {
            token.ranges.emplace_back(m[k], m[k]);
            ++k;
          }
        }
        i = close;
      }
    } else {
      token.kind = TToken::TKind::Char;
      token.ch = m[i];
    }
    tokens_.push_back(std::move(token));
  }
}

template <typename At>
bool TWildcardMask::MatchesCodePoints(std::size_t count, At at) const {
  // Greedy with one step of backtracking to the last "*": every other token takes exactly one character, so
  // retrying from the last star is enough and the work stays bounded by |name| * |mask|.
  std::size_t t = 0, n = 0;
  bool sawStar = false;
  std::size_t starToken = 0, starName = 0;
  while (n < count) {
    if (t < tokens_.size() && tokens_[t].kind == TToken::TKind::AnyText) {
      sawStar = true;
      starToken = ++t;
      starName = n;
    } else if (t < tokens_.size() && tokens_[t].MatchesOne(at(n))) {
      ++t;
      ++n;
    } else if (sawStar) {
      t = starToken;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == TToken::TKind::AnyText) ++t;
  return t == tokens_.size();
}

bool TWildcardMask::Matches(std::string_view name) const {
  // An ASCII name, the usual case, is its own list of code points: no decoded copy is needed.
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return MatchesCodePoints(name.size(),
                             [name](std::size_t n) { return Utf8LowerCp(static_cast<unsigned char>(name[n])); });
  }
  const std::vector<char32_t> s = LowerCodePoints(name);
  return MatchesCodePoints(s.size(), [&s](std::size_t n) { return s[n]; });
}

bool MatchesMask(std::string_view name, std::string_view mask) { return TWildcardMask(mask).Matches(name); }

}  // namespace qorv
