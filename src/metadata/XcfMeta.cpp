/*
 * Reads the header of a GIMP image and then its list of properties, up to the end marker.
 * LoadFromStream stores version, size, colour mode and compression itself and gives the parasite
 * property to ReadParasites. That splits it into named entries, and ReadParasite sends each known
 * one to the EXIF or XMP child or to ReadImageMetadata. Nested data is read through views, while
 * the outer stream moves on by the stated sizes, so a reader that stops early does not disturb
 * what follows.
 */
#include "metadata/XcfMeta.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Stuff_Numbers.h"
#include "metadata/Exif.h"
#include "metadata/Iptc.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/XmlUtil.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

constexpr std::uint32_t kPropEnd = 0;
constexpr std::uint32_t kPropCompression = 17;
constexpr std::uint32_t kPropParasites = 21;

// An unknown code gives an empty text, which AddValue drops, so no compression is stored for it.
std::string_view CompressionText(std::uint8_t code) {
  switch (code) {
    case 0: return "None";
    case 1: return "RLE";
    case 2: return "Zlib";
    case 3: return "Fractal";
    default: return {};
  }
}

}  // namespace

void TXcfMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // The 14 bytes are the 9 of the signature, the 4 of the version tag and the 0 that ends the tag.
  if (stream.BytesLeft() < 14 || stream.ReadBytes(9) != "gimp xcf ") return;
  const std::string tag = stream.ReadBytes(4);
  int version = 0;
  // The tag "file" stands for version 0; otherwise the digits follow the "v": "v011" passes the
  // "v0" test and "11" gives version 11.
  if (tag != "file") {
    if (tag.compare(0, 2, "v0") != 0) return;
    version = StrToInt(std::string_view(tag).substr(2));
  }
  if (stream.ReadU8() != 0) return;
  const std::uint32_t width = stream.ReadU32BE();
  const std::uint32_t height = stream.ReadU32BE();
  const std::uint32_t baseType = stream.ReadU32BE();
  // From version 4 on the precision of the pixel data follows the base type.
  if (version >= 4) stream.Skip(4);
  Values.AddValue("XCFVersion", fmt::format("{}", version));
  AddIntValue("ImageWidth", width);
  AddIntValue("ImageHeight", height);
  static constexpr std::string_view kColorModes[] = {"RGB", "Grayscale", "Indexed"};
  // A base type beyond the table stores no colour mode; the rest of the file is still read.
  if (baseType < std::size(kColorModes)) AddValue("ColorMode", kColorModes[baseType]);

  for (;;) {
    const std::uint32_t type = stream.ReadU32BE();
    if (type == kPropEnd) return;
    const std::uint32_t size = stream.ReadU32BE();
    // Taken before any field is read, because the seek at the end of the loop counts from here.
    const std::int64_t payload = stream.Position();
    if (type == kPropCompression) {
      AddValue("Compression", CompressionText(stream.ReadU8()));
    } else if (type == kPropParasites) {
      TMetaStream parasites = stream.View(payload, size);
      ReadParasites(parasites);
    }
    // A property ends where its size says, whatever its fields took.
    stream.Seek(payload + size);
  }
}

void TXcfMeta::ReadParasites(TMetaStream& parasites) {
  // A damaged entry ends the list, not the file: the properties after it are still read.
  while (parasites.BytesLeft() >= 4) {
    // The name: a 32-bit length that counts the terminating 0, the text and the 0.
    const std::uint32_t nameLength = parasites.ReadU32BE();
    // Tested before the read, so a damaged length allocates nothing.
    if (nameLength > parasites.BytesLeft()) return;
    std::string name = parasites.ReadBytes(nameLength);
    // Drops the terminating 0, which would otherwise make each comparison in ReadParasite fail.
    if (!name.empty()) name.pop_back();
    if (parasites.BytesLeft() < 8) return;
    parasites.Skip(4);  // flags
    const std::uint32_t size = parasites.ReadU32BE();
    // An entry without data has nothing to skip either; the next entry starts right here.
    if (size == 0) continue;
    TMetaStream data = parasites.View(parasites.Position(), size);
    ReadParasite(name, data);
    // Moves over the data by its stated size, because ReadParasite works on a view of its own.
    parasites.Skip(size);
  }
}

void TXcfMeta::ReadParasite(const std::string& name, TMetaStream& data) {
  if (name == "exif-data") {
    // The EXIF data follows "Exif" and two zero bytes. The test consumes these six bytes, so TExif
    // starts right behind them.
    if (ReadRawString(data, 4) != "Exif" || data.BytesLeft() < 2 || data.ReadU16BE() != 0) return;
    Children.GetOrAdd<TExif>(4).LoadFromStream(data);
  } else if (name == "gimp-metadata") {
    // The first ten bytes tell the two forms apart. A bare packet is rewound, since they belong to
    // its text; after the marker "GIMP_XMP_1" the position stays, as the packet begins there.
    const std::string head = ReadRawString(data, 10);
    if (head == "<?xpacket " || head == "<x:xmpmeta") {
      data.Seek(0);
    } else if (head != "GIMP_XMP_1") {
      return;
    }
    Children.GetOrAdd<TXmp>(2).LoadFromStream(data);
  } else if (name == "gimp-image-metadata") {
    // A zero byte ends the document.
    ReadImageMetadata(ReadRawString(data, data.Size() - 1));
  }
}

void TXcfMeta::ReadImageMetadata(std::string_view text) {
  pugi::xml_document doc;
  LoadXml(doc, text, "GIMP image metadata");
  const pugi::xml_node metadata = doc.first_child();
  // The document must have one top-level element, called "metadata". The XML declaration is no
  // obstacle, because LoadXml's options do not keep it as a node.
  if (std::string_view(metadata.name()) != "metadata" || metadata.next_sibling()) return;
  for (const pugi::xml_node& tag : metadata.children("tag")) {
    const std::string_view name = tag.attribute("name").value();
    if (name.empty()) continue;
    // "Exif.Photo.Make": the group, then the last part as the key. Keys with a "/" are parts of structured XMP
    // entries ("Xmp.xmpMM.History[1]/stEvt:action").
    const std::size_t lastDot = name.rfind('.');
    std::string key(lastDot == std::string_view::npos ? name : name.substr(lastDot + 1));
    if (key.empty() || key.find('/') != std::string::npos) continue;
    // Keys start with a capital as in the other readers: "Xmp.dc.title" gives the group "Xmp" and
    // the key "Title".
    if (key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    const std::string value = XmlTextContent(tag);
    if (value.empty()) continue;
    // A name without a dot has no group, and its value goes to the file's own values, as do those
    // of unknown groups.
    const std::string_view group = lastDot == std::string_view::npos ? "" : name.substr(0, name.find('.'));
    TMetaData* block = this;
    if (group == "Xmp") {
      block = &Children.GetOrAdd<TXmp>(2);
    } else if (group == "Exif") {
      block = &Children.GetOrAdd<TExif>(4);
    } else if (group == "Iptc") {
      block = &Children.GetOrAdd<TIptc>(5);
    }
    block->Values.AddValue(key, value);
  }
}

}  // namespace qorv
