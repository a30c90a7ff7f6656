/*
 * Pins down what MergeSort promises beyond sorting: ties keep their input order, no element is
 * lost or doubled under a comparator that contradicts itself, and a throwing comparator leaves the
 * range untouched. Comparators return a negative, zero or positive int. Results are held against
 * std::stable_sort where the comparator is consistent, and against a plain merge written out in
 * the test where it is not. The random generators have fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/MergeSort.h"
#include "base/Stuff_Numbers.h"

namespace qorv {
namespace {

TEST(MergeSort, NaturalOrderKeepsTiesInPlace) {
  std::vector<std::string> names = {"file10", "File1", "img010", "file2", "file1", "img10", "a2", "A10"};
  // Digit runs count as numbers, so file2 precedes file10, yet A10 precedes a2 because the letters
  // differ before the digits are reached. img010 and img10 hold the same number and stay in input
  // order.
  MergeSort(names.begin(), names.end(), NaturalCompareText);
  EXPECT_EQ(names, (std::vector<std::string>{"A10", "a2", "File1", "file1", "file2", "file10", "img010", "img10"}));
}

TEST(MergeSort, StableLikeStableSortForAnySize) {
  std::mt19937 rng(7);
  for (std::size_t n : {0, 1, 2, 3, 5, 16, 17, 100, 1000, 4096, 4097, 20000}) {
    std::vector<std::pair<int, std::size_t>> items;  // key, original position
    // Eight keys make ties certain from nine items on. The position takes no part in the
    // comparison but does in the final equality, so two swapped ties show up.
    for (std::size_t i = 0; i < n; ++i) items.emplace_back(static_cast<int>(rng() % 8), i);
    auto expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
    MergeSort(items.begin(), items.end(), [](auto& a, auto& b) { return a.first - b.first; });
    EXPECT_EQ(items, expected) << n;
  }
}

TEST(MergeSort, InconsistentComparatorGivesAPermutation) {
  std::mt19937 rng(42);
  for (std::size_t n : {2, 3, 31, 1000, 4097}) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < n; ++i) items.push_back("item number " + std::to_string(i) + " with a long tail");
    auto before = items;
    MergeSort(items.begin(), items.end(), [&](const std::string&, const std::string&) {
      // The cast comes before the subtraction because rng() is unsigned: 0 - 1 would wrap instead
      // of giving -1.
      return static_cast<int>(rng() % 3) - 1;
    });
    std::sort(items.begin(), items.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(items, before) << n;
  }
}

// Names that compare inconsistently still come out in one order, that of merging whole runs pass by pass, at any
// size: a listing keeps its order from one version to the next.
TEST(MergeSort, InconsistentComparatorGivesTheOrderOfWholePasses) {
  // The answer depends on the two values alone, so both sorts get the same reply for the same
  // pair, however often they ask. It is neither symmetric nor transitive, which makes the result
  // depend on which pairs get compared.
  const auto compare = [](std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 2654435761u ^ b * 40503u;
    h ^= h >> 13;
    return static_cast<int>(h % 3) - 1;
  };
  const auto inOrder = [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) <= 0; };
  for (std::size_t n : {4095, 4096, 4097, 9000, 70000}) {
    std::vector<std::uint32_t> items(n);
    std::iota(items.begin(), items.end(), 0u);
    std::shuffle(items.begin(), items.end(), std::mt19937(static_cast<unsigned>(n)));
    std::vector<std::uint32_t> expected = items, merged(n);
    for (std::size_t width = 1; width < n; width *= 2) {
      for (std::size_t lo = 0; lo < n; lo += 2 * width) {
        // Both bounds are cut at n. With n = 4097 the last item has no partner (mid == hi) and is
        // copied along until width 4096 merges it with the rest.
        const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
        std::size_t i = lo, j = mid, k = lo;
        // Two runs already in order at their boundary are copied unmerged. With this comparator a
        // real merge could give another order, so the shortcut is part of the expected result.
        if (mid < hi && !inOrder(expected[mid - 1], expected[mid])) {
          while (i < mid && j < hi) merged[k++] = inOrder(expected[i], expected[j]) ? expected[i++] : expected[j++];
        }
        while (i < mid) merged[k++] = expected[i++];
        while (j < hi) merged[k++] = expected[j++];
      }
      expected.swap(merged);
    }
    MergeSort(items.begin(), items.end(), compare);
    EXPECT_EQ(items, expected) << n;
  }
}

TEST(MergeSort, ThrowingComparatorLeavesTheRangeAsItWas) {
  std::vector<std::unique_ptr<int>> items;
  for (int v : {5, 3, 9, 1, 7, 2}) items.push_back(std::make_unique<int>(v));
  int calls = 0;
  auto compare = [&](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) {
    if (++calls == 6) throw std::runtime_error("evaluation failed");
    return *a - *b;
  };
  EXPECT_THROW(MergeSort(items.begin(), items.end(), compare), std::runtime_error);
  std::vector<int> values;
  // unique_ptr can only be moved, so an element left behind in a buffer would show as null, here
  // -1. The values must also be back in input order, not merely all present.
  for (const auto& p : items) values.push_back(p ? *p : -1);
  EXPECT_EQ(values, (std::vector<int>{5, 3, 9, 1, 7, 2}));
}

}  // namespace
}  // namespace qorv
