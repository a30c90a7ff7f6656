#pragma once
// Ogg streams (Vorbis, Opus, and the audio of Ogg video): the comment header, assembled from its pages per logical
// stream, so that the pages of other streams in between do not cut it. No stream parameters are read, and page
// checksums are not checked.

#include "metadata/MetaData.h"

namespace qorv {

class TOggMeta : public TMetaData {
 public:
  // Walks every page of the file. Only a packet that starts like a comment header is assembled, and only up to
  // 1 MiB: a larger one (a picture in a comment) is dropped with the rest of its pages.
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void ReadPacket(std::string packet);
};

}  // namespace qorv
