#pragma once
// File-name masks as the file listing and the marking by mask use them: "*" any text (also none), "?" exactly one
// character, "[abc]", "[a-z]" one character of a set, "[!x]" one character not in it. Letter case is ignored
// (simple lower-case mapping per code point); there is no escape character. A "]" right after "[" or "[!" is a
// member of the set; a "[" without a closing "]" stands for itself. Matching takes time proportional to
// name length times mask length at worst, whatever the mask.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace qorv {

class TWildcardMask {
 public:
  explicit TWildcardMask(std::string_view mask);
  bool Matches(std::string_view name) const;

 private:
  struct TToken {
    enum class TKind { Char, AnyChar, AnyText, Set } kind = TKind::Char;
    char32_t ch = 0;                                    // Char
    bool negated = false;                               // Set
    std::vector<std::pair<char32_t, char32_t>> ranges;  // Set, inclusive bounds
    bool MatchesOne(char32_t c) const;
  };

  // The match over Count lower-cased code points, the n-th given by At(n).
  template <typename At>
  bool MatchesCodePoints(std::size_t count, At at) const;

  std::vector<TToken> tokens_;
};

// One-off test of Name against Mask; compile a TWildcardMask to test many names.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace qorv
