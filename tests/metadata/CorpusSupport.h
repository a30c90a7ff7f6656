#pragma once
// Shared by the corpus tables of the reader families: which samples a family serves, and the item's position.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/RenInfo.h"
#include "core/Stuff_Gps.h"
#include "metadata/MetaFileFactory.h"

namespace qorv::test {

// Every sample of the shared media folder whose reader IsServed accepts is one of Listed, and there is one at least.
inline void ExpectEverySampleListed(const std::filesystem::path& shared, const std::set<std::string>& listed,
                                    bool (*isServed)(const TMetaData*)) {
  int served = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shared / "corpus" / "media")) {
    const std::string name = entry.path().filename().string();
    if (!isServed(TMetaFileFactory::CreateForFile(name).get())) continue;
    ++served;
    EXPECT_TRUE(listed.count(name)) << name << " is not in the table";
  }
  EXPECT_GT(served, 0);
}

// The sample's item after the analysis; nullptr, failing, when the family does not serve it. A reader of the sample's
// own loads it without an error.
inline std::unique_ptr<TRenInfo> AnalysedSample(const std::filesystem::path& shared, const std::string& file,
                                                bool (*isServed)(const TMetaData*)) {
  const std::string path = (shared / "corpus" / "media" / file).string();
  const auto reader = TMetaFileFactory::CreateForFile(path);
  if (!isServed(reader.get())) {
    ADD_FAILURE() << file << " is not read by the family";
    return nullptr;
  }
  EXPECT_NO_THROW(reader->LoadFromFile(path));
  auto item = std::make_unique<TRenInfo>(path, true);
  item->ReadFileInfo();
  return item;
}

// The item's position in decimal degrees, to a millionth.
inline void ExpectGpsPosition(const TRenInfo& item, double latitude, double longitude) {
  EXPECT_NEAR(DMSToDecimal(item.GpsLatitudeDegrees, item.GpsLatitudeMinutes, item.GpsLatitudeSeconds,
                           item.GpsLatitudeDirection),
              latitude, 1e-6);
  EXPECT_NEAR(DMSToDecimal(item.GpsLongitudeDegrees, item.GpsLongitudeMinutes, item.GpsLongitudeSeconds,
                           item.GpsLongitudeDirection),
              longitude, 1e-6);
}

}  // namespace qorv::test
