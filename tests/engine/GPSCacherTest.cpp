/*
 * Drives LookupGPSLocations against a loopback HTTP server and checks what it asks and what the
 * items hold afterwards. Reading a place from an item calls its load hook, which passes the item,
 * the run state and the settings to the lookup; the server hands the requested positions to
 * reply_, which a test can swap at any time. Items have to be made by MakeBatch before the first
 * read, and NewRun marks the start of a later run. GeoFailureCount lives outside the fixture and
 * is therefore reset around each test.
 */
#include "engine/GPSCacher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "items/RunSettings.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "items/GpsText.h"
#include "engine/BatchRunState.h"
#include "support/LoopbackServer.h"

namespace qorv {
namespace {

using test::HttpOk;
using test::LoopbackServer;

// The positions of a request target ".../geo?...xy=a,b;c,d".
std::vector<std::string> KeysOf(const std::string& target) {
  std::vector<std::string> keys;
  const auto xy = target.find("xy=");
  if (xy == std::string::npos) return keys;
  // Splits at each ";". At the last position end is npos, and substr cuts the oversized count down
  // to the rest of the string, so xy has to be the last parameter.
  // "/geo?population=1000&xy=1,2;3,4" gives "1,2" and "3,4".
  for (std::size_t start = xy + 3;;) {
    const auto end = target.find(';', start);
    keys.push_back(target.substr(start, end - start));
    if (end == std::string::npos) return keys;
    start = end + 1;
  }
}

// One place per position: the city names the position itself, so a reply applied to the wrong item shows.
std::string PlacesFor(const std::vector<std::string>& keys) {
  // The line feed after the city and the null state are there on purpose: the tests expect the
  // first to be dropped and the second to read as an empty text.
  TJson places = TJson::array();
  for (const std::string& key : keys)
    places.push_back({{"city", key + "\n"}, {"state", nullptr}, {"country", "Land"}, {"country_short", "LD"}});
  return places.dump();
}

class GPSCacherTest : public testing::Test {
 protected:
  using TReply = std::function<std::string(const std::vector<std::string>& keys, std::size_t requestNo)>;

  void SetUp() override {
    // Clients that honour no_proxy then bypass a proxy set in the environment, which could not
    // reach the loopback server.
    setenv("no_proxy", "*", 1);
    // A count left by an earlier test would use up part of the ten failures after which no request
    // is sent.
    GeoFailureCount = 0;
    settings_.GpsBaseUrl = server_.Url("/");
  }
  void TearDown() override {
    GeoFailureCount = 0;
  }

  // Items with distinct positions, status OK, in a list that is the running batch's.
  void MakeBatch(int count) {
    list_.Clear();
    for (int i = 0; i < count; ++i) {
      auto item = std::make_unique<TRenInfo>("/photos/img" + std::to_string(i) + ".jpg", true);
      item->MutableMedia().GpsExists = true;
      // Steps of 0.01 degree keep the positions distinct: item 0 is at 10, item 152 at 11.52.
      item->MutableMedia().GpsLatitudeDegrees = 10 + i * 0.01;
      item->MutableMedia().GpsLatitudeDirection = "N";
      item->MutableMedia().GpsLongitudeDegrees = 4.8952;
      item->MutableMedia().GpsLongitudeDirection = "W";
      item->SetErrorCode(kStatusOK);
      // The hook reads run_ and settings_ when it is called, so a test may change the settings
      // after MakeBatch and the existing items follow.
      item->FOnLoadGpsLocation = [this](TRenInfo& asking) { LookupGPSLocations(asking, run_, settings_); };
      list_.Add(std::move(item));
    }
    run_.BatchItems = &list_;
    NewRun();
  }
  // What the runner does at the start of every run.
  void NewRun() {
    // The new start time is what tells this run from the one before; without it a lookup that got
    // no answer would not be tried again.
    run_.BatchStartTime += 1;
    for (TRenInfo* item : list_.Items()) item->SetErrorCode(kStatusOK);
  }
  TRenInfo& Item(int index) { return list_.GetItem(index); }
  static std::string Key(const TRenInfo& item) { return item.LatitudeStr() + "," + item.LongitudeStr(); }
  // Counts the positions of every request since the server started, in order. MakeBatch and NewRun
  // do not clear them.
  std::vector<std::size_t> RequestSizes() const {
    std::vector<std::size_t> sizes;
    for (const std::string& target : server_.Requests()) sizes.push_back(KeysOf(target).size());
    return sizes;
  }

  TReply reply_ = [](const std::vector<std::string>& keys, std::size_t) { return HttpOk(PlacesFor(keys)); };
  std::size_t requestNo_ = 0;
  // Declared after reply_ and requestNo_, which its handler uses, so that it is destroyed before
  // them.
  LoopbackServer server_{[this](const std::string& target) { return reply_(KeysOf(target), requestNo_++); }};
  TBatchList list_;
  TBatchRunState run_;  // the running batch's
  TRunSettings settings_;  // the run's
};

TEST_F(GPSCacherTest, RequestsOfSeventyMatchedByIndex) {
  MakeBatch(153);
  // Equal positions of two items are asked for twice; items without GPS data or with places are not asked.
  Item(1).MutableMedia().GpsLatitudeDegrees = Item(0).Media().GpsLatitudeDegrees;
  // Of 153 items these two drop out, which leaves 151 positions: 70 + 70 + 11.
  Item(151).MutableMedia().GpsExists = false;
  Item(152).MutableMedia().GpsLocationFetched = true;

  // This single read loads the places of the whole batch; the loop below finds them already there.
  EXPECT_EQ(Item(0).GpsCity(), Key(Item(0)));
  EXPECT_EQ(RequestSizes(), (std::vector<std::size_t>{70, 70, 11}));
  // Items 0 and 1 share a position, and both entries are sent, so place n of a reply belongs to
  // position n of its request.
  EXPECT_EQ(KeysOf(server_.Requests()[0])[1], KeysOf(server_.Requests()[0])[0]);
  for (int i = 0; i < 151; ++i) {
    SCOPED_TRACE(i);
    TRenInfo& item = Item(i);
    EXPECT_TRUE(item.Media().GpsLocationFetched);
    EXPECT_EQ(item.ErrorCode(), kStatusOK);
    EXPECT_EQ(item.GpsCity(), Key(item));  // the control character is dropped
    EXPECT_EQ(item.GpsState(), "");
    EXPECT_EQ(item.GpsCountryShort(), "LD");
  }
  EXPECT_EQ(server_.Requests().size(), 3u);  // reading the places again asks nothing
  EXPECT_EQ(Item(151).GpsCity(), "");
  EXPECT_EQ(Item(152).GpsCity(), "");
}

TEST_F(GPSCacherTest, PopulationPartOnlyAboveOneThousand) {
  // The server is sent the minimum less one: 1001 becomes population=1000, and 1000 itself sends
  // no population part at all.
  const std::pair<int, std::string> cases[] = {
      {1000, "/geo?xy=52.3702,4.8952"},
      {1001, "/geo?population=1000&xy=52.3702,4.8952"},
      {5000, "/geo?population=4999&xy=52.3702,4.8952"},
  };
  for (const auto& [population, target] : cases) {
    settings_.GpsPopulationMin = population;
    TRenInfo item("/photos/a.jpg", true);
    item.MutableMedia().GpsExists = true;
    item.MutableMedia().GpsLatitudeDegrees = 52.3702;
    item.MutableMedia().GpsLongitudeDegrees = 4.8952;
    const TBatchRunState outside;  // no run: the item alone
    item.FOnLoadGpsLocation = [&](TRenInfo& asking) { LookupGPSLocations(asking, outside, settings_); };
    EXPECT_EQ(item.GpsCity(), "52.3702,4.8952");
    EXPECT_EQ(server_.Requests().back(), target);
  }
}

TEST_F(GPSCacherTest, UnusableReplyFailsItsRequestOnly) {
  struct Case {
    const char* what;
    std::function<std::string(const std::vector<std::string>& keys)> firstReply;
    int status;
    int failures;
  } cases[] = {
      {"one place short",
       [](const std::vector<std::string>& keys) {
         // Leaves out the first key, so 69 places answer 70 positions. Matching by index would
         // shift every place by one, so the whole request is refused; this does not count as a
         // failure.
         return HttpOk(PlacesFor(std::vector<std::string>(keys.begin() + 1, keys.end())));
       },
       kStatusGeoInvalidResult, 0},
      {"not JSON", [](const std::vector<std::string>&) { return HttpOk("<html>busy</html>"); }, kStatusGeoNoResult, 1},
      {"not an array", [](const std::vector<std::string>&) { return HttpOk(R"({"city":"x"})"); },
       kStatusGeoNoResult, 1},
      {"a place that is no object",
       [](const std::vector<std::string>& keys) {
         TJson places = TJson::parse(PlacesFor(keys));
         // One bad entry spoils the request, including the five good places before it.
         places[5] = "Paris";
         return HttpOk(places.dump());
       },
       kStatusGeoNoResult, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeoFailureCount = 0;
    // 80 items make two requests, of 70 and 10; only the first gets the bad reply.
    MakeBatch(80);
    reply_ = [&c](const std::vector<std::string>& keys, std::size_t requestNo) {
      return requestNo == 0 ? c.firstReply(keys) : HttpOk(PlacesFor(keys));
    };
    // MakeBatch leaves this counter alone, so without the reset only the first case would see its
    // bad reply.
    requestNo_ = 0;
    // Asked from the last item, yet the requests follow list order: items 0 to 69 fail, and item
    // 79 gets its place from the second request.
    Item(79).EnsureGpsLocation();
    EXPECT_EQ(GeoFailureCount, c.failures);
    for (int i = 0; i < 80; ++i) {
      TRenInfo& item = Item(i);
      EXPECT_TRUE(item.Media().GpsLocationFetched) << i;
      EXPECT_EQ(item.ErrorCode(), i < 70 ? c.status : kStatusOK) << i;
      EXPECT_EQ(item.GpsCity(), i < 70 ? "" : Key(item)) << i;
    }
    // A later run reads the failure again, without asking.
    const std::size_t asked = server_.Requests().size();
    // Sets every status back to OK, so the status read below must come from the failure kept with
    // the item.
    NewRun();
    EXPECT_EQ(Item(3).GpsCountry(), "");
    EXPECT_EQ(Item(3).ErrorCode(), c.status);
    EXPECT_EQ(server_.Requests().size(), asked);
  }
}

TEST_F(GPSCacherTest, NoRequestAfterTenFailedOnes) {
  reply_ = [](const std::vector<std::string>&, std::size_t) { return HttpOk("[oops"); };
  // 750 items would need 11 requests. The tenth failure stops the lookup after 700 items, and the
  // last 50 get the same status without being asked for.
  MakeBatch(750);
  Item(0).EnsureGpsLocation();
  EXPECT_EQ(server_.Requests().size(), 10u);
  EXPECT_EQ(GeoFailureCount, 10);
  for (TRenInfo* item : list_.Items()) {
    EXPECT_TRUE(item->Media().GpsLocationFetched);
    EXPECT_EQ(item->ErrorCode(), kStatusGeoNoResult);
  }

  reply_ = [](const std::vector<std::string>& keys, std::size_t) { return HttpOk(PlacesFor(keys)); };
  // The items are new and the server would now answer, but the failure count is still 10, so
  // nothing is sent.
  MakeBatch(3);
  EXPECT_EQ(Item(2).GpsCity(), "");
  EXPECT_EQ(server_.Requests().size(), 10u);
  for (TRenInfo* item : list_.Items()) {
    EXPECT_TRUE(item->Media().GpsLocationFetched);
    EXPECT_EQ(item->ErrorCode(), kStatusGeoNoResult);
  }
}

TEST_F(GPSCacherTest, EmptyHostAsksNothing) {
  settings_.GpsBaseUrl.clear();
  MakeBatch(3);
  EXPECT_EQ(Item(1).GpsCity(), "");
  EXPECT_EQ(Item(1).ErrorCode(), kStatusGeoNoResult);
  EXPECT_EQ(Item(0).ErrorCode(), kStatusOK);  // only the item whose place was read
  // Not marked as fetched, which is what lets the later run ask once a server is named.
  EXPECT_FALSE(Item(1).Media().GpsLocationFetched);
  EXPECT_TRUE(server_.Requests().empty());

  // Once a server is named the places come.
  settings_.GpsBaseUrl = server_.Url("/");
  NewRun();
  EXPECT_EQ(Item(1).GpsCity(), Key(Item(1)));
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(GPSCacherTest, NoAnswerAsksOncePerRun) {
  reply_ = [](const std::vector<std::string>&, std::size_t) {
    return std::string("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
  };
  MakeBatch(80);
  EXPECT_EQ(Item(0).GpsCity(), "");
  EXPECT_EQ(server_.Requests().size(), 1u);  // the second request would wait as long
  for (TRenInfo* item : list_.Items()) {
    EXPECT_FALSE(item->Media().GpsLocationFetched);
    EXPECT_EQ(item->ErrorCode(), kStatusGeoNoResult);
  }
  // Clears the status by hand within the same run: the read sets the failure again and still sends
  // nothing.
  Item(75).SetErrorCode(kStatusOK);
  EXPECT_EQ(Item(75).GpsCity(), "");
  EXPECT_EQ(Item(75).ErrorCode(), kStatusGeoNoResult);
  EXPECT_EQ(server_.Requests().size(), 1u);
  // An HTTP error is not counted here, unlike a reply that cannot be used.
  EXPECT_EQ(GeoFailureCount, 0);

  // A later run asks again.
  reply_ = [](const std::vector<std::string>& keys, std::size_t) { return HttpOk(PlacesFor(keys)); };
  NewRun();
  EXPECT_EQ(Item(75).GpsCity(), Key(Item(75)));
  // The first 70 is the request that got no answer; the later run then asks for all 80 items, as
  // 70 and 10.
  EXPECT_EQ(RequestSizes(), (std::vector<std::size_t>{70, 70, 10}));
  EXPECT_EQ(Item(0).ErrorCode(), kStatusOK);
}

}  // namespace
}  // namespace qorv
