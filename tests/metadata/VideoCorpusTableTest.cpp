// Every sample file that the container readers serve loads, and the values that the item analysis takes from it
// match the table, written once from ExifTool's view of the files (tests/fixtures/corpus-table.py --video). Where
// the readers differ from ExifTool by design, the row holds the readers' value and says why.
#include <gtest/gtest.h>

#include "items/RenInfo.h"
#include "metadata/AsfMeta.h"
#include "metadata/CorpusSamples.h"
#include "metadata/MatroskaMeta.h"
#include "metadata/MetaFileFactory.h"
#include "metadata/MpegMeta.h"
#include "metadata/QtffMeta.h"
#include "metadata/RiffMeta.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

struct TVideoRow {
  const char* file;
  int width, height;
  const char* frameRate;
  const char* duration;
  const char* codec;
  const char* date;
  bool gps;
  double latitude, longitude;
  // Audio files only.
  const char* year;
  int track, trackCount, disc, discCount;
  const char* artist;
  const char* album;
};

const TVideoRow kRows[] = {
    // the preroll (5 s) is subtracted from the play duration, which ExifTool shows as 99.132
    {"ASF.wmv", 160, 120, "", "94", "", "2004:10:28 17:23:34Z", false, 0, 0, "", 0, 0, 0, 0, "", ""},
    // no frame rate is read from Matroska tracks
    {"Matroska.mkv", 704, 576, "", "149", "", "2010:02:03 21:17:48Z", false, 0, 0, "", 0, 0, 0, 0, "", ""},
    {"QuickTime.heic", 1596, 1064, "", "", "", "", false, 0, 0, "", 0, 0, 0, 0, "", ""},
    {"QuickTime.m4a", 0, 0, "", "29", "", "", false, 0, 0, "2006", 1, 2, 1, 3, "Phil Harvey", "album"},
    // no frame rate is read from QuickTime tracks
    {"QuickTime.mov", 320, 240, "", "5", "", "2005:08:11 14:03:54", false, 0, 0, "", 0, 0, 0, 0, "", ""},
    // the "IDIT" date chunk is not read
    {"RIFF.avi", 320, 240, "15", "16", "mjpg", "", false, 0, 0, "", 0, 0, 0, 0, "", ""},
    // only a video stream header gives a RIFF duration
    {"RIFF.wav", 0, 0, "", "", "", "", false, 0, 0, "", 0, 0, 0, 0, "", ""},
    {"RIFF.webp", 1, 1, "", "", "", "", false, 0, 0, "", 0, 0, 0, 0, "", ""},
};

bool IsContainerReader(const TMetaData* reader) {
  return reader && (typeid(*reader) == typeid(TQtffMeta) || typeid(*reader) == typeid(TRiffMeta) ||
                    typeid(*reader) == typeid(TAsfMeta) || typeid(*reader) == typeid(TMatroskaMeta) ||
                    typeid(*reader) == typeid(TMpegMeta));
}

TEST(VideoCorpusTable, EverySampleOfTheContainerReadersIsInTheTable) {
  QORV_REQUIRE_SHARED(shared);
  test::ExpectEverySampleListed(shared / "corpus" / "media", kRows, IsContainerReader);
}

TEST(VideoCorpusTable, ValuesMatch) {
  QORV_REQUIRE_SHARED(shared);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.file);
    const auto analysed = test::AnalysedSample(shared / "corpus" / "media" / row.file, IsContainerReader);
    const TRenInfo& item = *analysed;
    ASSERT_NE(item.MetaData(), nullptr);
    const TMetaData& meta = *item.MetaData();
    EXPECT_EQ(item.Media().Width, row.width);
    EXPECT_EQ(item.Media().Height, row.height);
    EXPECT_EQ(item.Media().VideoFrameRate, row.frameRate);
    EXPECT_EQ(meta.GetValue("Duration"), row.duration);
    EXPECT_EQ(meta.GetValue("Codec"), row.codec);
    EXPECT_EQ(item.Media().MediaDate, TMetaData::ParseDateTime(row.date)) << meta.GetValue("DateTaken");
    EXPECT_EQ(item.Media().GpsExists, row.gps);
    if (row.gps) test::ExpectGpsPosition(item, row.latitude, row.longitude);
    if (item.IsAudio) {
      EXPECT_EQ(item.Media().id3Year, row.year);
      EXPECT_EQ(item.Media().Track, row.track);
      EXPECT_EQ(item.Media().TrackCount, row.trackCount);
      EXPECT_EQ(item.Media().Disc, row.disc);
      EXPECT_EQ(item.Media().DiscCount, row.discCount);
      EXPECT_EQ(meta.GetValue("Artist"), row.artist);
      EXPECT_EQ(meta.GetValue("Album"), row.album);
    }
  }
}

}  // namespace
}  // namespace qorv
