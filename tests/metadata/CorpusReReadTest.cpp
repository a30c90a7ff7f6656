// Refresh, the settings and the GPS values dialog read an item's metadata again: every sample of the corpus gives
// the values of its first read on every later one, in every block of every reader.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "items/RenInfo.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

void DumpBlock(const TMetaData& block, const std::string& indent, std::string& out) {
  out += indent + block.ClassName() + "\n";
  for (const std::string& row : block.Values.ToNameValueList()) out += indent + "  " + row + "\n";
  for (std::size_t i = 0; i < block.Children.Count(); ++i) DumpBlock(block.Children[i], indent + "  ", out);
}

std::string Dump(const TRenInfo& item) {
  std::string out;
  if (item.MetaData()) DumpBlock(*item.MetaData(), "", out);
  const TRenInfoMedia& m = item.Media();
  out += fmt::format("{}x{} {}dpi {} {} {}/{} {}/{} {} | {} {} {} {} {} {} {} {} {}\n", m.Width, m.Height, m.DPI,
                     m.MediaDate, m.VideoFrameRate, m.Track, m.TrackCount, m.Disc, m.DiscCount, m.id3Year,
                     m.GpsLatitudeDegrees, m.GpsLatitudeMinutes, m.GpsLatitudeSeconds, m.GpsLatitudeDirection,
                     m.GpsLongitudeDegrees, m.GpsLongitudeMinutes, m.GpsLongitudeSeconds, m.GpsLongitudeDirection,
                     m.GpsAltitude);
  return out;
}

TEST(CorpusReRead, EveryReadGivesTheValuesOfTheFirst) {
  QORV_REQUIRE_SHARED(shared);
  int withValues = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shared / "corpus" / "media")) {
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    TRenInfo item(path, true);
    item.ReadFileInfo();
    const std::string first = Dump(item);
    if (item.MetaData() && item.MetaData()->Values.Count() + item.MetaData()->Children.Count() > 0) ++withValues;
    for (int read = 2; read <= 3; ++read) {
      item.ReadFileInfo();
      EXPECT_EQ(Dump(item), first) << "read " << read;
    }
  }
  EXPECT_GT(withValues, 40);
}

}  // namespace
}  // namespace qorv
