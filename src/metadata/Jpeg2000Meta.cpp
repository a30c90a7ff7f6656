/*
 * Checks the 12-byte signature box and then walks the boxes after it, storing values as they are
 * met. WalkBoxes calls itself for the header box, hands a movie box to a child block, and passes
 * XML boxes to FlattenXml. That method gathers the texts of one top element in a map through the
 * recursive FlattenXmlNode and stores them when the element is done.
 */
#include "metadata/Jpeg2000Meta.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "metadata/MetaContainer.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/QtffMeta.h"
#include "metadata/XmlUtil.h"

namespace qorv {

namespace {

// An unknown brand comes back as the caller's own view, so the result must be used while the
// argument's characters still exist.
std::string_view BrandName(std::string_view brand) {
  if (brand == "jp2") return "JPEG 2000 Image";
  if (brand == "jpm") return "JPEG 2000 Compound Image";
  if (brand == "jpx") return "JPEG 2000 with extensions";
  if (brand == "jxl") return "JPEG XL Image";
  if (brand == "jph") return "High-throughput JPEG 2000";
  if (brand == "mjp2") return "Motion JPEG 2000";
  return brand;
}

}  // namespace

std::string TJpeg2000Meta::NormalizeKey(std::string_view name) const {
  std::string key = AsciiLower(TMetaData::NormalizeKey(name));
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

void TJpeg2000Meta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 12) return;
  const std::uint32_t size = stream.ReadU32BE();
  const std::string type(TrimBlanks(stream.ReadBytes(4)));
  // The type is compared without its padding blanks, so "jP" stands for a four-character type.
  if (size != 12 || (type != "jP" && type != "JXL") || stream.ReadBytes(4) != "\x0D\x0A\x87\x0A") return;
  WalkBoxes(stream, 0);
}

void TJpeg2000Meta::WalkBoxes(TMetaStream& stream, int depth) {
  for (;;) {
    // Taken before NextChunk moves the stream past the box; the movie branch needs it to view the
    // box with its header.
    const std::int64_t boxStart = stream.Position();
    // A box of size 0 runs to the end of the file: the boxes inside it are walked as siblings.
    auto box = NextChunk(stream, TChunkLayout::Box, true);
    if (!box) return;
    TMetaStream& payload = box->Payload;
    if (box->Type == "ftyp" && payload.BytesLeft() > 0) {
      AddValue("MajorBrand", BrandName(TrimBlanks(payload.ReadAvailable(4))));
    } else if (box->Type == "ihdr") {
      // The height comes before the width in this box.
      const std::uint32_t height = payload.ReadU32BE();
      const std::uint32_t width = payload.ReadU32BE();
      AddIntValue("ImageWidth", width);
      AddIntValue("ImageHeight", height);
    } else if (box->Type == "jp2h" && depth < kMaxContainerDepth) {
      WalkBoxes(payload, depth + 1);
    } else if (box->Type == "xml ") {
      FlattenXml(payload);
    } else if (box->Type == "moov") {
      // The movie reader wants the whole box, header included.
      TMetaStream movie = stream.View(boxStart, stream.Position() - boxStart);
      Children.GetOrAdd<TQtffMeta>(4).LoadFromStream(movie);
    }
  }
}

void TJpeg2000Meta::FlattenXml(TMetaStream& payload) {
  pugi::xml_document doc;
  LoadXml(doc, payload.ReadAvailable(static_cast<std::size_t>(payload.BytesLeft())), "JPEG 2000 XML box");
  for (const pugi::xml_node& top : doc.children()) {
    // A top node without children, such as the XML declaration, has no texts.
    if (!top.first_child()) continue;
    std::map<std::string, std::string> texts;
    // The empty path keeps the top element's name out of the keys, and text directly inside that
    // element is not stored.
    FlattenXmlNode(top, {}, texts, 0);
    for (const auto& [key, text] : texts) Values.AddValue(key, text);
  }
}

void TJpeg2000Meta::FlattenXmlNode(const pugi::xml_node& node, const std::string& path,
                                   std::map<std::string, std::string>& texts, int depth) const {
  if (depth >= kMaxXmlDepth) return;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element && child.first_child()) {
      std::string key = NormalizeKey(child.name());
      // A title element inside an image element gets the two normalised names with a blank between
      // them.
      if (!path.empty()) key = path + " " + key;
      FlattenXmlNode(child, key, texts, depth + 1);
    } else if (IsXmlText(child) && !path.empty()) {
      std::string& text = texts[path];
      if (!text.empty()) text += ", ";
      text += child.value();
    }
  }
}

}  // namespace qorv
