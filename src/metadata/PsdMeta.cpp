/*
 * Reads the fixed header in file order, steps over the colour mode data and then walks the list of
 * image resources. Each section states its own length, so what is not needed is skipped unread.
 * Resources with a known ID are passed to child readers as views limited to their data.
 */
#include "metadata/PsdMeta.h"

#include <cstdint>
#include <string_view>

#include "metadata/Exif.h"
#include "metadata/Iptc.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

std::string_view ColorModeText(std::uint16_t mode) {
  switch (mode) {
    case 0: return "Bitmap";
    case 1: return "Grayscale";
    case 2: return "Indexed";
    case 3: return "RGB";
    case 4: return "CMYK";
    case 7: return "Multichannel";
    case 8: return "Duotone";
    case 9: return "Lab";
    default: return {};
  }
}

}  // namespace

void TPsdMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // The tests run left to right and consume the signature and then the version, so the skip that
  // follows starts right after both.
  if (stream.BytesLeft() < 6 || stream.ReadBytes(4) != "8BPS" || stream.ReadU16BE() != 1) return;
  stream.Skip(8);  // reserved, channel count
  const std::uint32_t height = stream.ReadU32BE();
  const std::uint32_t width = stream.ReadU32BE();
  stream.Skip(2);  // bit depth
  const std::uint16_t mode = stream.ReadU16BE();
  AddIntValue("ImageWidth", width);
  AddIntValue("ImageHeight", height);
  AddValue("ColorMode", ColorModeText(mode));
  stream.Skip(stream.ReadU32BE());  // colour mode data
  ReadImageResources(stream);
}

void TPsdMeta::ReadImageResources(TMetaStream& stream) {
  const std::uint32_t length = stream.ReadU32BE();
  if (length == 0) return;
  const std::int64_t start = stream.Position();
  // The signature is read ahead, here and at the end of each pass, so the loop body begins at the
  // resource ID.
  std::string signature = ReadRawString(stream, 4);
  while (stream.Position() - start < length) {
    if (stream.Position() + 10 >= stream.Size() || signature != "8BIM") return;
    const std::uint16_t id = stream.ReadU16BE();
    // The name is a Pascal string padded to an even size, length byte included.
    const std::uint8_t nameLength = stream.ReadU8();
    // The length byte is already read. A length of 3 makes 4 bytes in all and skips 3; a length of
    // 4 makes 5 and skips one more for the padding; an empty name skips just the padding.
    stream.Skip(nameLength + (nameLength % 2 == 0 ? 1 : 0));
    const std::uint32_t size = stream.ReadU32BE();
    TMetaStream data = stream.View(stream.Position(), size);
    switch (id) {
      case 1028: Children.GetOrAdd<TIptc>(5).LoadFromStream(data); break;
      case 1058:
      case 1059: Children.GetOrAdd<TExif>(4).LoadFromStream(data); break;
      case 1060: Children.GetOrAdd<TXmp>(2).LoadFromStream(data); break;
      default: break;
    }
    // An odd size is followed by one padding byte. The sum is made in 64 bits so that the largest
    // size cannot wrap.
    stream.Skip(std::int64_t{size} + size % 2);
    signature = ReadRawString(stream, 4);
  }
}

}  // namespace qorv
