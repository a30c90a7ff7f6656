#pragma once
// Shared by the corpus tables: the sample files that a family of readers serves, one sample loaded through its
// reader and analysed as an item, and the item's position.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "items/RenInfo.h"
#include "items/GpsText.h"
#include "metadata/MetaFileFactory.h"

namespace qorv::test {

using TIsReader = bool (*)(const TMetaData* reader);

// Every sample of the media folder whose reader IsReader accepts has a row (Row.file), every row is such a sample,
// and there is at least one.
template <class TRow, std::size_t N>
void ExpectEverySampleListed(const std::filesystem::path& media, const TRow (&rows)[N], TIsReader isReader) {
  std::set<std::string> listed;
  for (const auto& row : rows) listed.insert(row.file);
  int served = 0;
  for (const auto& entry : std::filesystem::directory_iterator(media)) {
    const std::string name = entry.path().filename().string();
    if (!isReader(TMetaFileFactory::CreateForFile(name).get())) continue;
    ++served;
    EXPECT_TRUE(listed.count(name)) << name << " is not in the table";
  }
  EXPECT_GT(served, 0);
  EXPECT_EQ(served, static_cast<int>(N)) << "the table lists a file that no such reader serves";
}

// The sample loads through a reader that IsReader accepts without raising; then it is analysed as an item.
inline std::unique_ptr<TRenInfo> AnalysedSample(const std::filesystem::path& path, TIsReader isReader) {
  const auto reader = TMetaFileFactory::CreateForFile(path.string());
  EXPECT_TRUE(isReader(reader.get()));
  if (reader) {
    EXPECT_NO_THROW(reader->LoadFromFile(path.string()));
  }
  auto item = std::make_unique<TRenInfo>(path.string(), true);
  item->ReadFileInfo();
  return item;
}

// The item's position in decimal degrees, to a millionth.
inline void ExpectGpsPosition(const TRenInfo& item, double latitude, double longitude) {
  const TRenInfoMedia& gps = item.Media();
  EXPECT_NEAR(DMSToDecimal(gps.GpsLatitudeDegrees, gps.GpsLatitudeMinutes, gps.GpsLatitudeSeconds,
                           gps.GpsLatitudeDirection),
              latitude, 1e-6);
  EXPECT_NEAR(DMSToDecimal(gps.GpsLongitudeDegrees, gps.GpsLongitudeMinutes, gps.GpsLongitudeSeconds,
                           gps.GpsLongitudeDirection),
              longitude, 1e-6);
}

}  // namespace qorv::test
