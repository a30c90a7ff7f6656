#pragma once
// AIFF and AIFF-C files: the channel count of the common chunk, the name, author and copyright texts, and an
// embedded ID3 tag, which becomes a TID3 child block.

#include "metadata/MetaData.h"

namespace qorv {

class TAiffMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;

 private:
  // One "FORM" container; False when the stream holds none of type AIFF or AIFC here.
  bool ReadForm(TMetaStream& stream);
  void ReadChunk(std::string_view id, TMetaStream& chunk);
};

}  // namespace qorv
