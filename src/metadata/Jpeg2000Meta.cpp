#include "metadata/Jpeg2000Meta.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Stuff_Text.h"
#include "core/Utf8.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

namespace {

// Superboxes nest a few levels in real files; deeper ones are damage or an attack.
constexpr int kMaxBoxDepth = 16;

std::string_view BrandName(std::string_view brand) {
  if (brand == "jp2") return "JPEG 2000 Image";
  if (brand == "jpm") return "JPEG 2000 Compound Image";
  if (brand == "jpx") return "JPEG 2000 with extensions";
  if (brand == "jxl") return "JPEG XL Image";
  if (brand == "jph") return "High-throughput JPEG 2000";
  if (brand == "mjp2") return "Motion JPEG 2000";
  return brand;
}

}  // namespace

std::string TJpeg2000Meta::NormalizeKey(std::string_view name) const {
  std::string key = AsciiLower(TMetaData::NormalizeKey(name));
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

void TJpeg2000Meta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 12) return;
  const std::uint32_t size = stream.ReadU32BE();
  const std::string type(TrimBlanks(stream.ReadBytes(4)));
  if (size != 12 || (type != "jP" && type != "JXL") || stream.ReadBytes(4) != "\x0D\x0A\x87\x0A") return;
  WalkBoxes(stream, 0);
}

void TJpeg2000Meta::WalkBoxes(TMetaStream& stream, int depth) {
  while (!StreamAtEnd(stream)) {
    const std::int64_t start = stream.Position();
    const std::uint32_t size = stream.ReadU32BE();
    const std::string type = stream.ReadBytes(4);
    // Sizes 0 (to the end) and 1 (a 64-bit size follows) are not followed: the walk goes on after the header.
    if (size < 9) continue;
    if (type == "ftyp") {
      AddValue("MajorBrand", BrandName(TrimBlanks(stream.ReadBytes(4))));
    } else if (type == "ihdr") {
      const std::uint32_t height = stream.ReadU32BE();
      const std::uint32_t width = stream.ReadU32BE();
      AddIntValue("ImageWidth", width);
      AddIntValue("ImageHeight", height);
    } else if (type == "jp2h" && depth < kMaxBoxDepth) {
      TMetaStream header = stream.View(stream.Position(), size - 8);
      WalkBoxes(header, depth + 1);
    }
    stream.Seek(start + size);
  }
}

}  // namespace qorv
