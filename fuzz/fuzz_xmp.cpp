// Reads arbitrary bytes as an XMP packet, and as two chunks of an extended XMP packet.
#include "MetaFuzz.h"
#include "metadata/Xmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = qorv::fuzz::Bytes(data, size);
  qorv::fuzz::LoadAndTouch<qorv::TXmp>(bytes);
  qorv::TXmpExtended extended;
  extended.MaxLength = 1 << 16;
  for (int chunk = 0; chunk < 2; ++chunk) {
    qorv::TMetaStream stream = qorv::TMetaStream::FromBytes(bytes);
    try {
      extended.LoadFromStream(stream);
    } catch (const qorv::Exception&) {
    }
  }
  if (extended.Buffer.size() > static_cast<std::size_t>(extended.MaxLength)) __builtin_trap();
  qorv::fuzz::Touch(extended);
  return 0;
}
