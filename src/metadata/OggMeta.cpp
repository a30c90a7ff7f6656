#include "metadata/OggMeta.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/MetaStream.h"
#include "metadata/VorbisComments.h"

namespace qorv {

namespace {

constexpr std::string_view kVorbisComment("\x03vorbis", 7);
constexpr std::string_view kOpusTags = "OpusTags";
constexpr std::size_t kMaxPacket = 1024 * 1024;
// Logical streams whose comment packet is being assembled at one time. Real files multiplex a handful.
constexpr std::size_t kMaxStreams = 64;

// Whether a packet that begins with these bytes (of any length) can be a comment header.
bool CanBeComment(std::string_view start) {
  return kVorbisComment.starts_with(start.substr(0, kVorbisComment.size())) ||
         kOpusTags.starts_with(start.substr(0, kOpusTags.size()));
}

struct TPacket {
  std::uint32_t Serial;
  std::string Bytes;
};

}  // namespace

void TOggMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // The packets being assembled, in the order in which they began. A stream without one ignores the continuation
  // pages that reach it.
  std::vector<TPacket> packets;
  while (stream.BytesLeft() >= 4) {
    if (stream.ReadBytes(4) != "OggS") continue;  // no page here: the walk moves on by the 4 bytes
    if (stream.BytesLeft() < 23) break;
    unsigned char header[23];
    stream.Read(header, sizeof header);
    // Version, type, granule position (8), serial number, sequence number, checksum, segment count.
    const bool continued = (header[1] & 0x01) != 0;
    const std::uint32_t serial = std::uint32_t{header[10]} | std::uint32_t{header[11]} << 8 |
                                 std::uint32_t{header[12]} << 16 | std::uint32_t{header[13]} << 24;
    const std::uint8_t segments = header[22];
    if (stream.BytesLeft() < segments) break;
    unsigned char lacing[255];
    stream.Read(lacing, segments);
    std::int64_t bodySize = 0;
    for (int i = 0; i < segments; ++i) bodySize += lacing[i];
    if (bodySize > stream.BytesLeft()) break;

    auto packet = std::ranges::find(packets, serial, &TPacket::Serial);
    if (!continued) {
      if (packet != packets.end()) {
        std::string bytes = std::move(packet->Bytes);
        packets.erase(packet);
        ReadPacket(std::move(bytes));
      }
      // Only a packet that may be a comment header is assembled; any other body is passed over.
      char start[kOpusTags.size()];
      const auto peek = static_cast<std::size_t>(std::min<std::int64_t>(bodySize, sizeof start));
      stream.Read(start, peek);
      stream.Skip(-static_cast<std::int64_t>(peek));
      packet = packets.end();
      if (CanBeComment({start, peek}) && packets.size() < kMaxStreams)
        packet = packets.insert(packets.end(), {serial, {}});
    }
    if (packet == packets.end()) {
      stream.Skip(bodySize);
    } else if (packet->Bytes.size() + static_cast<std::size_t>(bodySize) > kMaxPacket) {
      packets.erase(packet);
      stream.Skip(bodySize);
    } else {
      const std::size_t size = packet->Bytes.size();
      packet->Bytes.resize(size + static_cast<std::size_t>(bodySize));
      stream.Read(packet->Bytes.data() + size, static_cast<std::size_t>(bodySize));
    }
  }
  for (TPacket& packet : packets) ReadPacket(std::move(packet.Bytes));
}

void TOggMeta::ReadPacket(std::string packet) {
  const bool vorbis = packet.starts_with(kVorbisComment);
  if (packet.size() < 8 || (!vorbis && !packet.starts_with(kOpusTags))) return;
  TMetaStream stream = TMetaStream::FromBytes(std::move(packet));
  stream.Skip(vorbis ? kVorbisComment.size() : kOpusTags.size());
  ReadVorbisComments(*this, stream, TVorbisKeyStyle::Ogg);
}

}  // namespace qorv
