/*
 * Walks the marker segments of a JPEG file and spreads their contents over this block and its
 * children. LoadFromStream checks the two start bytes and calls ReadSegments, which sends
 * application segments to ReadApp and frame headers to ReadSOF and skips the rest. ReadApp chooses
 * a child by the segment's identifier and lets it read what follows. The trailer at the end of the
 * file is tried when the walk has left no child at all.
 */
#include "metadata/JpegMeta.h"

#include <fmt/format.h>

#include <string_view>

#include "base/Errors.h"
#include "metadata/Exif.h"
#include "metadata/Iptc.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

constexpr std::string_view kXmpSignature = "http://ns.adobe.com/xap/1.0/";
constexpr std::string_view kExtendedXmpSignature = "http://ns.adobe.com/xmp/extension/";

// Gives an empty text for 0xC4, 0xC8 and 0xCC, which lie in the same range but are not frame
// headers. ReadSegments keeps these three away from ReadSOF.
std::string_view EncodingProcess(std::uint8_t type) {
  switch (type) {
    case 0xC0: return "Baseline DCT, Huffman coding";
    case 0xC1: return "Extended sequential DCT, Huffman coding";
    case 0xC2: return "Progressive DCT, Huffman coding";
    case 0xC3: return "Lossless, Huffman coding";
    case 0xC5: return "Sequential DCT, differential Huffman coding";
    case 0xC6: return "Progressive DCT, differential Huffman coding";
    case 0xC7: return "Lossless, Differential Huffman coding";
    case 0xC9: return "Extended sequential DCT, arithmetic coding";
    case 0xCA: return "Progressive DCT, arithmetic coding";
    case 0xCB: return "Lossless, arithmetic coding";
    case 0xCD: return "Sequential DCT, differential arithmetic coding";
    case 0xCE: return "Progressive DCT, differential arithmetic coding";
    case 0xCF: return "Lossless, differential arithmetic coding";
    default: return {};
  }
}

}  // namespace

TJpegMarkerCategory ClassifyJpegMarker(std::uint8_t first, std::uint8_t second) {
  if (first != 0xFF) throw Exception("Invalid marker");
  // The whole range counts as FrameHeader here, including the three markers that carry no frame;
  // the caller has to tell them apart by the second byte.
  if (second >= 0xC0 && second <= 0xCF) return TJpegMarkerCategory::FrameHeader;
  if (second >= 0xD0 && second <= 0xD7) return TJpegMarkerCategory::Rst;
  if (second >= 0xE0 && second <= 0xEF) return TJpegMarkerCategory::App;
  switch (second) {
    case 0xD8: return TJpegMarkerCategory::Soi;
    case 0xD9: return TJpegMarkerCategory::Eoi;
    case 0xDA: return TJpegMarkerCategory::Sos;
    case 0xDB: return TJpegMarkerCategory::Dqt;
    case 0xDD: return TJpegMarkerCategory::Dri;
    case 0xFE: return TJpegMarkerCategory::Com;
    default: return TJpegMarkerCategory::Other;
  }
}

void TJpegMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 2 || stream.ReadU8() != 0xFF || stream.ReadU8() != 0xD8) return;
  ReadSegments(stream);
  // A JFIF segment is enough to create a child, so the trailer is then not looked for. Image size
  // and coding process are plain values and do not count.
  if (Children.Count() == 0) ReadTrailerIptc(stream);
}

void TJpegMeta::ReadSegments(TMetaStream& stream) {
  for (;;) {
    const std::uint8_t first = stream.ReadU8();
    std::uint8_t second = stream.ReadU8();
    // Any number of fill bytes 0xFF may precede a marker.
    while (first == 0xFF && second == 0xFF) second = stream.ReadU8();
    const TJpegMarkerCategory category = ClassifyJpegMarker(first, second);
    using enum TJpegMarkerCategory;
    // The other categories end the walk: a scan is followed by compressed data, and start, end and
    // restart markers have no length field to read.
    if (category != FrameHeader && category != Dqt && category != Dri && category != App && category != Com) return;
    const std::uint16_t length = stream.ReadU16BE();
    if (length < 2) return;  // the length counts itself: anything less is damage, and nothing after it is trusted
    if (category == App) {
      const std::int64_t size = length - 2;
      // An application segment that claims more bytes than are left raises an error, and the
      // trailer is not tried either.
      if (size > stream.BytesLeft()) throw EReadError();
      if (size == 0) continue;
      TMetaStream payload = stream.View(stream.Position(), size);
      // The file's stream is moved past the segment before the child reads its view, so the walk
      // goes on at the next marker however much the child reads.
      stream.Skip(size);
      ReadApp(stream, payload);
    } else if (category == FrameHeader && length >= 8 && second != 0xC4 && second != 0xC8 && second != 0xCC) {
      ReadSOF(stream, second);
      stream.Skip(length - 8);
    } else {
      stream.Skip(length - 2);
    }
  }
}

void TJpegMeta::ReadApp(TMetaStream& file, TMetaStream& payload) {
  // Reading the identifier also takes its 0 byte, so a child starts with the first byte after it.
  const std::string identifier = ReadZeroTerminatedUTF8(payload);
  if (identifier == "JFIF") {
    Children.GetOrAdd<TJFIF>(1).LoadFromStream(payload);
  } else if (identifier == kXmpSignature) {
    Children.GetOrAdd<TXmp>(2).LoadFromStream(payload);
  } else if (identifier == kExtendedXmpSignature) {
    auto& extended = Children.GetOrAdd<TXmpExtended>(3);
    // The limit is the size of the whole file, not of this payload, and it is set before the load.
    extended.MaxLength = file.Size();
    extended.LoadFromStream(payload);
  } else if (identifier == "Exif") {
    payload.Skip(1);  // "Exif" is followed by two 0 bytes
    Children.GetOrAdd<TExif>(4).LoadFromStream(payload);
  } else if (identifier == "Photoshop 3.0") {
    // The Photoshop resource header is still in front of the data sets; TIptc skips it.
    Children.GetOrAdd<TIptc>(5).LoadFromStream(payload);
  } else if (identifier == "_JPSJPS_") {
    Children.GetOrAdd<TJPS>(6).LoadFromStream(payload);
  }
}

// Must read exactly six bytes, since ReadSegments subtracts them from the segment's length. The
// height comes before the width.
void TJpegMeta::ReadSOF(TMetaStream& stream, std::uint8_t type) {
  const std::uint8_t precision = stream.ReadU8();
  const std::uint16_t height = stream.ReadU16BE();
  const std::uint16_t width = stream.ReadU16BE();
  const std::uint8_t components = stream.ReadU8();
  Values.AddValue("ImageWidth", fmt::format("{}", width));
  Values.AddValue("ImageHeight", fmt::format("{}", height));
  Values.AddValue("EncodingProcess", EncodingProcess(type));
  Values.AddValue("BitsPerSample", fmt::format("{}", precision));
  Values.AddValue("ColorComponents", fmt::format("{}", components));
}

void TJpegMeta::ReadTrailerIptc(TMetaStream& stream) {
  // Some photo managers append: the block, then "AXS!" and the block's offset (less 12) in the last 12 bytes.
  if (stream.Size() < 12) return;
  const std::int64_t end = stream.Size() - 12;
  // An absolute position, so it does not matter where the segment walk stopped.
  stream.Seek(end);
  if (stream.ReadBytes(4) != "AXS!") return;
  // A stored offset of 1000 means that the block starts at 1012. The sum is made in 64 bits
  // because an offset near the 32-bit limit would wrap around.
  const std::int64_t start = std::int64_t{stream.ReadU32BE()} + 12;
  if (start > end) throw EReadError();
  TMetaStream block = stream.View(start, end - start);
  if (block.BytesLeft() < 12 || block.ReadBytes(4) != "IPTC") return;
  // With the four bytes of "IPTC" this passes a 12-byte block header; the data sets follow.
  block.Skip(8);
  Children.GetOrAdd<TIptc>(5).LoadFromStream(block);
}

// The fields are read before the first value is stored, so a read that raises leaves no partial
// JFIF values.
void TJFIF::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  const std::uint8_t major = stream.ReadU8();
  const std::uint8_t minor = stream.ReadU8();
  const std::uint8_t unit = stream.ReadU8();
  const std::uint16_t xDensity = stream.ReadU16BE();
  const std::uint16_t yDensity = stream.ReadU16BE();
  const std::uint8_t thumbnailWidth = stream.ReadU8();
  const std::uint8_t thumbnailHeight = stream.ReadU8();
  // The minor number is padded to two digits: 1 and 2 give "1.02".
  if (major > 0) AddValue("JFIFVersion", fmt::format("{}.{:02}", major, minor));
  // Unit 0 gives only the pixels' aspect ratio: no resolution, so that another block's resolution counts.
  if (unit == 1 || unit == 2) {
    AddValue("ResolutionUnit", unit == 1 ? "inches" : "cm");
    AddIntValue("XResolution", xDensity);
    AddIntValue("YResolution", yDensity);
  }
  AddIntValue("ThumbnailWidth", thumbnailWidth);
  AddIntValue("ThumbnailHeight", thumbnailHeight);
}

void TJPS::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // The descriptor's 16-bit big-endian length, whose first byte (0) ended the identifier; then separation, flags,
  // layout and type; then the comment's 16-bit big-endian length and the comment.
  if (stream.BytesLeft() < 1) return;
  // The first byte of the length was the identifier's 0, so this low byte is the whole length, at
  // most 255.
  const std::uint8_t descriptorLength = stream.ReadU8();
  // Four bytes are read below, so a shorter descriptor cannot be used; the second test keeps those
  // reads and the skip inside the segment.
  if (descriptorLength < 4 || stream.BytesLeft() < descriptorLength) return;
  stream.Skip(1);  // separation
  const std::uint8_t flags = stream.ReadU8();
  const std::uint8_t layout = stream.ReadU8();
  const std::uint8_t type = stream.ReadU8();
  // A longer descriptor has its remaining bytes passed over, so that the comment's length is read
  // from the right place.
  stream.Skip(descriptorLength - 4);
  if (type == 0) {
    AddValue("JPSType", "Mono");
    constexpr std::string_view kMonoLayouts[] = {"Both Eyes", "Left Eye", "Right Eye"};
    // The layout is an index into the names, and a number past the table stores no layout.
    if (layout < std::size(kMonoLayouts)) AddValue("JPSLayout", kMonoLayouts[layout]);
  } else if (type == 1) {
    AddValue("JPSType", "Stereo");
    constexpr std::string_view kStereoLayouts[] = {"", "Interleaved", "Side By Side", "Over Under", "Anaglyph"};
    if (layout < std::size(kStereoLayouts)) AddValue("JPSLayout", kStereoLayouts[layout]);
  }
  // Bit 0 halves the height and bit 1 the width, so flags 3 gives "Half height" and "Half width".
  AddValue("JPSHeightFlag", (flags & 1) != 0 ? "Half height" : "Full height");
  AddValue("JPSWidthFlag", (flags & 2) != 0 ? "Half width" : "Full width");
  // The comment is optional: a segment may end with the descriptor.
  if (stream.BytesLeft() < 2) return;
  const std::uint16_t commentLength = stream.ReadU16BE();
  AddValue("JPSComment", ReadAnsiString(stream, commentLength));
}

}  // namespace qorv
