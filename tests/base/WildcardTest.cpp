#include <gtest/gtest.h>

#include "base/Wildcard.h"

namespace qorv {
namespace {

TEST(Wildcard, MatchesMask) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"a.txt", "*.*", true},
      {"README.", "*.*", true},
      {"A.JPG", "*.jpg", true},
      {"a.jpeg", "*.jpg", false},
      {"README.", "*.", true},
      {"a.txt", "*.", false},
      {"a.txt", "*", true},
      {"", "*", true},
      {"", "", true},
      {"a", "", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbc", "a?c", false},
      {"\xC3\xA9" "b", "?b", true},               // "?" is one code point, not one byte
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true},  // letter case ignored beyond ASCII
      {"a1", "a[0-9]", true},
      {"ax", "a[0-9]", false},
      {"ax", "a[!0-9]", true},
      {"a5", "a[!0-9]", false},
      {"B", "[abc]", true},
      {"b", "[A-C]", true},
      {"-", "[a-]", true},
      {"]", "[]x]", true},
      {"x", "[!]x]", false},
      {"[a", "[a", true},  // no closing bracket: the "[" is itself
      {"a", "[a", false},
      {"ab", "a[]", false},  // "]" right after "[" is a member and the set has no end
      {"a]", "a[]", false},
      {"a[]", "a[]", true},
      {"a.b.c", "*.*.*", true},
      {"abc", "**c", true},
      {"abc", "*b", false},
      {"img_0001.jpg", "img_*[13579].jpg", true},
      {"img_0002.jpg", "img_*[13579].jpg", false},
      {"a\xFF" "b", "a?b", true},  // an invalid byte is one character of its own
      {"a\xFF" "b", "a\xFF" "b", true},
      {"a\xFE" "b", "a\xFF" "b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST(Wildcard, ManyStarsStayFast) {
  // Exponential backtracking would never finish here; the bound is name length times mask length.
  const std::string name(5000, 'a');
  EXPECT_FALSE(MatchesMask(name, "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(MatchesMask(name + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(Wildcard, CompiledMaskIsReusable) {
  const TWildcardMask mask("*.[jp][pn]g");
  EXPECT_TRUE(mask.Matches("x.JPG"));
  EXPECT_TRUE(mask.Matches("x.png"));
  EXPECT_FALSE(mask.Matches("x.gif"));
}

}  // namespace
}  // namespace qorv
