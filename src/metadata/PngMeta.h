#pragma once
// PNG and animated PNG images: the header fields as readable texts, the animation's frame count, play count and
// total duration, XMP from an "iTXt" chunk and EXIF from an "eXIf" chunk.

#include <cstdint>

#include "metadata/MetaData.h"

namespace qorv {

class TPngMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;

  // The sum of the animation frames' delays in milliseconds; restarts at every load.
  std::int64_t FrameDelayTotal = 0;

 private:
  void ReadHeader(TMetaStream& stream);
  void ReadFrameControl(TMetaStream& stream);
};

}  // namespace qorv
