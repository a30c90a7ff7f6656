// Reads arbitrary bytes as a RIFF file (AVI, WAVE, WebP), with its XMP and EXIF chunks.
#include "MetaFuzz.h"
#include "metadata/RiffMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TRiffMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
