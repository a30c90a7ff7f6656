/*
 * Checks for the sequence header start code and unpacks picture size and frame rate from the four
 * bytes behind it; a stream that ends within those bytes raises EReadError.
 */
#include "metadata/MpegMeta.h"

#include <string_view>

#include "metadata/MetaStream.h"

namespace qorv {

void TMpegMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 4 || stream.ReadU32BE() != 0x000001B3) return;
  // 12 bits of width, 12 of height, 4 of aspect ratio, 4 of frame-rate code.
  const std::uint8_t b0 = stream.ReadU8(), b1 = stream.ReadU8(), b2 = stream.ReadU8(), b3 = stream.ReadU8();
  // Bytes 2D 02 40 give width 0x2D0 = 720 and height 0x240 = 576.
  AddIntValue("ImageWidth", (b0 << 4) | (b1 >> 4));
  AddIntValue("ImageHeight", ((b1 & 0x0F) << 8) | b2);
  static constexpr std::string_view kFrameRates[] = {"", "23.976", "24", "25", "29.97", "30", "50", "59.94", "60"};
  const unsigned code = b3 & 0x0F;
  // Codes 9 to 15 lie outside the table and add no frame rate.
  if (code < std::size(kFrameRates)) AddValue("FrameRate", kFrameRates[code]);
}

}  // namespace qorv
