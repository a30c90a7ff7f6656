/*
 * Builds AVI, WAVE and WebP files as RIFF chunks in memory and checks the values read back. Riff
 * and List wrap already built chunks, so calls are nested from the innermost chunk outwards before
 * LoadBlock parses the bytes. The tests cover stream headers, INFO texts and their encoding, the
 * frame sizes of WebP, embedded Exif and XMP, and the limits on forms and nesting.
 */
#include <gtest/gtest.h>

#include "MetaBytes.h"
#include "base/Utf8.h"
#include "metadata/RiffMeta.h"

namespace qorv {
namespace {

using test::LoadBlock;
using test::RiffChunk;
using test::U16;
using test::U32;

std::string Riff(const std::string& form, const std::string& chunks) {
  // The size field counts the four bytes of the form type as well as the chunks, but not itself or
  // "RIFF".
  return "RIFF" + U32(static_cast<std::uint32_t>(chunks.size() + 4), false) + form + chunks;
}
std::string List(const std::string& type, const std::string& chunks) { return RiffChunk("LIST", type + chunks); }

std::string MainHeader(std::uint32_t width, std::uint32_t height) {
  // Width and height sit at offsets 32 and 36 of the main header.
  return RiffChunk("avih", std::string(32, '\0') + U32(width, false) + U32(height, false) + std::string(16, '\0'));
}

std::string StreamHeader(const std::string& type, std::uint32_t scale, std::uint32_t rate, std::uint32_t length) {
  // Rate divided by scale is the number of frames per second, and length is the number of frames.
  // The zero between rate and length is the start time.
  return RiffChunk("strh", type + "MJPG" + std::string(12, '\0') + U32(scale, false) + U32(rate, false) +
                               U32(0, false) + U32(length, false) + std::string(20, '\0'));
}

TEST(RiffMeta, AviHeadersAndInfoAfterTheMedia) {
  const std::string file = Riff(
      "AVI ",
      List("hdrl", MainHeader(640, 480) + List("strl", StreamHeader("auds", 1, 11025, 99)) +
                       List("strl", StreamHeader("vids", 1001, 30000, 900)) +
                       List("strl", StreamHeader("vids", 1, 25, 50))) +
          List("movi", RiffChunk("00dc", "INAMframe")) +
          List("INFO", RiffChunk("INAM", "Title\0") + RiffChunk("TITL", "Other") + RiffChunk("ICRD", " 2005-08-08 ")) +
          RiffChunk("idx1", std::string(16, '\0')));
  const auto meta = LoadBlock<TRiffMeta>(file);
  EXPECT_EQ(meta->GetValue("ImageWidth"), "640");
  EXPECT_EQ(meta->GetValue("ImageHeight"), "480");
  EXPECT_EQ(meta->GetValue("Codec"), "MJPG");
  EXPECT_EQ(meta->GetValue("FrameRate"), "30");
  EXPECT_EQ(meta->GetValue("Duration"), "30");
  EXPECT_EQ(meta->GetValue("Title"), "Title");
  EXPECT_EQ(meta->GetValue("DateCreated"), "2005-08-08");
}

TEST(RiffMeta, StreamHeaderWithoutScaleStoresTheCodecOnly) {
  // A scale of 0 leaves no usable divisor for rate or duration, but the codec does not depend on
  // it.
  const auto meta = LoadBlock<TRiffMeta>(Riff("AVI ", List("hdrl", StreamHeader("vids", 0, 30000, 900))));
  EXPECT_EQ(meta->GetValue("Codec"), "MJPG");
  EXPECT_EQ(meta->GetValue("FrameRate"), "");
  EXPECT_EQ(meta->GetValue("Duration"), "");
}

TEST(RiffMeta, WebP) {
  struct TCase {
    const char* name;
    std::string chunks;
    const char* width;
    const char* height;
  };
  // The extended header stores each dimension minus one in 24 little-endian bits: FF 0E 00 is
  // 3839, so the width is 3840. A lossy frame keeps a dimension in the low 14 bits, so 0xC000 |
  // 400 still means 400. Without its start code the frame gives no size, and the later VP8X chunk
  // supplies 15 + 1 = 16.
  const TCase cases[] = {
      {"extended header", RiffChunk("VP8X", std::string(4, '\0') + std::string("\xFF\x0E\x00\x6F\x08\x00", 6)), "3840",
       "2160"},
      {"lossy frame",
       RiffChunk("VP8 ", std::string(3, '\0') + "\x9D\x01\x2A" + U16(0xC000 | 400, false) + U16(300, false) + "odd"),
       "400", "300"},
      {"lossy frame without start code, then an odd chunk and its pad byte",
       RiffChunk("VP8 ", std::string(3, '\0') + "abc" + U16(400, false) + U16(300, false)) + RiffChunk("JUNK", "x") +
           RiffChunk("VP8X", std::string(4, '\0') + std::string("\x0F\x00\x00\x0F\x00\x00", 6)),
       "16", "16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto meta = LoadBlock<TRiffMeta>(Riff("WEBP", c.chunks));
    EXPECT_EQ(meta->GetValue("ImageWidth"), c.width);
    EXPECT_EQ(meta->GetValue("ImageHeight"), c.height);
  }
}

TEST(RiffMeta, EmbeddedBlocks) {
  const std::string tiff = test::TTiffBuilder(true).Build({{{test::TTiffBuilder(true).Ascii(0x0110, "Model")}}});
  const std::string xmp =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"image/webp\"/></rdf:RDF>"
      "</x:xmpmeta>";
  // The EXIF chunk holds the TIFF data directly, with no "Exif" marker before it.
  const auto meta = LoadBlock<TRiffMeta>(Riff("WEBP", RiffChunk("EXIF", tiff) + RiffChunk("XMP ", xmp)));
  EXPECT_EQ(meta->GetValue("Model"), "Model");
  EXPECT_EQ(meta->GetValue("Format"), "image/webp");
}

TEST(RiffMeta, InfoTexts) {
  const auto meta = LoadBlock<TRiffMeta>(
      Riff("WAVE", RiffChunk("fmt ", std::string(16, '\0')) +
                       List("INFO", RiffChunk("IART", "\xC3\xA5rtist") + RiffChunk("ICOP", "\xA9 Me"))));
  EXPECT_EQ(meta->GetValue("Artist"), "\xC3\xA5rtist");  // valid UTF-8 stays
  const std::string copyright = meta->GetValue("Copyright");
  // A lone 0xA9 byte is not valid UTF-8, so the text has to be converted. The checks leave open
  // which character it becomes and require valid output with the ASCII tail intact.
  EXPECT_TRUE(Utf8IsValid(copyright));
  EXPECT_NE(copyright, "\xA9 Me");
  EXPECT_EQ(copyright.substr(copyright.size() - 3), " Me");
}

TEST(RiffMeta, FormsAndNesting) {
  const std::string info = List("INFO", RiffChunk("INAM", "Deep"));
  const auto nested = [&](int depth) {
    std::string list = info;
    // Starts at 1 because the INFO list is itself a level: depth 16 means 15 wrappers around it.
    for (int i = 1; i < depth; ++i) list = List("test", list);
    return list;
  };
  // The same INFO list that is read in a WAVE file is ignored under a form the reader does not
  // handle.
  EXPECT_EQ(LoadBlock<TRiffMeta>(Riff("RMID", info))->Values.Count(), 0u);
  EXPECT_EQ(LoadBlock<TRiffMeta>(Riff("WAVE", nested(16)))->GetValue("Title"), "Deep");
  EXPECT_EQ(LoadBlock<TRiffMeta>(Riff("WAVE", nested(20)))->GetValue("Title"), "");
}

}  // namespace
}  // namespace qorv
