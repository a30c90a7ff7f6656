// Reads arbitrary bytes as an AIFF file, with its text chunks and embedded ID3 tag.
#include "MetaFuzz.h"
#include "metadata/AiffMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TAiffMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
