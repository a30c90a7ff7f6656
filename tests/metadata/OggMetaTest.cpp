#include "metadata/OggMeta.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"

namespace qorv {
namespace {

using test::OggPage;
using test::OggPacketPages;
using test::VorbisComments;

const std::string kVorbisId = "\x01vorbis" + std::string(23, '\0');

std::string VorbisCommentPacket(const std::vector<std::string>& comments) {
  return "\x03vorbis" + VorbisComments(comments) + "\x01";  // the framing bit
}

std::string Join(const std::vector<std::string>& pages) {
  std::string out;
  for (const auto& page : pages) out += page;
  return out;
}

std::unique_ptr<TOggMeta> Load(const std::string& bytes) { return test::LoadBlock<TOggMeta>(bytes); }

TEST(OggMeta, VorbisAndOpusComments) {
  const auto vorbis = Load(OggPage(1, 2, kVorbisId) +
                           OggPage(1, 0, VorbisCommentPacket({"TITLE=Song", "ARTIST=Band", "ARTIST=Second",
                                                              "REPLAYGAIN_TRACK_GAIN=-1 dB", "NOEQUALS", "EMPTY="})));
  EXPECT_EQ(vorbis->GetValue("Title"), "Song");
  EXPECT_EQ(vorbis->GetValue("Artist"), "Band");
  EXPECT_EQ(vorbis->GetValue("Replaygain_track_gain"), "-1 dB");
  EXPECT_EQ(vorbis->Values.Count(), 3u);

  const auto opus = Load(OggPage(7, 2, "OpusHead" + std::string(11, '\0')) +
                         OggPage(7, 0, "OpusTags" + VorbisComments({"TITLE=Song", "ARTIST=Band"})));
  EXPECT_EQ(opus->GetValue("Title"), "Song");
  EXPECT_EQ(opus->GetValue("Artist"), "Band");

  // Pictures in COVERART are not stored; METADATA_BLOCK_PICTURE is.
  const auto art = Load(OggPage(1, 0, VorbisCommentPacket({"COVERART=/9j/4AA", "COVERARTMIME=image/jpeg",
                                                           "METADATA_BLOCK_PICTURE=AAAA"})));
  EXPECT_EQ(art->Values.Count(), 1u);
  EXPECT_EQ(art->GetValue("Metadata_block_picture"), "AAAA");

  EXPECT_EQ(Load(OggPage(1, 0, VorbisCommentPacket({})))->Values.Count(), 0u);
  EXPECT_EQ(Load("not an ogg file at all")->Values.Count(), 0u);
}

TEST(OggMeta, PacketsOverPagesAndStreams) {
  const std::string packet = VorbisCommentPacket({"TITLE=" + std::string(600, 't'), "ARTIST=Band"});
  // Over three pages of one stream.
  const auto spanning = Load(OggPage(1, 2, kVorbisId) + Join(OggPacketPages(1, packet, 255)));
  EXPECT_EQ(spanning->GetValue("Artist"), "Band");
  EXPECT_EQ(spanning->GetValue("Title"), std::string(600, 't'));

  // Two streams interleaved: the other stream's pages between the comment packet's pages do not cut it.
  const auto pages = OggPacketPages(1, packet, 255);
  const std::string opus = "OpusTags" + VorbisComments({"ALBUM=Other", "ARTIST=Opus"});
  const auto interleaved = Load(OggPage(1, 2, kVorbisId) + OggPage(2, 2, "OpusHead" + std::string(11, '\0')) +
                                pages[0] + OggPage(2, 0, opus) + pages[1] + OggPage(2, 0, "audio") + pages[2] +
                                OggPage(1, 0, "audio"));
  EXPECT_EQ(interleaved->GetValue("Title"), std::string(600, 't'));
  EXPECT_EQ(interleaved->GetValue("Album"), "Other");
  EXPECT_EQ(interleaved->GetValue("Artist"), "Opus");  // the Opus packet ended first

  // A continuation page of a stream without a packet under way is ignored.
  EXPECT_EQ(Load(OggPage(1, 1, VorbisCommentPacket({"TITLE=Song"})))->Values.Count(), 0u);
}

TEST(OggMeta, PacketsOverOneMebibyteAreDropped) {
  const std::string big = VorbisCommentPacket({"COVERART=" + std::string(1100 * 1024, 'x'), "TITLE=Big"});
  const auto ogg = Load(Join(OggPacketPages(1, big)) + OggPage(1, 0, VorbisCommentPacket({"TITLE=Next"})));
  EXPECT_EQ(ogg->GetValue("Title"), "Next");
  EXPECT_EQ(ogg->Values.Count(), 1u);
}

TEST(OggMeta, DamagedCommentHeaders) {
  // A count far beyond the comments: those read stay, then the read error ends the load.
  const std::string counted = "\x03vorbis" + test::U32(0, false) + test::U32(0xFFFFFFFF, false) +
                              test::U32(5, false) + "A=one";
  auto ogg = std::make_unique<TOggMeta>();
  TMetaStream stream = TMetaStream::FromBytes(OggPage(1, 0, counted));
  EXPECT_THROW(ogg->LoadFromStream(stream), EReadError);
  EXPECT_EQ(ogg->GetValue("A"), "one");

  // A vendor length past the packet, and a comment length past it, raise the read error too.
  for (const std::string& packet : {"\x03vorbis" + test::U32(0x7FFFFFFF, false) + test::U32(0, false),
                                    "\x03vorbis" + test::U32(0, false) + test::U32(1, false) + test::U32(99, false)}) {
    TMetaStream bad = TMetaStream::FromBytes(OggPage(1, 0, packet));
    EXPECT_THROW(TOggMeta().LoadFromStream(bad), EReadError);
  }

  // A header or lacing table cut by the end of the file ends the walk; a short packet is no comment header.
  EXPECT_EQ(Load(OggPage(1, 0, VorbisCommentPacket({"TITLE=Song"})).substr(0, 20))->Values.Count(), 0u);
  EXPECT_EQ(Load(OggPage(1, 0, std::string(300, 'x')).substr(0, 28))->Values.Count(), 0u);
  EXPECT_EQ(Load(OggPage(1, 0, "\x03vorbis"))->Values.Count(), 0u);
}

}  // namespace
}  // namespace qorv
