#include "metadata/OOXmlMeta.h"

#include "metadata/XmlUtil.h"
#include "metadata/ZipParts.h"

namespace qorv {

namespace {

constexpr std::string_view kCustomPart = "docProps/custom.xml";

}  // namespace

void TOOXmlMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  ReadZipParts(stream, {"docProps/core.xml", "docProps/app.xml", kCustomPart},
               [this](std::string_view name, const std::string& bytes) {
                 pugi::xml_document doc;
                 LoadXml(doc, bytes, name);
                 for (const pugi::xml_node& top : doc.children()) {
                   for (const pugi::xml_node& property : top.children()) {
                     if (name != kCustomPart) {
                       // core and extended properties: dc:title gives Title, Pages stays Pages
                       AddValue(NormalizeKey(property.name()), XmlTextContent(property));
                       continue;
                     }
                     // custom properties keep the name the document gives them; the value is in a typed element
                     const pugi::xml_attribute propertyName = property.attribute("name");
                     if (!propertyName) continue;
                     const pugi::xml_node typed = property.first_child();
                     AddValue(propertyName.value(), XmlTextContent(typed ? typed : property));
                   }
                 }
               });
}

}  // namespace qorv
