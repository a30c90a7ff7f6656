// Reads arbitrary bytes as a GIMP image: header, properties and the EXIF, XMP and metadata-document parasites.
#include "MetaFuzz.h"
#include "metadata/XcfMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TXcfMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
