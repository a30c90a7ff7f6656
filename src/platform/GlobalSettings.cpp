/*
 * Reads the data folder's location setting; a Load that throws leaves Loaded false, so the next
 * EnsureLoaded tries again.
 */
#include "platform/GlobalSettings.h"

#include "platform/IniFile.h"
#include "platform/Stuff_AppFiles.h"

namespace qorv {

void TGlobalSettings::Load() {
  const TIniFile ini(GetAppFilePath(TAppFileKind::GlobalSettingsFile));
  Location = ini.ReadInteger("globalsettings", "location", 0);
  Loaded = true;
}

void TGlobalSettings::EnsureLoaded() {
  if (!Loaded) Load();
}

}  // namespace qorv
