#include "metadata/FlacMeta.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"

namespace qorv {
namespace {

using test::FlacBlock;
using test::VorbisComments;

// A stream information block: 20 bits sample rate, 3 bits channels - 1, 5 bits bits per sample - 1 and the 36-bit
// sample count, after the block and frame size limits and before the MD5 digest.
std::string StreamInfo(std::uint32_t sampleRate, int channels, int bits, std::uint64_t samples) {
  const std::uint64_t word = std::uint64_t{sampleRate} << 44 | std::uint64_t(channels - 1) << 41 |
                             std::uint64_t(bits - 1) << 36 | samples;
  return std::string("\x10\0\x10\0", 4) + std::string(6, '\0') + test::U32(word >> 32, true) +
         test::U32(word & 0xFFFFFFFF, true) + std::string(16, '\0');
}

std::unique_ptr<TFlacMeta> Load(const std::string& bytes) { return test::LoadBlock<TFlacMeta>(bytes); }

TEST(FlacMeta, StreamInformation) {
  struct Case {
    std::uint32_t sampleRate;
    std::uint64_t samples;
    const char* sampleRateText;
    const char* totalSamples;
    const char* duration;
  } cases[] = {
      {44100, 441000, "44100", "441000", "10"},
      {44100, 0x80000001, "44100", "2147483649", "48696"},  // 2^31 + 1 samples: no longer negative
      {1, 0xFFFFFFFFF, "1", "68719476735", "68719476735"},
      {2, 5, "2", "5", "2"},   // 2.5 s: a half rounds to the even neighbour
      {2, 7, "2", "7", "4"},   // 3.5 s
      {8000, 0, "8000", "", ""},  // no sample count: no duration
      {0, 441000, "", "441000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.totalSamples);
    const auto flac = Load("fLaC" + FlacBlock(0, true, StreamInfo(c.sampleRate, 2, 16, c.samples)));
    EXPECT_EQ(flac->GetValue("SampleRate"), c.sampleRateText);
    EXPECT_EQ(flac->GetValue("TotalSamples"), c.totalSamples);
    EXPECT_EQ(flac->GetValue("Duration"), c.duration);
    EXPECT_EQ(flac->GetValue("Channels"), "2");
    EXPECT_EQ(flac->GetValue("BitsPerSample"), "16");
  }
}

TEST(FlacMeta, CommentsAfterOtherBlocks) {
  const auto flac = Load("fLaC" + FlacBlock(0, false, StreamInfo(44100, 1, 8, 100)) +
                         FlacBlock(1, false, std::string(10, '\0')) +  // padding
                         FlacBlock(4, true,
                                   VorbisComments({"DATE=2020", "TRACKNUMBER=3", "ARTIST=First", "ARTIST=Second",
                                                   "ALBUM_ARTIST=Band", "REPLAYGAIN_TRACK_GAIN=-1 dB",
                                                   "COVERART=kept"})) +
                         FlacBlock(4, true, VorbisComments({"TITLE=after the last block"})));
  EXPECT_EQ(flac->GetValue("Date"), "2020");
  EXPECT_EQ(flac->GetValue("Tracknumber"), "3");
  EXPECT_EQ(flac->GetValue("Artist"), "First");
  EXPECT_EQ(flac->GetValue("AlbumArtist"), "Band");
  EXPECT_EQ(flac->GetValue("ReplaygainTrackGain"), "-1 dB");
  EXPECT_EQ(flac->GetValue("Coverart"), "kept");
  EXPECT_EQ(flac->GetValue("Title"), "");
  EXPECT_EQ(flac->GetValue("Channels"), "1");

  EXPECT_EQ(Load("fLaC" + FlacBlock(4, true, VorbisComments({})))->Values.Count(), 0u);
}

TEST(FlacMeta, DamagedFiles) {
  // No signature (an ID3 tag first) stores nothing.
  EXPECT_EQ(Load("ID3" + FlacBlock(0, true, StreamInfo(44100, 2, 16, 1)))->Values.Count(), 0u);
  // A block past the end of the file ends the load with the read error; blocks before it stay.
  auto flac = std::make_unique<TFlacMeta>();
  TMetaStream stream = TMetaStream::FromBytes("fLaC" + FlacBlock(0, false, StreamInfo(44100, 2, 16, 1)) +
                                              test::U32(0x04FFFFFF, true) + "short");
  EXPECT_THROW(flac->LoadFromStream(stream), EReadError);
  EXPECT_EQ(flac->GetValue("SampleRate"), "44100");
  // Empty blocks without the last flag end with the file.
  EXPECT_EQ(Load("fLaC" + FlacBlock(1, false, "") + FlacBlock(1, false, ""))->Values.Count(), 0u);
  // A comment count beyond the comments raises after those read.
  auto counted = std::make_unique<TFlacMeta>();
  TMetaStream comments = TMetaStream::FromBytes(
      "fLaC" + FlacBlock(4, true, test::U32(0, false) + test::U32(0xFFFFFFFF, false) + test::U32(5, false) + "A=one"));
  EXPECT_THROW(counted->LoadFromStream(comments), EReadError);
  EXPECT_EQ(counted->GetValue("A"), "one");
}

}  // namespace
}  // namespace qorv
