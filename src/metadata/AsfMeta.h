#pragma once
// ASF (Windows Media) files: from the header object, the creation date and duration, every attribute of the
// extended content description, whether audio and video streams exist, and the video frame size. The data object
// with the media is never read.

#include "metadata/MetaData.h"

namespace qorv {

class TAsfMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
