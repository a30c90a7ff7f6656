/*
 * Parses an SVG image as one XML document and takes values from its root element and that
 * element's direct children. Sizes go through PixelSize, texts through XmlTextContent, and RDF
 * nodes straight to the XMP child, which reads them from the tree parsed here.
 */
#include "metadata/SvgMeta.h"

#include <optional>
#include <string_view>

#include "base/Stuff_Numbers.h"
#include "metadata/MetaStream.h"
#include "metadata/XmlUtil.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

// "800px" and "800" are pixels; any other unit ("21cm", "100%") or a fractional px value gives 0.
std::int64_t PixelSize(std::string_view value) {
  if (value.ends_with("px")) return StrToIntDef(value.substr(0, value.size() - 2), 0);
  double number = 0;
  // A plain number may have a fraction, which is rounded: "800.4" gives 800.
  if (!TryStrToFloat(value, number)) return 0;
  return RoundHalfEven(number).value_or(0);
}

}  // namespace

void TSvgMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  const std::string text = stream.ReadAvailable(static_cast<std::size_t>(stream.BytesLeft()));
  pugi::xml_document doc;
  LoadXml(doc, text, "SVG");
  // pugixml compares the name as written, prefix included, so a root called "svg:svg" is not
  // matched.
  for (const pugi::xml_node& svg : doc.children("svg")) {
    for (const pugi::xml_attribute& attribute : svg.attributes()) {
      const std::string_view name = attribute.name();
      if (name == "width") AddIntValue("ImageWidth", PixelSize(attribute.value()));
      if (name == "height") AddIntValue("ImageHeight", PixelSize(attribute.value()));
    }
    for (const pugi::xml_node& child : svg.children()) {
      const std::string key = NormalizeKey(child.name());
      if (key == "Title" || key == "Desc") {
        AddValue(key, XmlTextContent(child));
      } else if (key == "Metadata") {
        // GetOrAdd returns the same child for each RDF block, so several blocks add to one XMP
        // child.
        for (const pugi::xml_node& rdf : child.children())
          if (NormalizeKey(rdf.name()) == "RDF") Children.GetOrAdd<TXmp>(2).ParseRdf(rdf);
      }
    }
  }
}

}  // namespace qorv
