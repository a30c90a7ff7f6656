/*
 * Gathers the distinct place names of a list of items and writes replacements back into the items'
 * stored fields.
 */
#include "items/GpsPlaceNames.h"

#include <algorithm>
#include <tuple>

#include "base/Utf8.h"
#include "items/RenInfo.h"

namespace qorv {

std::vector<std::string> GpsPlaceNames(std::span<TRenInfo* const> items) {
  std::vector<std::string> names;
  for (TRenInfo* item : items) {
    for (const std::string* name : {&item->GpsCity(), &item->GpsCountry(), &item->GpsState()})
      if (!name->empty()) names.push_back(*name);
  }
  // The exact text breaks ties between names equal in lower case, so identical texts end up
  // adjacent, as std::unique needs.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::forward_as_tuple(Utf8Lower(a), a) < std::forward_as_tuple(Utf8Lower(b), b);
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void RenameGpsPlaces(std::span<TRenInfo* const> items, const TGpsPlaceRenames& renames) {
  if (renames.empty()) return;
  constexpr std::string TRenInfoExtra::* kPlaceFields[] = {&TRenInfoExtra::GpsCity, &TRenInfoExtra::GpsState,
                                                           &TRenInfoExtra::GpsCountry};
  for (TRenInfo* item : items) {
    if (!item->ExtraIfAny()) continue;
    for (auto field : kPlaceFields) {
      std::string& name = item->Extra().*field;
      // One lookup per field: with A to B and B to A in the map, a field holding A becomes B and
      // is not looked up again.
      if (const auto found = renames.find(name); found != renames.end()) name = found->second;
    }
  }
}

}  // namespace qorv
