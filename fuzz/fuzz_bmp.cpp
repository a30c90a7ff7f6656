// Reads arbitrary bytes as a bitmap, an icon and a Photoshop document (with its IPTC, EXIF and XMP resources).
#include "MetaFuzz.h"
#include "metadata/BmpMeta.h"
#include "metadata/IcoMeta.h"
#include "metadata/PsdMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = qorv::fuzz::Bytes(data, size);
  qorv::fuzz::LoadAndTouch<qorv::TBmpMeta>(bytes);
  qorv::fuzz::LoadAndTouch<qorv::TIcoMeta>(bytes);
  qorv::fuzz::LoadAndTouch<qorv::TPsdMeta>(bytes);
  return 0;
}
