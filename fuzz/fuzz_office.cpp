// Reads arbitrary bytes as a ZIP container with both document readers: Office Open XML and OpenDocument.
#include "MetaFuzz.h"
#include "metadata/OOXmlMeta.h"
#include "metadata/OdfMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = qorv::fuzz::Bytes(data, size);
  qorv::fuzz::LoadAndTouch<qorv::TOOXmlMeta>(bytes);
  qorv::fuzz::LoadAndTouch<qorv::TOdfMeta>(bytes);
  return 0;
}
