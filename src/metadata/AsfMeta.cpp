/*
 * Reads the metadata in the header object of an ASF file: duration, creation date, descriptive
 * attributes, and which audio and video streams there are. LoadFromStream checks the leading GUID,
 * narrows the stream to the header and hands the payload of each object it knows to the matching
 * reader, which adds what it finds to the TMetaData. The readers take fields strictly in file
 * order, so every skip must keep its exact width or all later fields shift.
 */
#include "metadata/AsfMeta.h"

#include <fmt/format.h>

#include <string_view>

#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "metadata/MetaContainer.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

namespace {

// GUIDs in their file layout: the first three groups little-endian.
constexpr std::string_view kHeaderObject("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
// The explicit length of 16 is needed because the GUIDs contain zero bytes, where a string_view
// made from the bare literal would end.
constexpr std::string_view kFileProperties("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
constexpr std::string_view kExtendedContent("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);
constexpr std::string_view kStreamProperties("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16);
constexpr std::string_view kAudioStream("\x40\x9E\x69\xF8\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B", 16);
constexpr std::string_view kVideoStream("\xC0\xEF\x19\xBC\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B", 16);

void ReadFileProperties(TMetaData& meta, TMetaStream& object) {
  object.Skip(24);  // file ID and file size
  const std::uint64_t created = object.ReadU64LE();
  object.Skip(8);                                         // data packet count
  const std::uint64_t playDuration = object.ReadU64LE();  // 100 ns
  object.Skip(8);                                         // send duration
  const std::uint64_t preroll = object.ReadU64LE();       // ms
  // The play duration includes the preroll, the time buffered before playing starts.
  double seconds = static_cast<double>(playDuration) / 1e7;
  // A play duration of 1830000000 is 183 s; a preroll of 3000 ms leaves 180. A preroll as long as
  // the duration or longer is ignored, so the result never drops to zero or below through it.
  if (static_cast<double>(preroll) / 1e3 < seconds) seconds -= static_cast<double>(preroll) / 1e3;
  if (const auto duration = RoundHalfEven(seconds)) meta.Values.AddValue("Duration", fmt::format("{}", *duration));
  // 0 means unknown.
  if (created != 0 && created <= static_cast<std::uint64_t>(INT64_MAX))
    meta.AddValue("CreationDate", EpochDateText(static_cast<std::int64_t>(created), TMediaEpoch::Ticks1601));
}

// Turns one attribute into text by its type code. A number whose value is shorter than its type
// needs gives an empty string instead of a read past the value.
std::string ReadAttributeValue(TMetaStream& value, std::uint16_t type) {
  switch (type) {
    case 0: return std::string(TrimBlanks(ReadUTF16LEString(value, value.Size())));
    case 2:
    case 3: return value.Size() >= 4 ? fmt::format("{}", value.ReadU32LE()) : std::string();
    case 4: return value.Size() >= 8 ? fmt::format("{}", value.ReadU64LE()) : std::string();
    case 5: return value.Size() >= 2 ? fmt::format("{}", value.ReadU16LE()) : std::string();
    default: return {};  // byte arrays and GUIDs
  }
}

void ReadExtendedContent(TMetaData& meta, TMetaStream& object) {
  const std::uint16_t count = object.ReadU16LE();
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t nameLength = object.ReadU16LE();
    const std::string nameText = ReadUTF16LEString(object, nameLength);
    std::string_view name = TrimBlanks(nameText);
    const std::uint16_t type = object.ReadU16LE();
    const std::uint16_t valueLength = object.ReadU16LE();
    // The value gets its own view and the object moves on by the stated length, so an attribute of
    // an unread type, or one longer than its number, does not disturb the next. An 8-byte value of
    // type 3 has 4 bytes read but 8 skipped.
    TMetaStream value = object.View(object.Position(), valueLength);
    object.Skip(valueLength);
    // "WM/Year" is stored as "Year". The name is a view into nameText, so it is valid only within
    // this pass.
    if (name.substr(0, 3) == "WM/") name.remove_prefix(3);
    meta.AddValue(name, ReadAttributeValue(value, type));
  }
}

// Runs once per stream object. The type-specific data starts at byte 54 (16 + 24 + 4 + 10); for
// video it opens with width and height, and a stated length under 8 adds nothing, not even
// HasVideo.
void ReadStreamProperties(TMetaData& meta, TMetaStream& object) {
  const std::string type = object.ReadBytes(16);
  object.Skip(24);  // error-correction type and time offset
  const std::uint32_t typeSpecificLength = object.ReadU32LE();
  object.Skip(4 + 6);  // error-correction length, flags and reserved bytes
  if (type == kAudioStream) {
    meta.AddValue("HasAudio", "1");
  } else if (type == kVideoStream && typeSpecificLength >= 8) {
    const std::uint32_t width = object.ReadU32LE();
    const std::uint32_t height = object.ReadU32LE();
    meta.AddValue("HasVideo", "1");
    meta.AddIntValue("ImageWidth", width);
    meta.AddIntValue("ImageHeight", height);
  }
}

}  // namespace

void TAsfMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 30 || stream.ReadBytes(16) != kHeaderObject) return;
  // The size counts the 30 bytes read up to the first child object (16 + 8 + 6): 5000 leaves 4970
  // for the children. Less than 30 gives an empty view rather than a wrapped subtraction, and the
  // cap at INT64_MAX keeps the cast from going negative.
  const std::uint64_t size = stream.ReadU64LE();
  stream.Skip(6);  // object count and two reserved bytes
  // The header's size is cut to the file by the view.
  const std::int64_t headerEnd =
      size < 30 ? 0 : static_cast<std::int64_t>(std::min<std::uint64_t>(size - 30, INT64_MAX));
  TMetaStream header = stream.View(stream.Position(), headerEnd);
  while (auto object = NextChunk(header, TChunkLayout::Asf)) {
    if (object->Type == kFileProperties) {
      ReadFileProperties(*this, object->Payload);
    } else if (object->Type == kExtendedContent) {
      ReadExtendedContent(*this, object->Payload);
    } else if (object->Type == kStreamProperties) {
      ReadStreamProperties(*this, object->Payload);
    }
  }
}

}  // namespace qorv
