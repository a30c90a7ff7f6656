#pragma once
// Windows and OS/2 bitmaps: the image size from the bitmap header.

#include "metadata/MetaData.h"

namespace qorv {

class TBmpMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
