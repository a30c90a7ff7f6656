#pragma once
// Photoshop documents: size and colour mode from the header, and the IPTC, EXIF and XMP image resources as child
// blocks.

#include "metadata/MetaData.h"

namespace qorv {

class TPsdMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void ReadImageResources(TMetaStream& stream);
};

}  // namespace qorv
