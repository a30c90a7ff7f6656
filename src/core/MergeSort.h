#pragma once
// A stable merge sort for comparators that return <0, 0 or >0 and need not be strict weak orders
// (NaturalCompareText is not one). Every loop is bounded by positions, never by comparison results, so
// an inconsistent comparator gives some permutation of the range but never reads out of bounds or hangs.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <utility>
#include <vector>

namespace qorv {

// Sorts [first, last) in O(n log n) comparisons. The positions are sorted first and the elements moved only
// at the end, so a comparator that throws leaves the range as it was.
template <typename RandomIt, typename Compare>
void MergeSort(RandomIt first, RandomIt last, Compare compare) {
  const auto n = static_cast<std::size_t>(last - first);
  if (n < 2) return;
  std::vector<std::size_t> order(n), merged(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  auto inOrder = [&](std::size_t a, std::size_t b) { return compare(first[a], first[b]) <= 0; };

  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      if (mid == hi || inOrder(order[mid - 1], order[mid])) {
        // Already in order (or nothing to merge with): copy as it stands.
        while (k < hi) merged[k++] = order[i++];
        continue;
      }
      // Equal keys take the left element first: that keeps the sort stable.
      while (i < mid && j < hi) merged[k++] = inOrder(order[i], order[j]) ? order[i++] : order[j++];
      while (i < mid) merged[k++] = order[i++];
      while (j < hi) merged[k++] = order[j++];
    }
    order.swap(merged);
  }

  using Value = typename std::iterator_traits<RandomIt>::value_type;
  std::vector<Value> sorted;
  sorted.reserve(n);
  for (std::size_t index : order) sorted.push_back(std::move(first[index]));
  std::move(sorted.begin(), sorted.end(), first);
}

}  // namespace qorv
