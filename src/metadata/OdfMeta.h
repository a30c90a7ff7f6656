#pragma once
// OpenDocument files (.odt, .ods, .odp): the document metadata and its statistics from the ZIP container's
// "meta.xml". The document body is never inflated.

#include "metadata/MetaData.h"

namespace qorv {

class TOdfMeta : public TMetaData {
 public:
  // The stream holds the whole container. Raises EZipError for an archive that cannot be read and EXmlError for a
  // malformed meta.xml.
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
