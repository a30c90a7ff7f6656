#pragma once
// Builders of small metadata blocks from plain bytes, for the reader tests: big- and little-endian integers,
// TIFF structures with their IFDs, pointers and out-of-line data, IPTC data sets, XMP packets, JPEG segments, ID3v2 tags and
// frames, Ogg pages, Vorbis comments, FLAC blocks, AIFF chunks, QuickTime boxes, RIFF chunks, ASF objects and EBML
// elements; and a block of any reader class loaded from such bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "metadata/MetaStream.h"

namespace qorv::test {

template <class T>
std::unique_ptr<T> LoadBlock(const std::string& bytes) {
  auto block = std::make_unique<T>();
  TMetaStream stream = TMetaStream::FromBytes(bytes);
  block->LoadFromStream(stream);
  return block;
}

inline std::string U16(std::uint32_t v, bool big) {
  const char a = static_cast<char>(v & 0xFF), b = static_cast<char>((v >> 8) & 0xFF);
  return big ? std::string{b, a} : std::string{a, b};
}
inline std::string U32(std::uint32_t v, bool big) {
  return big ? U16(v >> 16, true) + U16(v & 0xFFFF, true) : U16(v & 0xFFFF, false) + U16(v >> 16, false);
}
inline std::string U64(std::uint64_t v, bool big) {
  const auto high = static_cast<std::uint32_t>(v >> 32), low = static_cast<std::uint32_t>(v);
  return big ? U32(high, true) + U32(low, true) : U32(low, false) + U32(high, false);
}

// One IFD entry: its data in the file's byte order; data of more than 4 bytes goes out of line. PointsTo names the
// IFD whose offset is the value (a sub-IFD pointer), -1 for none.
struct TTiffEntry {
  std::uint16_t Tag = 0;
  std::uint16_t Type = 0;
  std::uint32_t Count = 0;
  std::string Data;
  int PointsTo = -1;
};

struct TTiffIfd {
  std::vector<TTiffEntry> Entries;
  int Next = -1;  // the IFD that the next-IFD offset names; -1 for 0
};

class TTiffBuilder {
 public:
  explicit TTiffBuilder(bool bigEndian, std::uint16_t magic = 42) : big_(bigEndian), magic_(magic) {}

  TTiffEntry Short(std::uint16_t tag, std::vector<std::uint16_t> values) const {
    std::string data;
    for (const auto v : values) data += U16(v, big_);
    return {tag, 3, static_cast<std::uint32_t>(values.size()), data};
  }
  TTiffEntry Long(std::uint16_t tag, std::uint32_t value) const { return {tag, 4, 1, U32(value, big_)}; }
  TTiffEntry Ascii(std::uint16_t tag, const std::string& text) const {
    return {tag, 2, static_cast<std::uint32_t>(text.size() + 1), text + std::string(1, '\0')};
  }
  TTiffEntry Bytes(std::uint16_t tag, std::uint16_t type, const std::string& bytes) const {
    return {tag, type, static_cast<std::uint32_t>(bytes.size()), bytes};
  }
  TTiffEntry Rational(std::uint16_t tag, std::vector<std::pair<std::uint32_t, std::uint32_t>> values,
                      std::uint16_t type = 5) const {
    std::string data;
    for (const auto& [n, d] : values) data += U32(n, big_) + U32(d, big_);
    return {tag, type, static_cast<std::uint32_t>(values.size()), data};
  }
  TTiffEntry Pointer(std::uint16_t tag, int ifd) const { return {tag, 4, 1, std::string(4, '\0'), ifd}; }

  // The header, the IFDs in order (the first is IFD0) and then the out-of-line data.
  std::string Build(const std::vector<TTiffIfd>& ifds) const {
    std::vector<std::uint32_t> at;
    std::uint32_t pos = 8;
    for (const auto& ifd : ifds) {
      at.push_back(pos);
      pos += 2 + 12 * static_cast<std::uint32_t>(ifd.Entries.size()) + 4;
    }
    std::string out = (big_ ? "MM" : "II") + U16(magic_, big_) + U32(8, big_);
    std::string data;
    for (const auto& ifd : ifds) {
      out += U16(static_cast<std::uint32_t>(ifd.Entries.size()), big_);
      for (const auto& e : ifd.Entries) {
        out += U16(e.Tag, big_) + U16(e.Type, big_) + U32(e.Count, big_);
        if (e.PointsTo >= 0) {
          out += U32(at[static_cast<std::size_t>(e.PointsTo)], big_);
        } else if (e.Data.size() <= 4) {
          out += e.Data + std::string(4 - e.Data.size(), '\0');
        } else {
          out += U32(pos + static_cast<std::uint32_t>(data.size()), big_);
          data += e.Data;
        }
      }
      out += U32(ifd.Next < 0 ? 0 : at[static_cast<std::size_t>(ifd.Next)], big_);
    }
    return out + data;
  }

 private:
  bool big_;
  std::uint16_t magic_;
};

// An IPTC data set.
inline std::string IptcDataSet(int record, int number, const std::string& data) {
  return std::string{'\x1C', static_cast<char>(record), static_cast<char>(number)} +
         U16(static_cast<std::uint32_t>(data.size()), true) + data;
}

// A bare XMP packet with one rdf:Description whose attributes are Properties (prefix "e").
inline std::string XmpPacket(const std::string& properties) {
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\"><rdf:Description xmlns:e=\"e\" " +
         properties + "/></rdf:RDF></x:xmpmeta>";
}

// A JPEG segment: the marker's second byte, the length and the payload.
inline std::string JpegSegment(std::uint8_t marker, const std::string& payload) {
  return std::string{'\xFF', static_cast<char>(marker)} + U16(static_cast<std::uint32_t>(payload.size() + 2), true) +
         payload;
}

// A 28-bit number as ID3v2 writes sizes: 7 bits per byte, big-endian.
inline std::string Synchsafe(std::uint32_t v) {
  return std::string{static_cast<char>((v >> 21) & 0x7F), static_cast<char>((v >> 14) & 0x7F),
                     static_cast<char>((v >> 7) & 0x7F), static_cast<char>(v & 0x7F)};
}

// An ID3v2 tag of the major version (2, 3 or 4) around the frames.
inline std::string Id3Tag(int version, const std::string& frames, std::uint8_t flags = 0) {
  return std::string{'I', 'D', '3', static_cast<char>(version), '\0', static_cast<char>(flags)} +
         Synchsafe(static_cast<std::uint32_t>(frames.size())) + frames;
}

// One frame: a 3-byte size in version 2, a plain 32-bit one in 2.3 and a synchsafe one in 2.4, then (2.3, 2.4) the
// two flag bytes. Size overrides the data's length.
inline std::string Id3Frame(int version, const std::string& id, const std::string& data, std::uint16_t flags = 0,
                            std::int64_t size = -1) {
  const auto n = static_cast<std::uint32_t>(size < 0 ? data.size() : size);
  if (version <= 2) return id + U32(n, true).substr(1) + data;
  return id + (version == 4 ? Synchsafe(n) : U32(n, true)) + U16(flags, true) + data;
}

// One Ogg page; the lacing values cut Body into segments of 255 bytes and a last shorter one (none when the body
// ends on a full segment, as for a packet that goes on in the next page).
inline std::string OggPage(std::uint32_t serial, std::uint8_t type, const std::string& body) {
  std::string lacing(body.size() / 255, '\xFF');
  if (body.size() % 255 != 0) lacing += static_cast<char>(body.size() % 255);
  return "OggS" + std::string{'\0', static_cast<char>(type)} + std::string(8, '\0') + U32(serial, false) +
         std::string(8, '\0') + static_cast<char>(lacing.size()) + lacing + body;
}

// A packet over as many pages as it needs, each body at most PageBody bytes (a multiple of 255); the pages after
// the first are continuations.
inline std::vector<std::string> OggPacketPages(std::uint32_t serial, const std::string& packet,
                                               std::size_t pageBody = 255 * 255) {
  std::vector<std::string> pages;
  for (std::size_t at = 0; at == 0 || at < packet.size(); at += pageBody)
    pages.push_back(OggPage(serial, at == 0 ? 0 : 1, packet.substr(at, pageBody)));
  return pages;
}

// Vorbis comments: the vendor, the count and each "NAME=value" item, lengths little-endian.
inline std::string VorbisComments(const std::vector<std::string>& comments, const std::string& vendor = "test") {
  std::string out = U32(static_cast<std::uint32_t>(vendor.size()), false) + vendor +
                    U32(static_cast<std::uint32_t>(comments.size()), false);
  for (const auto& c : comments) out += U32(static_cast<std::uint32_t>(c.size()), false) + c;
  return out;
}

// A FLAC metadata block: last-block flag, type and 24-bit length.
inline std::string FlacBlock(std::uint8_t type, bool last, const std::string& data) {
  return U32((last ? 0x80000000u : 0) | std::uint32_t{type} << 24 | static_cast<std::uint32_t>(data.size()), true) +
         data;
}

// An AIFF chunk with its pad byte when the size is odd.
inline std::string AiffChunk(const std::string& id, const std::string& data) {
  return id + U32(static_cast<std::uint32_t>(data.size()), true) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}

// A QuickTime/ISO box: 32-bit big-endian size (header included), type, payload.
inline std::string Box(const std::string& type, const std::string& payload) {
  return U32(static_cast<std::uint32_t>(payload.size() + 8), true) + type + payload;
}

// A RIFF chunk: identifier, 32-bit little-endian size, payload and the pad byte after an odd size.
inline std::string RiffChunk(const std::string& id, const std::string& payload) {
  return id + U32(static_cast<std::uint32_t>(payload.size()), false) + payload +
         (payload.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}

// A GUID in its file layout from its text form "75B22630-668E-11CF-A6D9-00AA0062CE6C": the first three groups
// little-endian, the last two as they stand.
inline std::string Guid(const std::string& text) {
  std::string hex;
  for (const char c : text)
    if (c != '-') hex += c;
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  std::swap(bytes[0], bytes[3]);
  std::swap(bytes[1], bytes[2]);
  std::swap(bytes[4], bytes[5]);
  std::swap(bytes[6], bytes[7]);
  return bytes;
}

// An ASF object: GUID, 64-bit little-endian size (header included), payload.
inline std::string AsfObject(const std::string& guidText, const std::string& payload) {
  return Guid(guidText) + U64(payload.size() + 24, false) + payload;
}

// An EBML element: the ID's bytes as they stand, the size as a variable-length number of 8 bytes (any size fits),
// the payload.
inline std::string Ebml(const std::string& id, const std::string& payload) {
  return id + '\x01' + U64(payload.size(), true).substr(1) + payload;
}

}  // namespace qorv::test
