#include "engine/ItemSort.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/BatchList.h"
#include "core/Column.h"
#include "core/Errors.h"
#include "core/Lang.h"
#include "core/MergeSort.h"
#include "core/StatusCodes.h"
#include "core/Stuff_Numbers.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

// Natural order is not a strict weak order, hence MergeSort; keys are made before it, never per comparison, and
// kept in one block, so that the sort moves small records and reads the keys close together.
template <typename KeyOf>
void SortByKeys(TBatchList& items, KeyOf keyOf, bool descending) {
  const auto count = static_cast<std::size_t>(items.GetCount());
  std::string block;
  std::vector<std::size_t> ends;
  ends.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    block += keyOf(items.GetItem(static_cast<int>(i)));
    ends.push_back(block.size());
  }
  struct TKeyed {
    std::string_view Key;
    std::size_t Index;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(count);
  for (std::size_t i = 0, start = 0; i < count; start = ends[i++])
    keyed.push_back({std::string_view(block).substr(start, ends[i] - start), i});
  MergeSort(keyed.begin(), keyed.end(), [descending](const TKeyed& a, const TKeyed& b) {
    const int r = NaturalCompareText(a.Key, b.Key);
    const int sign = (r > 0) - (r < 0);
    return descending ? -sign : sign;
  });
  std::vector<std::size_t> order;
  order.reserve(keyed.size());
  for (const TKeyed& k : keyed) order.push_back(k.Index);
  items.Rearrange(order);
}

}  // namespace

bool SortByColumn(TBatchList& items, const TColumn& column, bool descending) {
  if (!column.Sortable()) return false;
  SortByKeys(items, [&column](const TRenInfo& item) { return column.GetSortValue(item); }, descending);
  return true;
}

void SortByTag(TBatchList& items, std::string_view tagText, bool descending) {
  if (TTagParser::ValidateTags(tagText) != kStatusOK) throw Exception(GetStatusText(kStatusInvalidTag));
  // Not the shared parser: a sort may come while a run uses it.
  TTagParser parser;
  const std::string prepared = parser.PrepareTags(tagText);
  SortByKeys(items, [&](TRenInfo& item) { return parser.ParseTags(prepared, 0, item); }, descending);
}

}  // namespace qorv
