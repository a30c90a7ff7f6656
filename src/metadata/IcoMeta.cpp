/*
 * Walks the image directory of an icon or cursor once, without opening the images, and stores the
 * count and two extreme sizes.
 */
#include "metadata/IcoMeta.h"

#include <cstdint>

#include "metadata/MetaStream.h"

namespace qorv {

void TIcoMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 6 || stream.ReadU16LE() != 0) return;
  const std::uint16_t type = stream.ReadU16LE();
  if (type != 1 && type != 2) return;  // icon, cursor
  const std::uint16_t count = stream.ReadU16LE();
  int largestWidth = 0, largestHeight = 0, smallestWidth = 0, smallestHeight = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t widthByte = stream.ReadU8();
    const std::uint8_t heightByte = stream.ReadU8();
    stream.Skip(14);  // colours, reserved, planes or hot spot, bit count, size and offset of the image
    const int width = widthByte == 0 ? 256 : widthByte;  // a size byte of 0 means 256
    const int height = heightByte == 0 ? 256 : heightByte;
    // One larger side is enough to replace both, so the result is the size of a real entry: 16x48
    // after 32x32 makes the largest 16x48, not 32x48.
    if (width > largestWidth || height > largestHeight) {
      largestWidth = width;
      largestHeight = height;
    }
    // The first entry seeds the smallest size, since no width is below the initial 0. An empty
    // directory leaves the sizes at 0.
    if (i == 0 || width < smallestWidth || height < smallestHeight) {
      smallestWidth = width;
      smallestHeight = height;
    }
  }
  AddIntValue("ImageCount", count);
  AddIntValue("ImageWidth", largestWidth);
  AddIntValue("ImageHeight", largestHeight);
  AddIntValue("SmallestImageWidth", smallestWidth);
  AddIntValue("SmallestImageHeight", smallestHeight);
}

}  // namespace qorv
