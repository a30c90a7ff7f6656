#pragma once
// XMP packets. TXmp finds the packet's encoding from its xpacket header, cuts the text to the packet and stores
// every property of every rdf:Description (or rdf:Work) as one text value under its CamelCase name
// (exif:DateTimeOriginal gives DateTimeOriginal); arrays are joined with ", ". TXmpExtended assembles the chunks
// of a JPEG's extended XMP and parses the text once all of it has arrived and its MD5 digest matches.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "metadata/MetaData.h"
#include "metadata/XmlUtil.h"

namespace qorv {

class TXmp : public TMetaData {
 public:
  enum class TEncoding { Utf8, Utf16LE, Utf16BE };

  // Reads from the stream's position to its end: callers pass a stream that ends where the packet ends.
  void LoadFromStream(TMetaStream& stream) override;

  // The packet's encoding from its xpacket header (UTF-8 without one); False for a UTF-32 packet, which is not
  // read. The position is the same afterwards.
  static bool DetectEncoding(TMetaStream& stream, TEncoding& encoding);
  // Parses a complete XMP text (UTF-8, already cut to the packet) and stores its values; raises EXmlError.
  void ParseXml(std::string_view text);
  // Stores the values of every Description or Work child of an rdf:RDF element.
  void ParseRdf(const pugi::xml_node& rdf);

 private:
  void ParseDescription(const pugi::xml_node& description);
};

class TXmpExtended : public TMetaData {
 public:
  // One chunk: the stream is positioned right after the extended-XMP identifier and its 0 byte, and ends with the
  // chunk.
  void LoadFromStream(TMetaStream& stream) override;

  // The extended packet being assembled; empty before the first chunk and after each completed packet.
  std::string Buffer;
  // The largest full length accepted (the size of the file that holds the chunks); a chunk that claims more is
  // ignored, so a damaged length never allocates more than the file holds.
  std::int64_t MaxLength = 0;

 private:
  // The byte ranges of Buffer received so far, sorted and merged.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> received_;
};

}  // namespace qorv
