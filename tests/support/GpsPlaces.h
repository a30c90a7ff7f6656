#pragma once
// Items with the place names of a GPS lookup, for the tests of what lists and renames them.

#include "items/RenInfo.h"

namespace qorv::test {

// Gives Item the places of a lookup already done, so that its getters ask no loader; all empty: none was found,
// and the item gets no rarely-used values.
inline void SetGpsPlaces(TRenInfo& item, const char* city, const char* state, const char* country) {
  TRenInfoMedia& media = item.MutableMedia();
  media.GpsExists = media.GpsLocationFetched = true;
  if (!*city && !*state && !*country) return;
  item.Extra().GpsCity = city;
  item.Extra().GpsState = state;
  item.Extra().GpsCountry = country;
}

}  // namespace qorv::test
