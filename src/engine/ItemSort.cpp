#include "engine/ItemSort.h"

#include <string>
#include <string_view>
#include <vector>

#include "items/BatchList.h"
#include "items/Column.h"
#include "base/Errors.h"
#include "items/Lang.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Numbers.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

// Keys are made before the sort, never per comparison, and kept in one block, so that it reads them close
// together.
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
  std::vector<std::string_view> keys;
  keys.reserve(count);
  for (std::size_t i = 0, start = 0; i < count; start = ends[i++])
    keys.push_back(std::string_view(block).substr(start, ends[i] - start));
  const std::vector<std::size_t> order = NaturalOrder(keys, descending);
  items.Rearrange(order);
}

}  // namespace

bool SortByColumn(TBatchList& items, const TColumn& column, bool descending) {
  if (!column.Sortable()) return false;
  SortByKeys(items, [&column](const TRenInfo& item) { return column.GetSortValue(item); }, descending);
  return true;
}

void SortByTag(TBatchList& items, std::string_view tagText, bool descending, const TRunSettings& settings) {
  if (TTagParser::ValidateTags(tagText) != kStatusOK) throw Exception(GetStatusText(kStatusInvalidTag));
  // A context of its own: the sort is no part of a run.
  TBatchRunContext context(settings);
  TTagParser& parser = context.TagParser();
  const std::string prepared = parser.PrepareTags(tagText);
  SortByKeys(items, [&](TRenInfo& item) { return parser.ParseTags(prepared, 0, item); }, descending);
}

}  // namespace qorv
