// Reads arbitrary bytes as a FLAC file, with its stream information and Vorbis comments.
#include "MetaFuzz.h"
#include "metadata/FlacMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TFlacMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
