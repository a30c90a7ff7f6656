#pragma once
// Place names (city, state, country and their short forms) for the GPS positions of a batch's items, from the
// reverse-lookup endpoint on the vendor's host (the setting "vendor.host", which the run settings carry). While that
// is empty nothing is asked, so no position leaves the machine unless the user named a server.
//
// Request: <base>geo?[population=<min - 1>&]xy=<lat>,<lng>;<lat>,<lng>... (positions with four decimals and ".",
// latitude first); reply: a JSON array with one object per position, in request order, whose string members
// "city", "state", "state_short", "country" and "country_short" are the names.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "items/Json.h"

namespace qorv {

class TRenInfo;
struct TBatchRunState;
struct TRunSettings;

// Positions per request.
inline constexpr std::size_t kGeoBatchSize = 70;
// Failed requests since program start after which no further request is made.
inline constexpr int kGeoMaxFailures = 10;
// A lookup blocks the preview, so it may not take long.
inline constexpr long kGeoTimeoutMs = 5'000;

// Requests whose reply was no usable JSON, since the program started; only grows. Process-wide on purpose: a
// server that keeps failing is left alone for the rest of the session, not asked again by every preview.
extern int GeoFailureCount;

class TGPSCacher {
 public:
  // Items: the batch's items, not owned; Settings: the server and the population limit, kept for the cacher's life.
  TGPSCacher(std::span<TRenInfo* const> items, const TRunSettings& settings) : Items(items), settings_(settings) {}

  // Looks up every pending item of Items (GPS data, places not fetched, not already asked in this run) in requests
  // of at most kGeoBatchSize positions, for Caller, the item whose place is being read:
  //  - a reply with one object per position gives each item its names;
  //  - a reply array of another length gives that request's items 120 for good;
  //  - any other reply counts as a failed request and gives its items 119 for good; after kGeoMaxFailures such
  //    requests the items left get 119 for good without a request;
  //  - no reply at all (no connection, time-out) gives the items of that and every later request 119 for this run
  //    (Run, the run's BatchStartTime) without asking again in it; a later run asks again.
  // Without a vendor host, or when Caller was already asked in vain in this run, only Caller gets 119.
  // "For good": the item counts as fetched and keeps the status to give again (TRenInfo::EnsureGpsLocation).
  void FetchAll(TRenInfo& caller, TDateTime run);

  std::span<TRenInfo* const> Items;

 private:
  struct TPendingItem {
    std::string Key;  // "lat,lng"
    TRenInfo* Item;
  };

  std::vector<TPendingItem> CollectPending(TDateTime run) const;
  // One request; false when no reply came at all.
  bool Fetch(std::span<const TPendingItem> request) const;
  static void MarkFailed(TRenInfo& item, int status);
  static void ApplyPlace(TRenInfo& item, const TJson& place);

  const TRunSettings& settings_;
};

// The place-name loader that the batch runner installs on the items of a run (TRenInfo::FOnLoadGpsLocation):
// looks up the places of every pending item of the run's items (Run.BatchItems; Item alone without them) at
// once, at most once per run (TGPSCacher::FetchAll). Item is the one whose place is being read.
void LookupGPSLocations(TRenInfo& item, const TBatchRunState& run, const TRunSettings& settings);

}  // namespace qorv
