// Reads arbitrary bytes as an MP3 file, with its ID3v2 tag.
#include "MetaFuzz.h"
#include "metadata/Id3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TMp3Meta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
