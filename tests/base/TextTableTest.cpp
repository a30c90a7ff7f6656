#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/TextTable.h"

namespace qorv {
namespace {

// Texts that share a hash are all offered, across the growth of the table; a text of another hash is not.
TEST(TextTable, OffersEveryTextOfAHashAcrossGrowth) {
  TTextTable<int> table;
  for (int i = 0; i < 1000; ++i) table.Add(static_cast<std::uint64_t>(i % 7) << 40, "t" + std::to_string(i), i);
  EXPECT_EQ(table.Count(), 1000u);
  std::vector<int> seen;
  EXPECT_FALSE(table.Find(std::uint64_t{3} << 40, [&](std::string_view text, int value) {
    EXPECT_EQ(text, "t" + std::to_string(value));
    seen.push_back(value);
    return false;
  }));
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(seen.size(), 143u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(3 + 7 * i));
  EXPECT_TRUE(table.Find(std::uint64_t{3} << 40, [](std::string_view text, int) { return text == "t500"; }));
  EXPECT_FALSE(table.Find(std::uint64_t{9} << 40, [](std::string_view, int) { return true; }));
  EXPECT_FALSE(TTextTable<int>().Find(0, [](std::string_view, int) { return true; }));
}

// Adds keep their order when they are placed late: a Find between adds sees every text added before it, and of
// two entries under one hash the first added is offered first.
TEST(TextTable, FindSeesEveryAddBeforeIt) {
  TTextTable<int> table;
  table.Reserve(64, 0);
  for (int i = 0; i < 300; ++i) {
    table.Add(std::hash<int>{}(i) * 0x9E3779B97F4A7C15ull, "t" + std::to_string(i), i);
    if (i % 37 != 0) continue;
    for (int j = 0; j <= i; ++j) {
      EXPECT_EQ(table.FindIndex(std::hash<int>{}(j) * 0x9E3779B97F4A7C15ull,
                                [&](std::string_view text, int) { return text == "t" + std::to_string(j); }),
                static_cast<std::size_t>(j))
          << i;
    }
  }
  for (int i = 0; i < 40; ++i) table.Add(std::uint64_t{5} << 40, "same", 1000 + i);
  EXPECT_EQ(table.FindIndex(std::uint64_t{5} << 40, [](std::string_view text, int) { return text == "same"; }), 300u);
}

}  // namespace
}  // namespace qorv
