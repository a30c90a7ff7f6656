/*
 * Builds MPEG sequence headers byte by byte and checks the size and frame rate that TMpegMeta
 * reads from them. A file that opens with another start code yields no values, while a header cut
 * short raises.
 */
#include <gtest/gtest.h>

#include "MetaBytes.h"
#include "metadata/MetaStream.h"
#include "metadata/MpegMeta.h"

namespace qorv {
namespace {

// Width and height are packed as 12 bits each into three bytes, so both must stay below 4096. 720
// by 576 is 2D0 and 240 in hex, which gives 2D 02 40. The low four bits of the next byte carry the
// frame rate code.
std::string SequenceHeader(unsigned width, unsigned height, unsigned code) {
  return std::string("\x00\x00\x01\xB3", 4) +
         std::string{static_cast<char>(width >> 4), static_cast<char>(((width & 15) << 4) | (height >> 8)),
                     static_cast<char>(height & 0xFF), static_cast<char>(0x20 | code)} +
         std::string(8, '\0');
}

TEST(MpegMeta, SequenceHeader) {
  struct TCase {
    std::string file;
    const char* width;
    const char* height;
    const char* frameRate;
  };
  const TCase cases[] = {
      {SequenceHeader(720, 576, 3), "720", "576", "25"},
      {SequenceHeader(1366, 768, 4), "1366", "768", "29.97"},
      {SequenceHeader(352, 240, 1), "352", "240", "23.976"},
      {SequenceHeader(352, 240, 0), "352", "240", ""},
      {SequenceHeader(352, 240, 9), "352", "240", ""},
      {std::string("\x00\x00\x01\xBA", 4) + SequenceHeader(720, 576, 3), "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const auto meta = test::LoadBlock<TMpegMeta>(c.file);
    EXPECT_EQ(meta->GetValue("ImageWidth"), c.width);
    // Codes 0 and 9 have no frame rate, so the key stays empty while the size is still stored.
    EXPECT_EQ(meta->GetValue("ImageHeight"), c.height);
    EXPECT_EQ(meta->GetValue("FrameRate"), c.frameRate);
  }
  // Six bytes hold the start code and only part of the size.
  EXPECT_THROW(test::LoadBlock<TMpegMeta>(SequenceHeader(720, 576, 3).substr(0, 6)), EReadError);
}

}  // namespace
}  // namespace qorv
