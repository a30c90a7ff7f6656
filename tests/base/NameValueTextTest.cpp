#include <gtest/gtest.h>

#include <random>

#include "base/NameValueText.h"

namespace qorv {
namespace {

using Pairs = std::vector<TNameValueList::TPair>;

Pairs Parse(std::string_view text) {
  TNameValueList list;
  list.SetValue("stale", "x");  // the reader starts from an empty list
  NameValueTextToStrings(list, text);
  return list.Pairs();
}

TEST(NameValueText, ReadsPairs) {
  struct Case {
    const char* text;
    Pairs expected;
  } cases[] = {
      {R"(methodname:"trim";  characters:" ._";)", {{"methodname", "trim"}, {"characters", " ._"}}},
      // A one-letter first key no longer ends the scan after the first pair.
      {R"(a:"1";b:"2";)", {{"a", "1"}, {"b", "2"}}},
      {R"(v:"x$?$34$:$y$?$59$:$z";)", {{"v", "x\"y;z"}}},
      {R"(mask:"";k:"v";)", {{"k", "v"}}},
      {"a:\"\"", {}},
      {"abcd", {}},
      {"", {}},
      // A repeated key keeps its first place and its last value, whatever the letter case.
      {R"(k:"1";j:"2";K:"3";)", {{"k", "3"}, {"j", "2"}}},
      // A value runs to the first closer, openers inside it included; without a closer nothing is read.
      {R"(a:"1 b:"2";)", {{"a", "1 b:\"2"}}},
      {R"(key:"open b:"x)", {}},
      // A key right at the scan position with nothing before the opener stops the scan.
      {R"(:"x";a:"1";)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parse(c.text), c.expected);
  }
}

TEST(NameValueText, EveryInputEnds) {
  // Texts built from the characters the reader reacts to: it must finish and never read out of bounds.
  std::mt19937 rng(7);
  const std::string alphabet = ":\";a $";
  for (int i = 0; i < 3000; ++i) {
    std::string text(rng() % 24, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    TNameValueList list;
    NameValueTextToStrings(list, text);
    for (const auto& [name, value] : list.Pairs()) EXPECT_FALSE(value.empty()) << text;
  }
}

TEST(NameValueList, SetterAndLookup) {
  TNameValueList list;
  list.SetValue("Replace", "a");
  list.SetValue("with", "b");
  list.SetValue("REPLACE", "c");
  EXPECT_EQ(list.Pairs(), (Pairs{{"Replace", "c"}, {"with", "b"}}));
  EXPECT_EQ(list.Get("replace"), "c");
  EXPECT_EQ(list.Get("missing", "dflt"), "dflt");
  EXPECT_FALSE(list.Has("missing"));
  list.SetValue("replace", "");
  EXPECT_EQ(list.Pairs(), (Pairs{{"with", "b"}}));
}

}  // namespace
}  // namespace qorv
