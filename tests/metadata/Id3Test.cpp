#include "metadata/Id3.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"

namespace qorv {
namespace {

using test::Id3Frame;
using test::Id3Tag;

std::unique_ptr<TID3> Load(const std::string& bytes) { return test::LoadBlock<TID3>(bytes); }

// A text frame in ISO-8859-1 (encoding 0).
std::string Text(int version, const std::string& id, const std::string& text) {
  return Id3Frame(version, id, std::string(1, '\0') + text);
}

TEST(Id3, TextFramesOfEachVersion) {
  struct Case {
    int version;
    std::string frames;
    const char* key;
    const char* value;
  } cases[] = {
      {3, Text(3, "TIT2", "Song") + Text(3, "TPE1", "Artist") + Text(3, "TRCK", "3/12"), "Track number", "3/12"},
      {3, Text(3, "TIT2", "Song") + Text(3, "TPE1", "Artist"), "Lead performer", "Artist"},
      {3, Text(3, "TYER", "2001"), "Year", "2001"},
      {2, Text(2, "TT2", "Song") + Text(2, "TYE", "2001"), "Title", "Song"},
      {2, Text(2, "TT2", "Song") + Text(2, "TYE", "2001"), "Year", "2001"},
      {4, Text(4, "TDRC", "2013-05-01"), "Recording time", "2013-05-01"},
      // Several values separated by NUL are joined, the terminator dropped.
      {4, Text(4, "TPE1", std::string("A\0B\0", 4)), "Lead performer", "A, B"},
      {3, Id3Frame(3, "TPE1", std::string("\x01\xFF\xFE" "A\0\0\0\xFF\xFE" "B\0", 11)), "Lead performer", "A, B"},
      // UTF-16 with a byte-order mark, UTF-16 big-endian over its full length, UTF-8.
      {3, Id3Frame(3, "TIT2", std::string("\x01\xFF\xFE" "S\0\xE9\0", 7)), "Title", "S\xC3\xA9"},
      {4, Id3Frame(4, "TIT2", std::string("\x02\0L\0o\0n\0g", 9)), "Title", "Long"},
      {4, Id3Frame(4, "TIT2", "\x03" "Caf\xC3\xA9"), "Title", "Caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto id3 = Load(Id3Tag(c.version, c.frames));
    EXPECT_EQ(id3->GetValue(c.key), c.value);
    EXPECT_EQ(id3->Version, c.version);
  }
}

TEST(Id3, FramesByTheirLayout) {
  const std::string frames =
      Id3Frame(3, "COMM", std::string("\0eng\0My comment", 15)) +
      Id3Frame(3, "USLT", std::string("\x01" "eng\xFF\xFE" "d\0\0\0\xFF\xFE" "l\0a\0", 16)) +
      Id3Frame(3, "USER", std::string("\0engTerms", 9)) + Id3Frame(3, "WOAR", "http://x.org/\xE9") +
      Id3Frame(3, "PCNT", std::string("\0\0\0\x07", 4)) + Id3Frame(3, "POPM", std::string("a@b\0\xFF\0", 6)) +
      Id3Frame(3, "PRIV", "owner") + Id3Frame(3, "TXXX", std::string("\0desc\0value", 11));
  const auto id3 = Load(Id3Tag(3, frames));
  EXPECT_EQ(id3->GetValue("Comments"), "My comment");
  EXPECT_EQ(id3->GetValue("Unsynchronised lyric"), "la");
  EXPECT_EQ(id3->GetValue("Terms of use"), "Terms");
  EXPECT_EQ(id3->GetValue("Official artist"), "http://x.org/\xC3\xA9");
  EXPECT_EQ(id3->Values.Count(), 4u);  // counters, ratings, private and unknown frames store nothing

  const auto v22 = Load(Id3Tag(2, Id3Frame(2, "COM", std::string("\0eng\0Nice", 9)) +
                                      Id3Frame(2, "ULT", std::string("\0engdesc\0Words", 14)) +
                                      Id3Frame(2, "WAR", "http://a.b") + Id3Frame(2, "CNT", "\x01")));
  EXPECT_EQ(v22->GetValue("Comment"), "Nice");
  EXPECT_EQ(v22->GetValue("Lyrics"), "Words");
  EXPECT_EQ(v22->GetValue("ArtistURL"), "http://a.b");
  EXPECT_EQ(v22->Values.Count(), 3u);
}

TEST(Id3, GenreNumbers) {
  struct Case {
    const char* id;
    const char* text;
    const char* genre;
  } cases[] = {{"TCON", "(17)", "Rock"}, {"TCON", "(17)Rock", "Rock"}, {"TCON", "(0)", "(0)"},
               {"TCON", "Rock", "Rock"}, {"TCON", "17", "17"},         {"TCON", "(191)", "Psybient"},
               {"TCON", "(192)", "(192)"}, {"TCON", "()", "()"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Load(Id3Tag(3, Text(3, c.id, c.text)))->GetValue("Genre"), c.genre);
  }
  // Version 2.2's TCO keeps its text.
  EXPECT_EQ(Load(Id3Tag(2, Text(2, "TCO", "(17)")))->GetValue("Genre"), "(17)");
}

TEST(Id3, SizesFlagsAndPadding) {
  // Version 2.4 frame sizes are synchsafe: 200 bytes of text are read whole.
  const std::string longTitle(200, 'x');
  EXPECT_EQ(Load(Id3Tag(4, Text(4, "TIT2", longTitle) + Text(4, "TALB", "A")))->GetValue("Album"), "A");

  // The tag's own size (synchsafe in every version) ends the frames: a frame after it is not read.
  const std::string tag300 = Id3Tag(3, Text(3, "TIT2", std::string(289, 'y')));
  ASSERT_EQ(tag300.size(), 310u);
  const auto cut = Load(tag300 + Text(3, "TALB", "After"));
  EXPECT_EQ(cut->GetValue("Title"), std::string(289, 'y'));
  EXPECT_EQ(cut->GetValue("Album"), "");

  // Padding ends the walk.
  EXPECT_EQ(Load(Id3Tag(3, Text(3, "TIT2", "T") + std::string(20, '\0')))->Values.Count(), 1u);

  // Version 2.3: compressed and encrypted frames are skipped, a group byte is passed over.
  const auto v23 = Load(Id3Tag(3, Id3Frame(3, "TIT2", "\0zzz", 0x0080) + Id3Frame(3, "TALB", "\0zzz", 0x0040) +
                                      Id3Frame(3, "TPE1", std::string("\x05\0Band", 6), 0x0020)));
  EXPECT_EQ(v23->GetValue("Lead performer"), "Band");
  EXPECT_EQ(v23->Values.Count(), 1u);

  // Version 2.4: status flags are read normally; a group byte and a data length indicator are passed over.
  const auto v24 = Load(Id3Tag(4, Id3Frame(4, "TIT2", std::string("\0Status", 7), 0x4000) +
                                      Id3Frame(4, "TALB", std::string("\x05\0\0\0\x09\0Album", 11), 0x0041) +
                                      Id3Frame(4, "TPE1", "\0zzz", 0x0008)));
  EXPECT_EQ(v24->GetValue("Title"), "Status");
  EXPECT_EQ(v24->GetValue("Album"), "Album");
  EXPECT_EQ(v24->GetValue("Lead performer"), "");

  // A group byte in a frame of size 0 reads nothing and the next frame follows.
  EXPECT_EQ(Load(Id3Tag(3, Id3Frame(3, "TIT2", "", 0x0020) + Text(3, "TALB", "A")))->GetValue("Album"), "A");
}

TEST(Id3, ExtendedHeaders) {
  // Version 2.3: the size field does not count itself; 2.4: a synchsafe size that does. Both lie inside the tag.
  const auto v23 = Load(Id3Tag(3, test::U32(6, true) + std::string(6, '\0') + Text(3, "TIT2", "Song"), 0x40));
  EXPECT_EQ(v23->GetValue("Title"), "Song");
  const auto v24 = Load(Id3Tag(4, test::Synchsafe(6) + std::string("\x01\0", 2) + Text(4, "TIT2", "Song"), 0x40));
  EXPECT_EQ(v24->GetValue("Title"), "Song");
  // An extended header past the tag, or one of 2.4 too small to hold its own size, leaves the tag without frames.
  EXPECT_EQ(Load(Id3Tag(3, test::U32(0xFFFFFFF0, true) + Text(3, "TIT2", "Song"), 0x40))->Values.Count(), 0u);
  EXPECT_EQ(Load(Id3Tag(4, test::Synchsafe(2) + Text(4, "TIT2", "Song"), 0x40))->Values.Count(), 0u);
}

TEST(Id3, DamagedTagsEndTheWalk) {
  // A version-2.3 frame size of 2^31 and one of 2^32 - 1 lie past the tag: the walk ends, earlier frames stay.
  for (const std::uint32_t size : {0x80000000u, 0xFFFFFFFFu}) {
    const auto id3 = Load(Id3Tag(3, Text(3, "TIT2", "Song") + Id3Frame(3, "TALB", "\0Album", 0, size) +
                                         Text(3, "TPE1", "After")));
    EXPECT_EQ(id3->GetValue("Title"), "Song");
    EXPECT_EQ(id3->Values.Count(), 1u);
  }
  // A frame header cut off by the end of the tag raises the read error; what was read stays.
  auto id3 = std::make_unique<TID3>();
  TMetaStream stream = TMetaStream::FromBytes(Id3Tag(3, Text(3, "TIT2", "Song") + "TAL"));
  EXPECT_THROW(id3->LoadFromStream(stream), EReadError);
  EXPECT_EQ(id3->GetValue("Title"), "Song");

  // No tag, an unknown version, a short file or an unknown encoding store nothing.
  for (const std::string& bytes :
       {std::string("\xFF\xFB\x90\x64") + std::string(100, '\0'), Id3Tag(5, Text(3, "TIT2", "Song")),
        Id3Tag(0, Text(3, "TIT2", "Song")), std::string("ID3\x03"), Id3Tag(3, Id3Frame(3, "TIT2", "\x07Song"))}) {
    EXPECT_EQ(Load(bytes)->Values.Count(), 0u);
  }
}

TEST(Id3, Mp3FileReadsTheTagAtItsStart) {
  const std::string tag = Id3Tag(3, Text(3, "TIT2", "Song"));
  const auto mp3 = test::LoadBlock<TMp3Meta>(tag + "\xFF\xFB\x90\x64" + std::string(64, '\0'));
  ASSERT_EQ(mp3->Children.Count(), 1u);
  EXPECT_EQ(mp3->Children[0].Order, 1);
  EXPECT_EQ(mp3->GetValue("Title"), "Song");
  // An ID3v1 tag at the end is not read.
  const std::string v1 = "TAG" + std::string("Title") + std::string(25, '\0') + std::string(95, '\0');
  EXPECT_EQ(test::LoadBlock<TMp3Meta>(std::string("\xFF\xFB\x90\x64", 4) + std::string(64, '\0') + v1)
                ->GetValue("Title"),
            "");
}

}  // namespace
}  // namespace qorv
