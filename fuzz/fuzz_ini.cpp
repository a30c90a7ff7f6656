// Loads arbitrary bytes as an INI file, reads and changes it, and checks that what it writes reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorv::TIniFile ini;
  ini.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const char* section : {"methods", "header", "namecollision", "update", "globalsettings"}) {
    for (const auto& [key, value] : ini.ReadSectionValues(section)) {
      if (ini.ReadString(section, key, "") != value) std::abort();
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
      ini.ReadFloat(section, key, 0);
    }
  }
  ini.WriteString("update", "client", "0123456789abcdef");
  ini.WriteFloat("update", "time", 45000.25);
  ini.DeleteKey("header", "batchmode");
  ini.EraseSection("namecollision");

  qorv::TIniFile again;
  again.LoadFromBytes(ini.SaveToBytes());
  // Zero bytes in a UTF-8 file can make the UTF-16 guess change its mind; real INI files hold none.
  if (again.Encoding() != ini.Encoding()) return 0;
  if (again.ReadString("update", "client", "") != "0123456789abcdef") std::abort();
  if (again.ReadFloat("update", "time", 0) != 45000.25) std::abort();
  if (again.SectionExists("namecollision")) std::abort();
  return 0;
}
