// Reads arbitrary bytes as an ASF file's header object.
#include "MetaFuzz.h"
#include "metadata/AsfMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TAsfMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
