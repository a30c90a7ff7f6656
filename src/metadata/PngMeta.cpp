/*
 * Checks the signature, then walks the chunks in file order in one loop that seeks to the next
 * chunk by the stated length, so a field reader may leave bytes unread. Header and animation
 * fields become text values at once, while XMP and EXIF chunks are handed to child readers as
 * bounded views. Frame delays gather in FrameDelayTotal across the whole walk, and the duration is
 * stored only after the loop ends.
 */
#include "metadata/PngMeta.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "base/Stuff_Numbers.h"
#include "metadata/Exif.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

// The text of a known code, else the number.
std::string CodeText(std::uint8_t code, std::initializer_list<std::pair<std::uint8_t, std::string_view>> texts) {
  for (const auto& [known, text] : texts)
    if (known == code) return std::string(text);
  return fmt::format("{}", code);
}

// The keyword, its terminator, the compression flag and method, and two empty texts (language and translation).
constexpr std::uint32_t kXmpHeaderSize = 22;
// These 17 characters, one terminator, two compression bytes and the terminators of the two empty
// texts make up the 22 bytes of kXmpHeaderSize.
constexpr std::string_view kXmpKeyword = "XML:com.adobe.xmp";

}  // namespace

void TPngMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // The total is a public member that outlives a load, so without this a second load would add to
  // the first one's delays.
  FrameDelayTotal = 0;
  if (stream.BytesLeft() < 8) return;
  // Only the first four signature bytes count: files whose line-ending bytes were converted are still read.
  if (stream.ReadBytes(8).compare(0, 4, "\x89PNG") != 0) return;
  std::string type;
  // The body runs before the first test. The 12 in that test is the smallest chunk: length, type
  // and CRC with no data.
  do {
    const std::uint32_t length = stream.ReadU32BE();
    type = stream.ReadBytes(4);
    const std::int64_t data = stream.Position();
    if (type == "IHDR") {
      ReadHeader(stream);
    } else if (type == "iTXt") {
      // The length test comes first because the subtraction below is unsigned and would wrap for a
      // shorter chunk. Reading the keyword moves the stream, which does no harm: the view is
      // placed from the saved data position.
      if (length >= kXmpHeaderSize && stream.BytesLeft() >= kXmpHeaderSize &&
          stream.ReadBytes(kXmpKeyword.size()) == kXmpKeyword) {
        TMetaStream packet = stream.View(data + kXmpHeaderSize, length - kXmpHeaderSize);
        Children.GetOrAdd<TXmp>(2).LoadFromStream(packet);
      }
    } else if (type == "eXIf") {
      TMetaStream exif = stream.View(data, length);
      Children.GetOrAdd<TExif>(4).LoadFromStream(exif);
    } else if (type == "acTL") {
      const std::uint32_t frames = stream.ReadU32BE();
      const std::uint32_t plays = stream.ReadU32BE();
      Values.AddValue("FrameCount", fmt::format("{}", frames));
      Values.AddValue("Plays", plays == 0 ? std::string("infinite") : fmt::format("{}", plays));
    } else if (type == "fcTL") {
      ReadFrameControl(stream);
    }
    // Every chunk ends where its length says, whatever its fields took; the CRC follows.
    stream.Seek(data + std::int64_t{length} + 4);
  } while (type != "IEND" && stream.Position() <= stream.Size() - 12);
  // Milliseconds become seconds with their fraction, so a total of 2500 is stored as 2.5.
  if (FrameDelayTotal != 0) AddValue("Duration", fmt::format("{}", static_cast<double>(FrameDelayTotal) / 1000));
}

void TPngMeta::ReadHeader(TMetaStream& stream) {
  const std::uint32_t width = stream.ReadU32BE();
  const std::uint32_t height = stream.ReadU32BE();
  const std::uint8_t bitDepth = stream.ReadU8();
  const std::uint8_t colorType = stream.ReadU8();
  const std::uint8_t compression = stream.ReadU8();
  const std::uint8_t filter = stream.ReadU8();
  const std::uint8_t interlace = stream.ReadU8();
  Values.AddValue("ImageWidth", fmt::format("{}", width));
  Values.AddValue("ImageHeight", fmt::format("{}", height));
  Values.AddValue("BitDepth", fmt::format("{}", bitDepth));
  Values.AddValue("ColorType", CodeText(colorType, {{0, "Grayscale"},
                                                    {2, "RGB"},
                                                    {3, "Palette"},
                                                    {4, "Grayscale with Alpha"},
                                                    {6, "RGB with Alpha"}}));
  Values.AddValue("Compression", CodeText(compression, {{0, "Deflate/Inflate"}}));
  Values.AddValue("Filter", CodeText(filter, {{0, "Adaptive"}}));
  Values.AddValue("Interlace", CodeText(interlace, {{0, "Noninterlaced"}, {1, "Adam7 Interlace"}}));
}

void TPngMeta::ReadFrameControl(TMetaStream& stream) {
  stream.Skip(20);  // sequence number, width, height, x and y offset
  const std::uint16_t numerator = stream.ReadU16BE();
  const std::uint16_t denominator = stream.ReadU16BE();
  if (numerator == 0) return;
  // A zero denominator stands for hundredths of a second: 5/0 is 0.05 s, or 50 ms.
  const double seconds = static_cast<double>(numerator) / (denominator == 0 ? 100 : denominator);
  const std::int64_t delay = RoundHalfEven(seconds * 1000).value_or(0);
  // Delays that round to 0 or 1 ms add nothing, nor does a failed rounding, which was turned into
  // 0 above.
  if (delay >= 2) FrameDelayTotal += delay;
}

}  // namespace qorv
