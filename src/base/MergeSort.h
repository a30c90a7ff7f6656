#pragma once
// A stable merge sort for comparators that return <0, 0 or >0 and need not be strict weak orders
// (NaturalCompareText is not one). Every loop is bounded by positions, never by comparison results, so
// an inconsistent comparator gives some permutation of the range but never reads out of bounds or hangs.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

namespace qorv {

namespace merge_sort_detail {

// One bottom-up pass over [Lo, End) of From into To: runs of Width merged pairwise.
template <typename T, typename InOrder>
void MergePass(const std::vector<T>& from, std::vector<T>& to, std::size_t lo, std::size_t end, std::size_t width,
               InOrder& inOrder) {
  for (; lo < end; lo += 2 * width) {
    std::size_t mid = std::min(lo + width, end), hi = std::min(lo + 2 * width, end);
    std::size_t i = lo, j = mid, k = lo;
    if (mid == hi || inOrder(from[mid - 1], from[mid])) {
      // Already in order (or nothing to merge with): copy as it stands.
      while (k < hi) to[k++] = from[i++];
      continue;
    }
    // Equal keys take the left element first: that keeps the sort stable.
    while (i < mid && j < hi) to[k++] = inOrder(from[i], from[j]) ? from[i++] : from[j++];
    while (i < mid) to[k++] = from[i++];
    while (j < hi) to[k++] = from[j++];
  }
}

// Bottom-up merge passes over Order, with Merged as the second buffer; the result ends in Order.
template <typename T, typename InOrder>
void MergePasses(std::vector<T>& order, std::vector<T>& merged, InOrder inOrder) {
  const std::size_t n = order.size();
  // Input in order already (a listing sorted before) costs one look at each neighbour and no pass.
  std::size_t sorted = 1;
  while (sorted < n && inOrder(order[sorted - 1], order[sorted])) ++sorted;
  if (sorted == n) return;
  // The passes narrower than a block merge only within it, so they run block by block while the block stays in
  // the cache; the merges, and so the result, are those of whole passes.
  // Two passes at a time bring each block back to Order, hence a power of 4.
  constexpr std::size_t kBlock = 4096;
  static_assert((kBlock & (kBlock - 1)) == 0 && (kBlock & 0x5555555555555555ull) != 0);
  std::size_t width = 1;
  if (n > kBlock) {
    for (std::size_t lo = 0; lo < n; lo += kBlock) {
      const std::size_t end = std::min(lo + kBlock, n);
      for (std::size_t w = 1; w < kBlock; w *= 4) {
        MergePass(order, merged, lo, end, w, inOrder);
        MergePass(merged, order, lo, end, 2 * w, inOrder);
      }
    }
    width = kBlock;
  }
  for (; width < n; width *= 2) {
    MergePass(order, merged, 0, n, width, inOrder);
    order.swap(merged);
  }
}

}  // namespace merge_sort_detail

// Sorts [first, last) in O(n log n) comparisons. The range is only written at the end, so a comparator that
// throws leaves it as it was. Values that are trivially copyable are merged themselves, so that the passes read
// memory in order; others through their positions.
template <typename RandomIt, typename Compare>
void MergeSort(RandomIt first, RandomIt last, Compare compare) {
  using Value = typename std::iterator_traits<RandomIt>::value_type;
  const auto n = static_cast<std::size_t>(last - first);
  if (n < 2) return;
  if constexpr (std::is_trivially_copyable_v<Value> && std::is_default_constructible_v<Value>) {
    std::vector<Value> order(first, last), merged(n);
    merge_sort_detail::MergePasses(order, merged,
                                   [&](const Value& a, const Value& b) { return compare(a, b) <= 0; });
    std::copy(order.begin(), order.end(), first);
  } else {
    std::vector<std::size_t> order(n), merged(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    merge_sort_detail::MergePasses(order, merged,
                                   [&](std::size_t a, std::size_t b) { return compare(first[a], first[b]) <= 0; });
    std::vector<Value> sorted;
    sorted.reserve(n);
    for (std::size_t index : order) sorted.push_back(std::move(first[index]));
    std::move(sorted.begin(), sorted.end(), first);
  }
}

}  // namespace qorv
