// Reads arbitrary bytes as a JPEG 2000 or JPEG XL container: the box walk, nested header boxes, "xml " boxes and
// the movie of Motion JPEG 2000.
#include "MetaFuzz.h"
#include "metadata/Jpeg2000Meta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TJpeg2000Meta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
