#pragma once
// Sorting the item list by a column or by a tag expression, in natural order (embedded numbers by value, letter
// case ignored). Each item's key is made once per sort; equal keys keep their order, in either direction.

#include <string_view>

namespace qorv {

class TBatchList;
class TColumn;
struct TRunSettings;

// Sorts Items by Column's sort value when the column is sortable; returns Column.Sortable() and leaves the order
// as it is when that is false.
bool SortByColumn(TBatchList& items, const TColumn& column, bool descending);

// Sorts Items by the value of TagText for each item, evaluated with item index 0 (so counters give every item the
// same value) by a parser of its own. A text with unbalanced "<" and ">" raises Exception with the status text
// of 116 and leaves the order as it is. Settings: the user's, which some tags read.
void SortByTag(TBatchList& items, std::string_view tagText, bool descending, const TRunSettings& settings);

}  // namespace qorv
