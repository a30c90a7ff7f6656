#pragma once
// The machine-wide "globalsettings" INI in the program folder: it says where the data folder lies.

namespace qorv {

class TGlobalSettings {
 public:
  // 1: the data folder beside the program (portable); anything else: the per-user folder. 0 when the file or the
  // value is missing or not a number.
  int Location = 0;
  bool Loaded = false;

  // Reads [globalsettings] location from the file. Raises Exception when the file exists but cannot be read.
  void Load();
  void EnsureLoaded();
};

}  // namespace qorv
