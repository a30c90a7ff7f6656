/*
 * Turns XMP packets into key and value pairs. TXmp::LoadFromStream decodes the bytes, cuts the
 * text to the packet and passes it down through ParseXml, ParseRdf and ParseDescription, which
 * stores the values. TXmpExtended is called once for each chunk and keeps its buffer and received
 * ranges between calls. When the ranges cover the whole text and the digest agrees, it parses the
 * text with a temporary TXmp and takes over the values.
 */
#include "metadata/Xmp.h"

#include <algorithm>
#include <memory>

#include "base/Utf8.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/XmlUtil.h"
#include "platform/Digest.h"

namespace qorv {

namespace {

constexpr std::string_view kPacketHeader = "<?xpacket begin=";
constexpr std::string_view kPacketTrailer = "<?xpacket end=";

// A text shorter than the prefix gives false, since substr cuts to what is there.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A property's value: the text of its first child, or the texts of that child's children joined with ", " (the
// items of an rdf:Bag, rdf:Seq or rdf:Alt).
std::string PropertyValue(const pugi::xml_node& property) {
  const pugi::xml_node first = property.first_child();
  if (!first) return {};
  if (IsXmlText(first)) return first.value();
  std::string value;
  // A flag of its own, because an empty first item leaves the value empty: the items "" and "x"
  // give ", x".
  bool any = false;
  for (const pugi::xml_node& item : first.children()) {
    if (any) value += ", ";
    value += XmlTextContent(item);
    any = true;
  }
  return value;
}

// Line breaks of any kind become CR LF.
std::string JoinLinesCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // CR LF counts as one break, so the LF is passed over; without this it would become two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Md5Hex(std::string_view bytes) {
  TDigest md5(TDigestKind::Md5);
  md5.Update(bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const char byte : md5.Finish()) {
    // A char may be negative, and the shift would then index in front of the table. As unsigned,
    // 0xAF gives "a" and "f"; the 16 digest bytes make 32 digits.
    const auto value = static_cast<unsigned char>(byte);
    hex += kHex[value >> 4];
    hex += kHex[value & 15];
  }
  return hex;
}

}  // namespace

bool TXmp::DetectEncoding(TMetaStream& stream, TEncoding& encoding) {
  encoding = TEncoding::Utf8;
  const std::int64_t start = stream.Position();
  const std::string first = stream.ReadAvailable(1);
  if (first != std::string(1, '\0')) stream.Seek(start);
  const std::string head = stream.ReadAvailable(32);
  // The header as little-endian UTF-16, each character followed by a zero byte: 16 characters give
  // 32 bytes, the length read into head above.
  std::string header16;
  for (const char c : kPacketHeader) header16 += std::string{c, '\0'};
  bool found = true;
  if (StartsWith(head, kPacketHeader)) {
    // Up to 32 bytes were read, but the 8-bit header has 16. The position goes back to just behind
    // its "=".
    stream.Seek(stream.Position() - static_cast<std::int64_t>(head.size()) +
                static_cast<std::int64_t>(kPacketHeader.size()));
  } else if (head.size() >= 31 && StartsWith(header16, std::string_view(head).substr(0, 31))) {
    // the position stays after the 32 bytes
  } else {
    found = false;
  }
  bool result = true;
  if (found) {
    // In little-endian UTF-16 these two bytes are the opening quote, so the byte-order mark comes
    // next.
    stream.Skip(2);
    std::string mark(4, '\0');
    try {
      stream.Read(mark.data(), 4);
    } catch (...) {
      // The caller reads on from the same position, so it is restored before the exception leaves.
      stream.Seek(start);
      throw;
    }
    if (Utf8BomLength(mark) > 0) {
      encoding = TEncoding::Utf8;
    } else if (StartsWith(mark, "\xFE\xFF")) {
      encoding = TEncoding::Utf16BE;
    } else if (StartsWith(mark, "\xFF\xFE")) {
      encoding = TEncoding::Utf16LE;
    } else if (mark == std::string_view("\0\0\xFE\xFF", 4)) {
      result = false;
    }
  }
  stream.Seek(start);
  return result;
}

void TXmp::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  TEncoding encoding;
  if (!DetectEncoding(stream, encoding)) return;
  const std::string bytes = stream.ReadAvailable(static_cast<std::size_t>(stream.BytesLeft()));
  std::string text = encoding == TEncoding::Utf8 ? bytes : DecodeUTF16(bytes, encoding == TEncoding::Utf16BE);
  // A byte-order mark in front would hide the packet header from the comparison below.
  text.erase(0, Utf8BomLength(text));
  text = JoinLinesCrLf(text);
  bool hadHeader = false;
  if (StartsWith(text, kPacketHeader)) {
    const std::size_t close = text.find('>');
    // Cuts the header up to its ">". A header that is never closed empties the text, and the
    // missing trailer then ends the reading.
    text.erase(0, close == std::string::npos ? text.size() : close + 1);
    hadHeader = true;
  } else if (!StartsWith(text, "<x:xmpmeta")) {
    return;
  }
  const std::size_t trailer = text.find(kPacketTrailer);
  if (trailer != std::string::npos) {
    text.resize(trailer);
  } else if (hadHeader) {
    // A packet with a header needs its trailer, or it counts as cut off. A text that starts with
    // the xmpmeta element may go without one.
    return;
  }
  if (!text.empty()) ParseXml(text);
}

void TXmp::ParseXml(std::string_view text) {
  pugi::xml_document doc;
  // Line breaks stay as the packet's text has them (CR LF).
  LoadXml(doc, text, "XMP", TXmlLineBreaks::Keep);
  for (const pugi::xml_node& meta : doc.children()) {
    const std::string_view metaName = meta.name();
    // The names are searched for a part, so the namespace prefix does not matter: "x:xmpmeta" and
    // "x:xapmeta" are both taken.
    if (metaName.find("xmpmeta") == std::string_view::npos && metaName.find("xapmeta") == std::string_view::npos)
      continue;
    for (const pugi::xml_node& rdf : meta.children())
      if (std::string_view(rdf.name()).find("RDF") != std::string_view::npos) ParseRdf(rdf);
  }
}

// Also called by the SVG reader with a node of its own document, so it must not rely on ParseXml
// having run.
void TXmp::ParseRdf(const pugi::xml_node& rdf) {
  for (const pugi::xml_node& node : rdf.children()) {
    const std::string name = NormalizeKey(node.name());
    if (name == "Description" || name == "Work") ParseDescription(node);
  }
}

// A property may be written as a child element or as an attribute. Elements are stored first, and
// the first value of a key wins, so an element beats an attribute of the same name.
void TXmp::ParseDescription(const pugi::xml_node& description) {
  for (const pugi::xml_node& property : description.children()) {
    if (property.type() != pugi::node_element) continue;
    AddValue(NormalizeKey(property.name()), PropertyValue(property));
  }
  for (const pugi::xml_attribute& attribute : description.attributes()) {
    const std::string_view name = attribute.name();
    // Namespace declarations are attributes to pugixml, but no properties.
    if (StartsWith(name, "xmlns:")) continue;
    AddValue(NormalizeKey(name), attribute.value());
  }
}

void TXmpExtended::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // A chunk starts with the digest of the whole text as 32 hex digits, the full length and the
  // chunk's offset in the text; the rest is data.
  const std::string guid = stream.ReadBytes(32);
  const std::uint32_t fullLength = stream.ReadU32BE();
  const std::uint32_t offset = stream.ReadU32BE();
  // Has to come before the resize, which would otherwise allocate whatever a damaged length
  // claims.
  if (fullLength == 0 || static_cast<std::int64_t>(fullLength) > MaxLength) return;
  // A chunk that states another length changes the buffer, and the ranges must follow, or they
  // would claim bytes that are no longer there.
  if (Buffer.size() != fullLength) {
    Buffer.resize(fullLength);
    // Ranges past a shorter new length are cut to it.
    std::erase_if(received_, [&](const auto& range) { return range.first >= fullLength; });
    for (auto& range : received_) range.second = std::min(range.second, fullLength);
  }
  if (offset >= fullLength) return;
  // Takes no more than fits behind the offset: with a full length of 100000 and an offset of
  // 65400, at most 34600 bytes. This keeps the copy inside Buffer and the range's end within 32
  // bits.
  const std::string data = stream.ReadAvailable(std::min<std::uint64_t>(
      static_cast<std::uint64_t>(stream.BytesLeft()), static_cast<std::uint64_t>(fullLength - offset)));
  if (data.empty()) return;
  std::copy(data.begin(), data.end(), Buffer.begin() + offset);

  // The end is exclusive, so neighbouring chunks touch: 0 to 65400 and 65400 to 100000 merge into
  // 0 to 100000. A repeated chunk adds nothing, and a gap leaves two ranges.
  received_.emplace_back(offset, offset + static_cast<std::uint32_t>(data.size()));
  // The merge compares with the last merged range alone, which works for ranges sorted by their
  // start.
  std::sort(received_.begin(), received_.end());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> merged;
  for (const auto& range : received_) {
    if (!merged.empty() && range.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, range.second);
    } else {
      merged.push_back(range);
    }
  }
  received_ = std::move(merged);
  // Hashed once the whole text is there, whatever order the chunks came in.
  if (received_.size() != 1 || received_[0].first != 0 || received_[0].second != fullLength) return;
  // On a mismatch Buffer and ranges stay, so a later chunk can overwrite bytes and the digest is
  // tested again.
  if (!SameTextAscii(Md5Hex(Buffer), guid)) return;
  std::string text;
  // Buffer and ranges are emptied before the parsing, so malformed XML, which raises, still leaves
  // the object ready for the next packet.
  text.swap(Buffer);
  received_.clear();
  TXmp packet;
  packet.SetFileTypes(FileTypes);
  packet.ParseXml(text);
  for (const auto& [key, value] : packet.Values) {
    // A key known to MetaKeys is stored under the name given there, another one under its own.
    const auto it = MetaKeys().find(key);
    Values.AddValue(it == MetaKeys().end() ? std::string_view(key) : std::string_view(it->second.Name), value);
  }
}

}  // namespace qorv
