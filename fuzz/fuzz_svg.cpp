// Reads arbitrary bytes as an SVG document: its size, title, description and the RDF block handed to the XMP reader.
#include "MetaFuzz.h"
#include "metadata/SvgMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TSvgMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
