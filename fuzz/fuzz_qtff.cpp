// Reads arbitrary bytes as a QuickTime/ISO media file, with the EXIF and XMP of its HEIF items and "XMP_" boxes.
#include "MetaFuzz.h"
#include "metadata/QtffMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TQtffMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
