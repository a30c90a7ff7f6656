#pragma once
// GIF images: version, logical screen size and colour-map flag; for GIF89a also the number of frames (graphic
// control extensions), their total delay and an XMP packet from its application extension.

#include <cstdint>

#include "metadata/MetaData.h"

namespace qorv {

class TGifMeta : public TMetaData {
 public:
  // Raises Exception for an extension of the wrong size or a byte that starts no known block; the version, size
  // and colour-map flag are stored by then.
  void LoadFromStream(TMetaStream& stream) override;

  // Graphic control extensions seen, and the sum of their delays in hundredths of a second.
  std::int64_t FrameCount = 0;
  std::int64_t DelayTotal = 0;

 private:
  void WalkBlocks(TMetaStream& stream);
  void ReadXmpPacket(TMetaStream& stream);
};

}  // namespace qorv
