#pragma once
// The box structure of JPEG 2000 family files and of the JPEG XL container: the major brand as a readable name,
// the image size from the image header box, the texts of "xml " boxes under keys built from their element paths,
// and the movie of a Motion JPEG 2000 file as a child block.

#include <map>
#include <string>

#include "metadata/MetaData.h"

namespace pugi {
class xml_node;
}

namespace qorv {

class TJpeg2000Meta : public TMetaData {
 public:
  // The inherited normalisation, then the whole key in lower case with a capital first letter (an element
  // exif:CreateDate gives Createdate).
  std::string NormalizeKey(std::string_view name) const override;
  // Malformed XML in an "xml " box raises EXmlError; the values stored before it stay.
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void WalkBoxes(TMetaStream& stream, int depth);
  // Every text of an "xml " box under the path of element names above it, joined with ", " per path.
  void FlattenXml(TMetaStream& payload);
  void FlattenXmlNode(const pugi::xml_node& node, const std::string& path, std::map<std::string, std::string>& texts,
                      int depth) const;
};

}  // namespace qorv
