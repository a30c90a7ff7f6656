// Reads arbitrary bytes as an Ogg file, assembling its comment packets per stream.
#include "MetaFuzz.h"
#include "metadata/OggMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TOggMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
