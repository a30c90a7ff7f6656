#pragma once
// FLAC files: the stream information block (sample rate, sample count, channels, bits per sample, duration) and
// the Vorbis comments. A file that begins with an ID3 tag instead of "fLaC" is not read; pictures are not read.

#include "metadata/MetaData.h"

namespace qorv {

class TFlacMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void ReadStreamInfo(TMetaStream& block);
};

}  // namespace qorv
