#pragma once
// Office Open XML documents (.docx, .xlsx, .pptx and their macro forms): the core, extended and custom document
// properties from the ZIP container's "docProps" parts. The document body is never inflated.

#include "metadata/MetaData.h"

namespace qorv {

class TOOXmlMeta : public TMetaData {
 public:
  // The stream holds the whole container. Raises EZipError for an archive that cannot be read and EXmlError for a
  // malformed part; the values of the parts read before stay.
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
