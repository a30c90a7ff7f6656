/*
 * Reads a RIFF file as a walk over its chunks and stores what it finds in the metadata block it is
 * called on. LoadFromStream checks the 12-byte file header and leaves the stream at the first
 * chunk. WalkChunks then picks an action by chunk id and calls itself for nested lists. The length
 * checks come before the fixed-offset reads, so a short chunk is passed over and the walk goes on
 * with the next one.
 */
#include "metadata/RiffMeta.h"

#include <string_view>
#include <unordered_map>

#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "metadata/Exif.h"
#include "metadata/MetaContainer.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

// An empty result means that the id is no text chunk, and WalkChunks then tries its other ids. Ids
// are compared with their case: "emdl" is found, "EMDL" is not.
std::string_view InfoKey(std::string_view id) {
  static const std::unordered_map<std::string_view, std::string_view> keys{
      {"IGNR", "Genre"}, {"INAM", "Title"},       {"ISRC", "Source"},   {"IART", "Artist"}, {"IPRD", "Product"},
      {"TITL", "Title"}, {"ICOP", "Copyright"},   {"ISBJ", "Subject"},  {"emdl", "Model"},  {"etim", "TimeCreated"},
      {"ecor", "Make"},  {"ICRD", "DateCreated"}, {"ISFT", "Software"},
  };
  const auto it = keys.find(id);
  return it == keys.end() ? std::string_view() : it->second;
}

// The low 16 bits come first, then the high byte: 7F 07 00 gives 0x077F, which is 1919.
std::uint32_t ReadU24LE(TMetaStream& stream) {
  const std::uint32_t low = stream.ReadU16LE();
  return low | (std::uint32_t{stream.ReadU8()} << 16);
}

// The first video stream's header: its handler is the codec; rate / scale the frames a second.
void ReadStreamHeader(TMetaData& meta, TMetaStream& chunk) {
  // The size is tested first, so the four-character type and the fields below lie inside the
  // chunk. Streams of another type, such as audio, store nothing.
  if (chunk.Size() <= 55 || ReadRawString(chunk, 4) != "vids") return;
  meta.AddValue("Codec", ReadAnsiString(chunk, 4));
  chunk.Skip(12);  // flags, priority, language, initial frames
  const std::uint32_t scale = chunk.ReadU32LE();
  const std::uint32_t rate = chunk.ReadU32LE();
  chunk.Skip(4);  // start
  const std::uint32_t length = chunk.ReadU32LE();
  // A scale of 0 gives no rate, and then no duration either.
  const auto frameRate = RoundHalfEven(static_cast<double>(rate) / scale);
  // A rate that rounds to 0 must stop here, because the next step divides by it.
  if (!frameRate || *frameRate <= 0) return;
  meta.AddIntValue("FrameRate", *frameRate);
  // The duration is in seconds and uses the rounded rate: 30000 / 1001 is stored as 30, and 2997
  // frames then give 99.9, stored as 100.
  if (const auto duration = RoundHalfEven(static_cast<double>(length) / static_cast<double>(*frameRate)))
    meta.AddIntValue("Duration", *duration);
}

void WalkChunks(TMetaData& meta, TMetaStream& chunks, int depth) {
  while (auto chunk = NextChunk(chunks, TChunkLayout::Riff)) {
    const std::string& id = chunk->Type;
    TMetaStream& payload = chunk->Payload;
    if (const std::string_view key = InfoKey(id); !key.empty()) {
      // Texts that are valid UTF-8 stay so; others are in the system's code page.
      const std::string bytes = ReadRawString(payload, payload.Size());
      meta.AddValue(key, TrimBlanks(Utf8IsValid(bytes) ? bytes : AnsiToUtf8Converter().ToUtf8(bytes)));
    } else if (id == "LIST") {
      // The first four payload bytes are the list's type, so its chunks start at offset 4. The
      // depth limit bounds the recursion for lists nested in a damaged file.
      if (payload.Size() <= 4 || ReadRawString(payload, 4) == "movi" || depth >= kMaxContainerDepth) continue;
      TMetaStream children = payload.View(4, payload.Size() - 4);
      WalkChunks(meta, children, depth + 1);
    } else if (id == "avih") {
      if (payload.Size() < 40) continue;
      // Width and height are the 32-bit values at offsets 32 and 36, hence the minimum of 40
      // bytes.
      payload.Skip(32);
      meta.AddIntValue("ImageWidth", payload.ReadU32LE());
      meta.AddIntValue("ImageHeight", payload.ReadU32LE());
    } else if (id == "strh") {
      ReadStreamHeader(meta, payload);
    } else if (id == "_PMX" || id == "XMP " || id == "XMP_" || id == "aXML" || id == "iXML") {
      meta.Children.GetOrAdd<TXmp>(2).LoadFromStream(payload);
    } else if (id == "EXIF") {
      meta.Children.GetOrAdd<TExif>(4).LoadFromStream(payload);
    } else if (id == "VP8X") {
      if (payload.Size() < 10) continue;
      payload.Skip(4);  // flags and reserved bytes
      // The canvas size is stored less one: 1919 stands for 1920 pixels.
      const std::uint32_t width = ReadU24LE(payload) + 1;
      meta.AddIntValue("ImageWidth", width);
      meta.AddIntValue("ImageHeight", ReadU24LE(payload) + 1);
    } else if (id == "VP8 ") {
      if (payload.Size() < 10) continue;
      payload.Skip(3);  // frame tag
      if (ReadRawString(payload, 3) != "\x9D\x01\x2A") continue;
      // The size takes the low 14 bits, the two above hold a scaling hint: 0x4780 gives 0x0780,
      // which is 1920.
      const std::uint16_t width = payload.ReadU16LE() & 0x3FFF;
      meta.AddIntValue("ImageWidth", width);
      meta.AddIntValue("ImageHeight", payload.ReadU16LE() & 0x3FFF);
    }
  }
}

}  // namespace

void TRiffMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 12 || ReadRawString(stream, 4) != "RIFF") return;
  stream.Skip(4);  // size
  const std::string formBytes = ReadAnsiString(stream, 4);
  // The form type is padded to four characters, so "AVI " has to lose its blank before the
  // comparison.
  const std::string_view form = TrimBlanks(formBytes);
  if (form != "AVI" && form != "WAVE" && form != "WEBP") return;
  WalkChunks(*this, stream, 0);
}

}  // namespace qorv
