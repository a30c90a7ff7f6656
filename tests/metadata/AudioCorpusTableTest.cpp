// Every sample file that the audio readers serve loads, and the values that the item analysis and the tags take
// from it match the table, written once from ExifTool's view of the files (tests/fixtures/corpus-table.py --audio).
// Where the readers differ from ExifTool by design, the row holds the readers' value and says why.
#include <gtest/gtest.h>

#include "items/RenInfo.h"
#include "metadata/AiffMeta.h"
#include "metadata/CorpusSamples.h"
#include "metadata/FlacMeta.h"
#include "metadata/Id3.h"
#include "metadata/OggMeta.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

struct TAudioRow {
  const char* file;
  const char* title;
  const char* artist;
  const char* album;
  int track, disc;
  const char* year;
  const char* genre;
  int duration, sampleRate, channels;
};

const TAudioRow kRows[] = {
    // only the channel count of the common chunk is read
    {"AIFF.aif", "", "the artist", "the album", 1, 1, "2006", "(18)", 0, 0, 1},
    // the stream information holds no sample count, so there is no duration
    {"FLAC.flac", "ExifTool test", "", "", 0, 0, "", "", 0, 8000, 2},
    // the MPEG audio frames and the ID3v1 tag are not read; the ID3v2 values are the same
    {"MP3.mp3", "ExifTool Test", "Phil Harvey", "Phil's Greatest Hits", 1, 1, "2005", "Testing", 0, 0, 0},
    // Ogg streams are read for their comments only: no sample rate, duration or channels
    {"Opus.opus", "", "", "", 0, 0, "", "", 0, 0, 0},
    // Ogg streams are read for their comments only: no sample rate, duration or channels
    {"Vorbis.ogg", "A 4s sample for testing embedded cover art", "Who Knows", "The Test Album", 1, 0, "2006", "Funk", 0, 0, 0},
};

bool IsAudioReader(const TMetaData* reader) {
  return reader && (typeid(*reader) == typeid(TMp3Meta) || typeid(*reader) == typeid(TOggMeta) ||
                    typeid(*reader) == typeid(TFlacMeta) || typeid(*reader) == typeid(TAiffMeta));
}

TEST(AudioCorpusTable, EverySampleOfTheAudioReadersIsInTheTable) {
  QORV_REQUIRE_SHARED(shared);
  test::ExpectEverySampleListed(shared / "corpus" / "media", kRows, IsAudioReader);
}

TEST(AudioCorpusTable, ValuesMatch) {
  QORV_REQUIRE_SHARED(shared);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.file);
    const auto analysed = test::AnalysedSample(shared / "corpus" / "media" / row.file, IsAudioReader);
    const TRenInfo& item = *analysed;
    ASSERT_NE(item.MetaData(), nullptr);
    const TMetaData& meta = *item.MetaData();
    EXPECT_EQ(meta.GetValue("Title"), row.title);
    EXPECT_EQ(meta.GetValue("Artist"), row.artist);
    EXPECT_EQ(meta.GetValue("Album"), row.album);
    EXPECT_EQ(item.Media().Track, row.track);
    EXPECT_EQ(item.Media().Disc, row.disc);
    EXPECT_EQ(item.Media().id3Year, row.year);
    EXPECT_EQ(meta.GetValue("Genre"), row.genre);
    EXPECT_EQ(meta.GetValueAsInteger("Duration"), row.duration);
    EXPECT_EQ(meta.GetValueAsInteger("SampleRate"), row.sampleRate);
    EXPECT_EQ(meta.GetFirstValueAsInteger({"Channels", "NumChannels"}), row.channels);
  }
}

}  // namespace
}  // namespace qorv
