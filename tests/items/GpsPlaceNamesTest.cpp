#include "items/GpsPlaceNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/RenInfo.h"
#include "support/GpsPlaces.h"

namespace qorv {
namespace {

using V = std::vector<std::string>;

struct TPlace {
  const char* City;
  const char* State;
  const char* Country;
};

class GpsPlaceNamesTest : public testing::Test {
 protected:
  void Fill(std::initializer_list<TPlace> places) {
    for (const TPlace& place : places) {
      auto& item = *items_.emplace_back(std::make_unique<TRenInfo>("/p/f" + std::to_string(items_.size()), true));
      test::SetGpsPlaces(item, place.City, place.State, place.Country);
      pointers_.push_back(&item);
    }
  }
  std::string Places(std::size_t index) const {
    TRenInfo& item = *items_[index];
    return item.GpsCity() + "|" + item.GpsState() + "|" + item.GpsCountry();
  }

  std::vector<std::unique_ptr<TRenInfo>> items_;
  std::vector<TRenInfo*> pointers_;
};

// Each exact name once, whichever place it stands for; letter case orders nothing but keeps two spellings apart.
TEST_F(GpsPlaceNamesTest, EveryNameOnceInCaseBlindOrder) {
  Fill({{"Paris", "Ile-de-France", "France"}, {"Paris", "", "France"}, {"Lyon", "Paris", "France"}, {"", "", ""},
        {"PARIS", "", ""}, {"amiens", "", ""}});
  items_[0]->Extra().GpsStateShort = "IDF";
  items_[0]->Extra().GpsCountryShort = "FR";
  EXPECT_EQ(GpsPlaceNames(pointers_), (V{"amiens", "France", "Ile-de-France", "Lyon", "PARIS", "Paris"}));
  EXPECT_EQ(GpsPlaceNames({}), V{});
}

// Every place of every item that equals an original is renamed, each by its name as it was: a swap swaps and a
// chain moves each name one step. An empty value clears the name; items without places stay without.
TEST_F(GpsPlaceNamesTest, RenamesEveryOccurrenceOnce) {
  Fill({{"Paris", "A", "France"}, {"Lyon", "B", "Paris"}, {"PARIS", "", ""}, {"", "", ""}});
  RenameGpsPlaces(pointers_, {{"Paris", "Lyon"}, {"Lyon", "Paris"}, {"A", "B"}, {"B", "C"}, {"France", ""}});
  EXPECT_EQ(Places(0), "Lyon|B|");
  EXPECT_EQ(Places(1), "Paris|C|Lyon");
  EXPECT_EQ(Places(2), "PARIS||") << "compared exactly";
  EXPECT_EQ(items_[3]->ExtraIfAny(), nullptr);
}

}  // namespace
}  // namespace qorv
