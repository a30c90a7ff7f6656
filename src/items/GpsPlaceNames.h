#pragma once
// The place names that the GPS lookup gave a list of items, as the user overrides them: every distinct city, state
// and country name, and the renaming of every occurrence of some of them.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace qorv {

class TRenInfo;

// Original name -> new name; compared exactly.
using TGpsPlaceRenames = std::map<std::string, std::string, std::less<>>;

// Every non-empty city, state and country name of the items (through their getters, so a pending lookup runs
// first), each exact text once, in an order that ignores letter case; names that differ only in case stay apart,
// in a fixed order. The short forms are not listed.
std::vector<std::string> GpsPlaceNames(std::span<TRenInfo* const> items);

// Every item's city, state and country that equals a key of Renames gets its value. Each name is looked up as it
// was before, so a swap or a chain of renames changes each name once.
void RenameGpsPlaces(std::span<TRenInfo* const> items, const TGpsPlaceRenames& renames);

}  // namespace qorv
