#include "metadata/AiffMeta.h"

#include <gtest/gtest.h>

#include "metadata/Id3.h"
#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"

namespace qorv {
namespace {

using test::AiffChunk;

std::string Form(const std::string& type, const std::string& chunks) {
  return "FORM" + test::U32(static_cast<std::uint32_t>(type.size() + chunks.size()), true) + type + chunks;
}

std::string Comm(int channels) { return AiffChunk("COMM", test::U16(channels, true) + std::string(16, '\0')); }

std::string Id3Chunk(const std::string& id, const std::string& text) {
  return AiffChunk("ID3 ", test::Id3Tag(3, test::Id3Frame(3, id, std::string(1, '\0') + text)));
}

std::unique_ptr<TAiffMeta> Load(const std::string& bytes) { return test::LoadBlock<TAiffMeta>(bytes); }

TEST(AiffMeta, ChunksAndEmbeddedId3) {
  for (const char* type : {"AIFF", "AIFC"}) {
    SCOPED_TRACE(type);
    // NAME has an odd length: its pad byte is passed over.
    const auto aiff = Load(Form(type, Comm(2) + AiffChunk("NAME", "Odd") + AiffChunk("AUTH", "Author  ") +
                                          AiffChunk("(c) ", "\xA9 2020") + AiffChunk("SSND", std::string(9, '\0')) +
                                          Id3Chunk("TPE1", "Artist")));
    EXPECT_EQ(aiff->GetValue("NumChannels"), "2");
    EXPECT_EQ(aiff->GetValue("Name"), "Odd");
    EXPECT_EQ(aiff->GetValue("Author"), "Author");
    EXPECT_EQ(aiff->GetValue("Copyright"), "\xC2\xA9 2020");
    EXPECT_EQ(aiff->GetValue("Lead performer"), "Artist");
    ASSERT_EQ(aiff->Children.Count(), 1u);
    EXPECT_EQ(aiff->Children[0].Order, 1);
    EXPECT_NE(dynamic_cast<TID3*>(&aiff->Children[0]), nullptr);
  }
  EXPECT_EQ(Load(Form("WAVE", Comm(2) + AiffChunk("NAME", "Name")))->Values.Count(), 0u);
  EXPECT_EQ(Load("RIFF" + Form("AIFF", Comm(2)).substr(4))->Values.Count(), 0u);
}

TEST(AiffMeta, DamagedSizesEndTheWalk) {
  // A chunk size of -8 read as signed would step back onto its own header for ever; as unsigned it lies past the
  // container and ends the walk. The same for a size past the container's end.
  for (const std::uint32_t size : {0xFFFFFFF8u, 0x7FFFFFFFu, 100u}) {
    const auto aiff = Load(Form("AIFF", AiffChunk("NAME", "Name") + "AUTH" + test::U32(size, true) + "Auth" +
                                            Comm(2)));
    EXPECT_EQ(aiff->GetValue("Name"), "Name");
    EXPECT_EQ(aiff->Values.Count(), 1u);
  }
  // A container larger than the file ends with the file.
  EXPECT_EQ(Load("FORM" + test::U32(0xFFFFFFFF, true) + "AIFF" + Comm(1))->GetValue("NumChannels"), "1");
  // Chunks after the container's end belong to no container.
  EXPECT_EQ(Load(Form("AIFF", Comm(1)) + AiffChunk("NAME", "Outside"))->GetValue("Name"), "");
  // Empty chunks are passed over.
  EXPECT_EQ(Load(Form("AIFF", AiffChunk("NAME", "") + Comm(2)))->GetValue("NumChannels"), "2");
}

TEST(AiffMeta, Id3TagEndsWithItsChunk) {
  // The tag claims more bytes than its chunk holds, and the bytes after the chunk look like a frame: its frames
  // end with the chunk all the same.
  const std::string frames = test::Id3Frame(3, "TIT2", std::string("\0Song!", 6));
  const std::string tag = std::string("ID3\x03\0\0", 6) + test::Synchsafe(200) + frames;
  const std::string album = test::Id3Frame(3, "TALB", std::string("\0Album", 6));
  const auto aiff = Load(Form("AIFF", AiffChunk("ID3 ", tag) + album));
  EXPECT_EQ(aiff->GetValue("Title"), "Song!");
  EXPECT_EQ(aiff->GetValue("Album"), "");
}

}  // namespace
}  // namespace qorv
