// Reads arbitrary bytes as IPTC data sets, with or without the Photoshop resource header.
#include "MetaFuzz.h"
#include "metadata/Iptc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TIptc>(qorv::fuzz::Bytes(data, size));
  return 0;
}
