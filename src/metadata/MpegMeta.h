#pragma once
// MPEG-1 and MPEG-2 video elementary streams: the picture size and frame rate of the sequence header that starts
// the file. A program stream (which starts with a pack header) stores nothing.

#include "metadata/MetaData.h"

namespace qorv {

class TMpegMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
