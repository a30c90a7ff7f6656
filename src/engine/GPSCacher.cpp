/*
 * Turns the GPS positions of a whole item list into place names with as few requests as possible.
 * Reading one item's place leads through LookupGPSLocations to FetchAll, which collects the
 * pending items, sends them in slices and writes names or a status back into each. An item is
 * settled once GpsLocationFetched is set; until then GpsLookupStatus and GpsLookupRun tell whether
 * this run has asked already. GeoFailureCount is shared by all cachers and carries over from run
 * to run.
 */
#include "engine/GPSCacher.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "items/BatchList.h"
#include "items/RunSettings.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "items/HttpsDownload.h"
#include "engine/BatchRunState.h"

namespace qorv {

int GeoFailureCount = 0;

namespace {

// Pending, but this run's lookup had no answer for it.
bool AskedInVain(const TRenInfo& item, TDateTime run) {
  // ExtraIfAny leaves an item without extra data as it is, and such an item counts as not asked
  // yet.
  const TRenInfoExtra* extra = item.ExtraIfAny();
  return !item.Media().GpsLocationFetched && extra && extra->GpsLookupStatus != 0 && extra->GpsLookupRun == run;
}

// GpsLocationFetched stays false here, unlike in MarkFailed: with another start time AskedInVain
// no longer holds and the item is pending again.
void MarkUnanswered(TRenInfo& item, TDateTime run) {
  item.Extra().GpsLookupStatus = kStatusGeoNoResult;
  item.Extra().GpsLookupRun = run;
  item.SetErrorCode(kStatusGeoNoResult);
}

// The names come from the network and end up in file names: no control characters.
std::string PlaceName(const TJson& place, std::string_view key) {
  std::string name = GetStr(place, key, "");
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
  return name;
}

}  // namespace

void TGPSCacher::FetchAll(TRenInfo& caller, TDateTime run) {
  if (settings_.GpsBaseUrl.empty() || AskedInVain(caller, run)) {
    if (caller.Media().GpsExists && !caller.Media().GpsLocationFetched) caller.SetErrorCode(kStatusGeoNoResult);
    return;
  }
  const std::vector<TPendingItem> pending = CollectPending(run);
  for (std::size_t done = 0; done < pending.size();) {
    const auto rest = std::span(pending).subspan(done);
    // Tested before each request, so reaching the limit halfway through a list also settles the
    // items still left in it.
    if (GeoFailureCount >= kGeoMaxFailures) {
      for (const TPendingItem& p : rest) MarkFailed(*p.Item, kStatusGeoNoResult);
      return;
    }
    // With 150 pending items the requests carry 70, 70 and 10 positions.
    const auto request = rest.first(std::min(kGeoBatchSize, rest.size()));
    if (!Fetch(request)) {
      // Every further request would wait as long: the rest stays pending for a later run.
      for (const TPendingItem& p : rest) MarkUnanswered(*p.Item, run);
      return;
    }
    done += request.size();
  }
}

std::vector<TGPSCacher::TPendingItem> TGPSCacher::CollectPending(TDateTime run) const {
  std::vector<TPendingItem> pending;
  for (TRenInfo* item : Items)
    if (item->Media().GpsExists && !item->Media().GpsLocationFetched && !AskedInVain(*item, run))
      pending.push_back({item->LatitudeStr() + ',' + item->LongitudeStr(), item});
  return pending;
}

bool TGPSCacher::Fetch(std::span<const TPendingItem> request) const {
  std::string url = settings_.GpsBaseUrl + "geo?";
  // The minimum goes out less one: 5000 is sent as population=4999, while 1000 or lower sends no
  // parameter at all.
  if (settings_.GpsPopulationMin > 1000) url += fmt::format("population={}&", settings_.GpsPopulationMin - 1);
  url += "xy=";
  for (std::size_t i = 0; i < request.size(); ++i) {
    if (i > 0) url += ';';
    url += request[i].Key;
  }
  const std::string reply = DownloadToString(url, kGeoTimeoutMs);
  if (reply.empty()) return false;

  TJson places;
  try {
    places = ParseJson(reply, "the place lookup's reply");
  } catch (const std::exception&) {
    // A reply that does not parse becomes null, which the array test below turns into
    // kStatusGeoNoResult.
    places = nullptr;
  }
  int status = 0;
  if (!places.is_array())
    status = kStatusGeoNoResult;
  else if (places.size() != request.size())
    status = kStatusGeoInvalidResult;
  else if (!std::all_of(places.begin(), places.end(), [](const TJson& place) { return place.is_object(); }))
    status = kStatusGeoNoResult;
  // An array of the wrong length is not counted, as the server did answer with JSON.
  if (status == kStatusGeoNoResult) ++GeoFailureCount;
  // Places are matched to items by index alone, which the length test above makes valid.
  for (std::size_t i = 0; i < request.size(); ++i) {
    if (status != 0)
      MarkFailed(*request[i].Item, status);
    else
      ApplyPlace(*request[i].Item, places[i]);
  }
  // True even for an unusable reply: its items are settled, so FetchAll can go on to the next
  // slice.
  return true;
}

void TGPSCacher::MarkFailed(TRenInfo& item, int status) {
  item.MutableMedia().GpsLocationFetched = true;
  item.Extra().GpsLookupStatus = status;
  item.SetErrorCode(status);
}

void TGPSCacher::ApplyPlace(TRenInfo& item, const TJson& place) {
  TRenInfoExtra& extra = item.Extra();
  extra.GpsCity = PlaceName(place, "city");
  extra.GpsState = PlaceName(place, "state");
  extra.GpsStateShort = PlaceName(place, "state_short");
  extra.GpsCountry = PlaceName(place, "country");
  extra.GpsCountryShort = PlaceName(place, "country_short");
  extra.GpsLookupStatus = 0;
  item.MutableMedia().GpsLocationFetched = true;
}

void LookupGPSLocations(TRenInfo& item, const TBatchRunState& run, const TRunSettings& settings) {
  // The cacher keeps only a span, so this array has to live as long as the cacher does.
  TRenInfo* const alone[] = {&item};
  TGPSCacher cacher(run.BatchItems ? run.BatchItems->Items() : std::span<TRenInfo* const>(alone), settings);
  cacher.FetchAll(item, run.BatchStartTime);
}

}  // namespace qorv
