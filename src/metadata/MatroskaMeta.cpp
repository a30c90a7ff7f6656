/*
 * Reads the head of a Matroska file as a stream of elements, each an ID, a size and its data.
 * LoadFromStream walks them in one flat loop and stores values as it meets them. The info element
 * and the simple tags are different: their parts belong together, so ReadInfo and ReadSimpleTag
 * read them from a view of their own and store the combined result at the end. The small readers
 * below must consume exactly an element's size, or the next ID would be read from the wrong place.
 */
#include "metadata/MatroskaMeta.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "base/Errors.h"
#include "base/Stuff_Numbers.h"
#include "metadata/MetaContainer.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

namespace {

// No text of these files needs more; a damaged size must not make a huge one.
constexpr std::int64_t kMaxTextSize = 64 * 1024;

// The IDs include their length marker, as ReadVint returns them with keepMarker: 0xAE is one byte
// long, 0x4282 two and 0x1A45DFA3 four.
enum : std::uint32_t {
  kEbmlHeader = 0x1A45DFA3,
  kDocType = 0x4282,
  kSegment = 0x18538067,
  kInfo = 0x1549A966,
  kTracks = 0x1654AE6B,
  kTrackEntry = 0xAE,
  kTrackType = 0x83,
  kLanguage = 0x22B59C,
  kVideo = 0xE0,
  kPixelWidth = 0xB0,
  kPixelHeight = 0xBA,
  kDisplayWidth = 0x54B0,
  kDisplayHeight = 0x54BA,
  kDisplayUnit = 0x54B2,
  kTags = 0x1254C367,
  kTag = 0x7373,
  kSimpleTag = 0x67C8,
  kCluster = 0x1F43B675,
  kDateUTC = 0x4461,
  kDuration = 0x4489,
  kTimestampScale = 0x2AD7B1,
  kMuxingApp = 0x4D80,
  kWritingApp = 0x5741,
  kTitle = 0x7BA9,
  kTagName = 0x45A3,
  kTagString = 0x4487,
};

// A variable-length number: the leading zero bits of its first byte give its length. An ID keeps its length
// marker, a size loses it. Nothing for a first byte of 0, which no valid number has.
std::optional<std::uint64_t> ReadVint(TMetaStream& stream, bool keepMarker) {
  const std::uint8_t first = stream.ReadU8();
  if (first == 0) return std::nullopt;
  // As a size, the bytes 0x40 0x02 have one leading zero bit, so the length is 2; the mask 0x3F
  // removes the marker and the value is 2. The first byte is not 0 here, so the length is at most
  // 8.
  const int length = std::countl_zero(first) + 1;
  std::uint64_t value = keepMarker ? first : first & (0xFFu >> length);
  for (int i = 1; i < length; ++i) value = (value << 8) | stream.ReadU8();
  return value;
}

struct TElement {
  std::uint64_t Id = 0;
  std::int64_t Size = 0;  // cut to the bytes left
};

std::optional<TElement> ReadElement(TMetaStream& stream) {
  const auto id = ReadVint(stream, true);
  if (!id) return std::nullopt;
  const auto size = ReadVint(stream, false);
  if (!size) return std::nullopt;
  // The comparison is unsigned and comes before the cast. Once cut, the size can be skipped or
  // viewed without passing the end of the stream.
  return TElement{*id, static_cast<std::int64_t>(std::min<std::uint64_t>(*size, stream.BytesLeft()))};
}

// Big-endian of the element's size; nothing for more than 8 bytes (skipped).
std::optional<std::uint64_t> ReadUnsigned(TMetaStream& stream, std::int64_t size) {
  if (size > 8) {
    stream.Skip(size);
    return std::nullopt;
  }
  // An element of size 0 gives 0.
  std::uint64_t value = 0;
  for (std::int64_t i = 0; i < size; ++i) value = (value << 8) | stream.ReadU8();
  return value;
}

std::optional<std::int64_t> ReadSigned(TMetaStream& stream, std::int64_t size) {
  const auto value = ReadUnsigned(stream, size);
  if (!value) return std::nullopt;
  // Eight bytes already fill the result, and size 0 would make the shift below negative.
  if (size == 0 || size == 8) return static_cast<std::int64_t>(*value);
  const std::uint64_t sign = std::uint64_t{1} << (size * 8 - 1);
  // Extends the sign: for the two bytes 0xFFFE the sign bit is 0x8000, the exclusive or gives
  // 0x7FFE, and subtracting 0x8000 gives -2.
  return static_cast<std::int64_t>((*value ^ sign) - sign);
}

double ReadFloat(TMetaStream& stream, std::int64_t size) {
  if (size == 0) return 0.0;
  if (size == 4) return std::bit_cast<float>(stream.ReadU32BE());
  if (size == 8) return std::bit_cast<double>(stream.ReadU64BE());
  // The sizes other than 0, 4 and 8 raise an error, which ends the whole load.
  throw Exception(fmt::format("Invalid ElementSize: {}", size));
}

std::string ReadText(TMetaStream& stream, std::int64_t size) {
  std::string text = ReadRawString(stream, std::min(size, kMaxTextSize));
  // Passes what the limit cut off: of 70000 bytes, 65536 are read and 4464 skipped.
  stream.Skip(size - static_cast<std::int64_t>(text.size()));
  return text;
}

std::string TrackTypeText(std::uint64_t type) {
  switch (type) {
    case 1: return "Video";
    case 2: return "Audio";
    case 3: return "Complex";
    case 16: return "Logo";
    case 17: return "Subtitle";
    case 18: return "Buttons";
    case 32: return "Control";
    case 33: return "Metadata";
    default: return fmt::format("{}", type);
  }
}

std::string DisplayUnitText(std::uint64_t unit) {
  switch (unit) {
    case 0: return "Pixels";
    case 1: return "Centimeters";
    case 2: return "Inches";
    case 3: return "Display aspect ratio";
    case 4: return "Unknown";
    default: return fmt::format("{}", unit);
  }
}

void ReadInfo(TMetaData& meta, TMetaStream& info) {
  double duration = 0;
  // Nanoseconds per tick, used when the file gives no scale: one tick is then a millisecond.
  std::uint64_t timestampScale = 1'000'000;
  while (info.BytesLeft() > 0) {
    const auto element = ReadElement(info);
    // A damaged element ends the loop but not the method, so a duration found before it is still
    // stored.
    if (!element) break;
    switch (element->Id) {
      case kDateUTC:
        if (const auto date = ReadSigned(info, element->Size))
          meta.AddValue("DateUTC", EpochDateText(*date, TMediaEpoch::Nanoseconds2001));
        break;
      case kDuration: duration = ReadFloat(info, element->Size); break;
      case kTimestampScale:
        if (const auto scale = ReadUnsigned(info, element->Size)) timestampScale = *scale;
        break;
      case kMuxingApp: meta.AddValue("MuxingApp", ReadText(info, element->Size)); break;
      case kWritingApp: meta.AddValue("WritingApp", ReadText(info, element->Size)); break;
      case kTitle: meta.AddValue("Title", ReadText(info, element->Size)); break;
      default: info.Skip(element->Size);
    }
  }
  // The duration counts ticks, and the scale may stand before or after it, so the seconds are
  // worked out after the loop: 5000 ticks of 1000000 ns give 5. A missing or zero duration stores
  // nothing.
  if (duration > 0) {
    if (const auto seconds = RoundHalfEven(duration * static_cast<double>(timestampScale) / 1e9))
      meta.AddIntValue("Duration", *seconds);
  }
}

// Name and text may come in either order, so the value is stored after the loop. If one of them is
// repeated, the last one counts, and a simple tag nested inside is skipped.
void ReadSimpleTag(TMetaData& meta, TMetaStream& tag) {
  std::string name, value;
  while (tag.BytesLeft() > 0) {
    const auto element = ReadElement(tag);
    if (!element) break;
    if (element->Id == kTagName) {
      name = ReadText(tag, element->Size);
    } else if (element->Id == kTagString) {
      value = ReadText(tag, element->Size);
    } else {
      tag.Skip(element->Size);
    }
  }
  // A value without a name has no key, and name[0] below needs at least one character.
  if (name.empty()) return;
  // ARTIST gives Artist, DATE_RELEASED Date_released.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  meta.AddValue(name, value);
}

}  // namespace

void TMatroskaMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // One linear walk: a container of interest is entered by going on with its first child, everything else is
  // skipped, and the first cluster ends it, so only the head of the file is read.
  while (stream.BytesLeft() > 0) {
    const auto element = ReadElement(stream);
    // Without a valid ID and size there is no way to find the next element, so the walk stops with
    // what it has stored.
    if (!element) return;
    const std::int64_t size = element->Size;
    switch (element->Id) {
      case kEbmlHeader:
      case kSegment:
      case kTracks:
      case kTrackEntry:
      case kVideo:
      case kTags:
      // Nothing is skipped here: ReadElement has taken just the ID and size, so the next turn
      // reads the container's first child.
      case kTag: break;
      case kDocType: AddValue("DocType", ReadText(stream, size)); break;
      case kInfo: {
        TMetaStream info = stream.View(stream.Position(), size);
        // The walk moves past the element before ReadInfo runs, so it goes on correctly even if
        // ReadInfo stops early.
        stream.Skip(size);
        ReadInfo(*this, info);
        break;
      }
      case kTrackType:
        if (const auto type = ReadUnsigned(stream, size)) AddValue("TrackType", TrackTypeText(*type));
        break;
      case kLanguage: AddValue("Language", ReadText(stream, size)); break;
      case kPixelWidth:
      case kPixelHeight:
      case kDisplayWidth:
      case kDisplayHeight:
        // AddIntValue is given a signed number, so a value above INT64_MAX is dropped rather than
        // turned negative.
        if (const auto value = ReadUnsigned(stream, size); value && *value <= static_cast<std::uint64_t>(INT64_MAX)) {
          const char* key = element->Id == kPixelWidth     ? "ImageWidth"
                            : element->Id == kPixelHeight  ? "ImageHeight"
                            : element->Id == kDisplayWidth ? "DisplayWidth"
                                                           : "DisplayHeight";
          AddIntValue(key, static_cast<std::int64_t>(*value));
        }
        break;
      case kDisplayUnit:
        if (const auto unit = ReadUnsigned(stream, size)) AddValue("DisplayUnit", DisplayUnitText(*unit));
        break;
      case kSimpleTag: {
        TMetaStream tag = stream.View(stream.Position(), size);
        stream.Skip(size);
        ReadSimpleTag(*this, tag);
        break;
      }
      case kCluster: return;
      default: stream.Skip(size);
    }
  }
}

}  // namespace qorv
