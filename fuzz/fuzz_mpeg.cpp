// Reads arbitrary bytes as an MPEG video sequence header.
#include "MetaFuzz.h"
#include "metadata/MpegMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TMpegMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
