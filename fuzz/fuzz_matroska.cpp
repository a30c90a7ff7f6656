// Reads arbitrary bytes as a Matroska file's elements up to the first cluster.
#include "MetaFuzz.h"
#include "metadata/MatroskaMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::fuzz::LoadAndTouch<qorv::TMatroskaMeta>(qorv::fuzz::Bytes(data, size));
  return 0;
}
