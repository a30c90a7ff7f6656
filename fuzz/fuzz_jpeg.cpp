// Reads arbitrary bytes as a JPEG file, with its JFIF, XMP, extended XMP, EXIF, IPTC and JPS blocks.
#include "MetaFuzz.h"
#include "metadata/JpegMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TJpegMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
