#pragma once
// SVG images: the root element's width and height, the document's title and description, and the RDF block inside
// its metadata element, which goes to the XMP child. Nothing of the drawing is read.

#include "metadata/MetaData.h"

namespace qorv {

class TSvgMeta : public TMetaData {
 public:
  // Reads the whole stream as one XML document; malformed XML raises EXmlError.
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
