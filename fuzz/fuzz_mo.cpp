// Reads arbitrary bytes as a .mo translation file: every text handed out must lie inside the input, and the
// translations kept must never add up to more than the input holds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "items/MoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto inside = [&](std::string_view part) {
    return part.empty() || (part.data() >= bytes.data() && part.data() + part.size() <= bytes.data() + size);
  };
  qorv::ReadMoMessages(bytes, [&](const qorv::TMoMessage& m) {
    if (!inside(m.Context) || !inside(m.Original) || !inside(m.Translation)) std::abort();
  });
  std::size_t kept = 0;
  for (const auto& entry : qorv::MoTranslations(bytes)) kept += entry.second.size();
  if (kept > size) std::abort();
  return 0;
}
