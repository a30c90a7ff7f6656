#include "metadata/GifMeta.h"

#include <fmt/format.h>

#include <string>

#include "base/Errors.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

void ExpectExtensionSize(TMetaStream& stream, int expected) {
  const std::uint8_t size = stream.ReadU8();
  if (size != expected)
    throw Exception(fmt::format("Error reading extension size. Expected {} but got {}", expected, size));
}

// Skips a colour table of 2^(n+1) RGB entries when the packed flags say there is one.
void SkipColorTable(TMetaStream& stream, std::uint8_t flags) {
  if ((flags & 0x80) != 0) stream.Skip(3 * (std::int64_t{2} << (flags & 7)));
}

}  // namespace

void TGifMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  FrameCount = 0;
  DelayTotal = 0;
  const std::string signature = ReadRawString(stream, 3);
  const std::string version = ReadRawString(stream, 3);
  if (signature != "GIF" || (version != "87a" && version != "89a")) return;
  Values.AddValue("GIFVersion", version);
  const std::uint16_t width = stream.ReadU16LE();
  const std::uint16_t height = stream.ReadU16LE();
  const std::uint8_t flags = stream.ReadU8();
  stream.Skip(2);  // background colour index, aspect ratio
  Values.AddValue("ImageWidth", fmt::format("{}", width));
  Values.AddValue("ImageHeight", fmt::format("{}", height));
  Values.AddValue("HasColorMap", (flags & 0x80) != 0 ? "1" : "0");
  SkipColorTable(stream, flags);
  if (version != "89a") return;
  WalkBlocks(stream);
  Values.AddValue("FrameCount", fmt::format("{}", FrameCount));
  Values.AddValue("Duration", fmt::format("{}", static_cast<double>(DelayTotal) / 100));
}

void TGifMeta::WalkBlocks(TMetaStream& stream) {
  bool expectBlock = true;
  while (!StreamAtEnd(stream)) {
    const std::uint8_t b = stream.ReadU8();
    if (b == 0) {
      expectBlock = true;  // block terminator
    } else if (!expectBlock) {
      stream.Skip(b);  // a data sub-block
    } else if (b == 0x21) {
      const std::uint8_t label = stream.ReadU8();
      if (label == 0xF9) {
        ExpectExtensionSize(stream, 4);
        stream.Skip(1);  // packed fields
        const std::uint16_t delay = stream.ReadU16LE();
        stream.Skip(1);  // transparent colour index
        ++FrameCount;
        DelayTotal += delay;
      } else if (label == 0xFF) {
        ExpectExtensionSize(stream, 11);
        if (ReadRawString(stream, 11) == "XMP DataXMP") ReadXmpPacket(stream);
      }
      expectBlock = false;
    } else if (b == 0x2C) {
      stream.Skip(8);  // left, top, width, height
      SkipColorTable(stream, stream.ReadU8());
      stream.Skip(1);  // LZW minimum code size
      expectBlock = false;
    } else if (b == 0x3B) {
      return;  // trailer
    } else {
      throw Exception(fmt::format("Unknown BlockIdentifier: 0x{:02X}", b));
    }
  }
}

void TGifMeta::ReadXmpPacket(TMetaStream& stream) {
  // The packet is stored raw, followed by a "magic trailer" of descending bytes that makes the whole look like
  // sub-blocks: hopping from length byte to length byte through it lands on the final 0, the block terminator.
  const std::int64_t start = stream.Position();
  for (;;) {
    const std::uint8_t length = stream.ReadU8();
    if (length == 0) break;
    if (length - 1 > stream.BytesLeft()) throw EReadError();
    stream.Skip(length - 1);
  }
  stream.Skip(-1);
  if (stream.Position() > start) {
    TMetaStream packet = stream.View(start, stream.Position() - start);
    Children.GetOrAdd<TXmp>(2).LoadFromStream(packet);
  }
}

}  // namespace qorv
