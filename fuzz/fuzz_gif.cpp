// Reads arbitrary bytes as a GIF file: the block walk and the XMP application extension.
#include "MetaFuzz.h"
#include "metadata/GifMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TGifMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
