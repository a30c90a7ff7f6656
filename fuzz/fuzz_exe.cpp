// Reads arbitrary bytes as a PE executable: headers, sections, the resource directory and the version resource.
#include "MetaFuzz.h"
#include "metadata/ExeMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TExeMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
