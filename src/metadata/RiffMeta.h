#pragma once
// RIFF files: AVI video, WAVE audio and WebP images. Stored are the AVI frame size and its first video stream's
// codec, frame rate and duration, the WebP canvas or frame size and the texts of INFO-style chunks; XMP and EXIF
// chunks become child blocks. Lists nest (an AVI's header list holds the stream lists); the "movi" list with the
// media data is passed over.

#include "metadata/MetaData.h"

namespace qorv {

class TRiffMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
