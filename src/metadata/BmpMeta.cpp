#include "metadata/BmpMeta.h"

#include <fmt/format.h>

#include <cstdint>

#include "metadata/MetaStream.h"

namespace qorv {

void TBmpMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 2 || stream.ReadBytes(2) != "BM") return;
  stream.Skip(12);  // file size, reserved, pixel data offset
  const std::uint32_t headerSize = stream.ReadU32LE();
  std::int64_t width, height;
  // Only the OS/2 1.x header has 16-bit sizes; the OS/2 2.x headers (16 and 64 bytes) have 32-bit ones like
  // Windows. A negative height marks a top-down bitmap and is stored as it stands.
  if (headerSize == 12) {
    width = stream.ReadU16LE();
    height = stream.ReadU16LE();
  } else {
    width = static_cast<std::int32_t>(stream.ReadU32LE());
    height = static_cast<std::int32_t>(stream.ReadU32LE());
  }
  Values.AddValue("ImageWidth", fmt::format("{}", width));
  Values.AddValue("ImageHeight", fmt::format("{}", height));
}

}  // namespace qorv
