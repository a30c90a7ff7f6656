// Reads arbitrary bytes as a PNG or animated PNG file, with its XMP and EXIF chunks.
#include "MetaFuzz.h"
#include "metadata/PngMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TPngMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
