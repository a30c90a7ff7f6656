// Reads arbitrary bytes as a TIFF file with each header magic of the family (TIFF, ORF, RW2): IFDs, sub-IFDs,
// the maker note and the embedded XMP and IPTC blocks.
#include "MetaFuzz.h"
#include "metadata/Exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = qorv::fuzz::Bytes(data, size);
  qorv::fuzz::LoadAndTouch<qorv::TTiffMeta>(bytes);
  qorv::fuzz::LoadAndTouch<qorv::TOrfMeta>(bytes);
  qorv::fuzz::LoadAndTouch<qorv::TRW2Meta>(bytes);
  return 0;
}
