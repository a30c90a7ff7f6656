#pragma once
// The import of version-3 data: offered once per start while no version-4 settings exist, it takes over the old
// settings, pattern list and method list. The old files are only read, never changed.

#include <string>

namespace qorv {

// The old program's file kinds, by the numbers it gave them.
enum class TOldFileKind {
  UndoListsFolder = 1,
  GlobalSettingsFile = 3,
  MethodsFile = 5,
  SettingsFile = 13,
  PatternListFile = 14,
};

class TVersionConvert {
 public:
  TVersionConvert() = delete;

  // Raises Exception "FileIndex key not supported" for any other value.
  static std::string GetOldFileName(TOldFileKind kind);
  // "location" 1 of the old "globalsettings.ini": the program folder + "Data/"; else the per-user configuration
  // folder + "Pemdrake/Qorvane 3/Data/".
  static std::string GetOldDataFolder();
  // True while "config.json" is missing and the old settings carry a version 3 "ver" (3880000..3999999), whose
  // text ("3.88") goes to Version.
  static bool HasOldVersion(std::string& version);
  // The pattern list (when the settings have none), the method list (when "methods.qorv" is missing; a failed
  // copy leaves none), then the settings (when "config.json" is missing).
  static void ConvertAll();
  // The old settings into the settings, which are then saved.
  static void ConvertSettings();
};

}  // namespace qorv
