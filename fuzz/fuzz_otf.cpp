// Reads arbitrary bytes as an OpenType or TrueType font: the table directory and the naming table.
#include "MetaFuzz.h"
#include "metadata/OtfMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TOtfMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
