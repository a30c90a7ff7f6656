#include "metadata/PngMeta.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"

namespace qorv {
namespace {

using test::U16;
using test::U32;

const std::string kSignature = "\x89PNG\r\n\x1A\n";

std::string Chunk(const std::string& type, const std::string& data) {
  return U32(static_cast<std::uint32_t>(data.size()), true) + type + data + "CRC!";
}

std::string Header(std::uint32_t width, std::uint32_t height, std::uint8_t colorType, std::uint8_t interlace = 0) {
  return Chunk("IHDR", U32(width, true) + U32(height, true) +
                           std::string{'\x08', static_cast<char>(colorType), '\0', '\0', static_cast<char>(interlace)});
}

std::string FrameControl(std::uint16_t numerator, std::uint16_t denominator) {
  return Chunk("fcTL", std::string(20, '\0') + U16(numerator, true) + U16(denominator, true) + std::string(2, '\0'));
}

const std::string kEnd = Chunk("IEND", "");

std::unique_ptr<TPngMeta> Load(const std::string& bytes) { return test::LoadBlock<TPngMeta>(bytes); }

TEST(PngMeta, StillImage) {
  const auto png = Load(kSignature + Header(640, 480, 6) + Chunk("IDAT", "xx") + kEnd);
  EXPECT_EQ(png->GetValue("ImageWidth"), "640");
  EXPECT_EQ(png->GetValue("ImageHeight"), "480");
  EXPECT_EQ(png->GetValue("BitDepth"), "8");
  EXPECT_EQ(png->GetValue("ColorType"), "RGB with Alpha");
  EXPECT_EQ(png->GetValue("Compression"), "Deflate/Inflate");
  EXPECT_EQ(png->GetValue("Filter"), "Adaptive");
  EXPECT_EQ(png->GetValue("Interlace"), "Noninterlaced");
  EXPECT_EQ(png->GetValue("FrameCount"), "");
  EXPECT_EQ(png->GetValue("Duration"), "");
  EXPECT_EQ(Load(kSignature + Header(1, 1, 9, 1) + kEnd)->GetValue("ColorType"), "9");
  EXPECT_EQ(Load(kSignature + Header(1, 1, 3, 1) + kEnd)->GetValue("Interlace"), "Adam7 Interlace");
  // Only the first four signature bytes are compared.
  EXPECT_EQ(Load("\x89PNGxxxx" + Header(2, 3, 0) + kEnd)->GetValue("ColorType"), "Grayscale");
  EXPECT_EQ(Load("\x89PNX\r\n\x1A\n" + Header(2, 3, 0) + kEnd)->Values.Count(), 0u);
  EXPECT_EQ(Load("\x89PNG")->Values.Count(), 0u);
}

TEST(PngMeta, Animation) {
  std::string frames;
  for (int i = 0; i < 10; ++i) frames += FrameControl(1, 10) + Chunk("fdAT", "data");
  const auto apng = Load(kSignature + Header(8, 8, 2) + Chunk("acTL", U32(10, true) + U32(0, true)) + frames + kEnd);
  EXPECT_EQ(apng->GetValue("FrameCount"), "10");
  EXPECT_EQ(apng->GetValue("Plays"), "infinite");
  EXPECT_EQ(apng->GetValue("Duration"), "1");

  const struct {
    std::string frames;
    const char* duration;
  } cases[] = {
      {FrameControl(3, 2), "1.5"},
      {FrameControl(1, 1000), ""},                          // 1 ms is no delay
      {FrameControl(5, 0), "0.05"},                         // a denominator of 0 means hundredths
      {FrameControl(1, 400) + FrameControl(1, 400), "0.004"},  // 2.5 ms round half to even
      {FrameControl(0, 5), ""},
      // the 64-bit sum does not wrap
      {FrameControl(65535, 1) + FrameControl(65535, 1) + FrameControl(65535, 1), "196605"},
  };
  for (const auto& c : cases) {
    const auto png = Load(kSignature + Header(8, 8, 2) + Chunk("acTL", U32(2, true) + U32(3, true)) + c.frames + kEnd);
    EXPECT_EQ(png->GetValue("Duration"), c.duration) << c.frames.size();
    EXPECT_EQ(png->GetValue("Plays"), "3");
  }
}

TEST(PngMeta, EmbeddedBlocks) {
  const std::string xmp = Chunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) +
                                            test::XmpPacket("e:Title=\"From iTXt\""));
  const test::TTiffBuilder tiff(false);
  const std::string exif = Chunk("eXIf", tiff.Build({{{tiff.Ascii(0x010F, "Maker")}}}));
  const auto png = Load(kSignature + Header(4, 4, 0) + xmp + exif + kEnd);
  ASSERT_EQ(png->Children.Count(), 2u);
  EXPECT_EQ(png->GetValue("Title"), "From iTXt");
  EXPECT_EQ(png->GetValue("Make"), "Maker");
  // Another keyword, and an iTXt too short for its header, are skipped; the chunks after them are still read.
  const std::string other = Chunk("iTXt", std::string("Comment\0\0\0\0\0some text here", 26));
  const std::string tiny = Chunk("iTXt", "XML:com.adobe.xmp");
  const auto skipped = Load(kSignature + other + tiny + Header(5, 5, 0) + kEnd);
  EXPECT_EQ(skipped->Children.Count(), 0u);
  EXPECT_EQ(skipped->GetValue("ImageWidth"), "5");
}

TEST(PngMeta, DamagedChunks) {
  // A length with the top bit set is a large unsigned length that runs past the end: the walk ends quietly.
  const auto huge = Load(kSignature + Header(6, 7, 0) + U32(0x80000000u, true) + "tEXt" + std::string(40, 'x'));
  EXPECT_EQ(huge->GetValue("ImageHeight"), "7");
  // A header chunk cut short raises the read error; nothing of it is stored.
  EXPECT_THROW(Load(kSignature + Header(6, 7, 0).substr(0, 14)), EReadError);
}

}  // namespace
}  // namespace qorv
