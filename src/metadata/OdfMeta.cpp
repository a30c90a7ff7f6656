/*
 * Has ReadZipParts hand over the metadata part, parses it as XML and stores the elements found at
 * the third level as values, keyed by their normalized names. A parse error raised by LoadXml
 * comes before anything from the part is added.
 */
#include "metadata/OdfMeta.h"

#include "metadata/XmlUtil.h"
#include "metadata/ZipParts.h"

namespace qorv {

void TOdfMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  ReadZipParts(stream, {"meta.xml"}, [this](std::string_view name, const std::string& bytes) {
    pugi::xml_document doc;
    LoadXml(doc, bytes, name);
    // office:document-meta / office:meta / the metadata elements
    for (const pugi::xml_node& top : doc.children()) {
      for (const pugi::xml_node& meta : top.children()) {
        for (const pugi::xml_node& element : meta.children()) {
          const std::string key = NormalizeKey(element.name());
          // The statistics element carries its figures in attributes rather than text, so each
          // attribute becomes a value of its own.
          if (key != "DocumentStatistic") {
            AddValue(key, XmlTextContent(element));
            continue;
          }
          for (const pugi::xml_attribute& attribute : element.attributes())
            AddValue(NormalizeKey(attribute.name()), attribute.value());
        }
      }
    }
  });
}

}  // namespace qorv
