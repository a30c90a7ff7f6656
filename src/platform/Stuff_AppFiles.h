#pragma once
// Where the programs keep their own files. Every such path comes from GetAppFilePath; nothing else builds one.
//
// Two places: the program folder (the running executable's folder, holding what ships with the program and the
// machine-wide "globalsettings" file) and the data folder (what the user's work produces): per user under
// $XDG_CONFIG_HOME, or "QvdData/" beside the program when "globalsettings" says location=1 (portable). Shipped
// resources are found beside the program or, for an installed program, in <program folder>/../share/qorvane/; the
// user guide in "doc/" beside the program or in <program folder>/../share/doc/qorvane/.
// Folders carry a trailing "/".

#include <cstdint>
#include <string>
#include <vector>

namespace qorv {

inline constexpr char ProgramName[] = "Qorvane";
// The installed desktop entry's id (<id>.desktop), which also names the MIME package and the icon.
inline constexpr char kDesktopEntryId[] = "example.pemdrake.Qorvane";
inline constexpr char ProgramTitle[] = "Qorvane 4.11";
// Major, two digits of minor, four further digits.
inline constexpr int ProgramVersion = 4110000;
// Where users read more about the program.
inline constexpr char ProgramWebAddress[] = "https://pemdrake.example/qorvane";
// Kept invalid on Linux too, so that names and presets stay portable.
inline constexpr char InvalidFileNameChars[] = "<>:\"/\\|*?";

enum class TAppFileKind : std::uint8_t {
  DataFolder,           // the data folder itself
  UndoListsFolder,      // data folder + "UndoLists/"
  LangFolder,           // program resources: "Lang/"
  GlobalSettingsFile,   // program resources: "globalsettings" (INI, no extension)
  PresetsFolder,        // program resources: "BatchMethods/"
  LastMethodsFile,      // data folder + "methods.qorv", the method list of the previous run
  UpdateStateFile,      // data folder + "update" (INI, no extension)
  WriteableFieldsFile,  // program resources: "writeable.txt"
  ProgramFolder,        // the executable's folder
  SettingsFile,         // data folder + "config.json"
  IconFile,             // program resources: "Qorvane.svg", the program's icon
  UserGuideFolder,      // the user guide's HTML pages
  UserPresetsFolder,    // data folder + "BatchMethods/", where the user's own method lists go by default; created
  IconThemeFolder,      // the "hicolor" icon theme that holds the program's icon in PNG sizes
};

// The path of Kind, whether or not it exists. Every kind but GlobalSettingsFile first computes the data folder
// (once per run, see ReadDataFolder), so that reading "globalsettings" never needs it.
// Raises Exception "Unknown file type" for a value outside the enum, and Exception when the data folder
// cannot be created.
std::string GetAppFilePath(TAppFileKind kind);

// The presets to offer: Recent as it stands, then the method lists that ship with the program (the "*.qorv" files
// of the presets folder, in natural order of their names) that Recent does not name.
std::vector<std::string> PresetChoices(const std::vector<std::string>& recent);

// The running program's own executable (the maintenance runs start it again).
std::string GetExeFileName();

// The data folder that "globalsettings" selects now, created with every missing folder on its path.
std::string ReadDataFolder();

// 1: the program folder + "QvdData/"; anything else: the per-user folder
// ($XDG_CONFIG_HOME, else ~/.config) + "Pemdrake/Qorvane 4/Data/". Creates nothing.
std::string GetDataFolder(int location);

// Forgets the cached data folder, so that the next GetAppFilePath works it out again from "globalsettings".
// For the settings dialog after the location changed; the folder on disk is left alone.
void ClearCachedDataFolder();

// "Installed": the program folder is not writable or lies under /usr, so the data location may not change.
bool IsProgramInProgramFiles();

// Copies the tree Source into Dest (created with every missing folder), overwriting files of the same name.
// Names starting with "." are hidden and skipped, files and folders alike; links to folders are not entered and
// only regular files are copied. Files keep their modification time unless ResetTimes. Failures are ignored.
void CopyFolder(const std::string& source, const std::string& dest, bool resetTimes);

// "4.11" for 4110000: the first two of eight digits (blank-padded) as the major number, the next two as the minor.
// Raises EConvertError when the major part is not a number (a version below 1000000).
std::string FormatVersionNumber(int version);
// "4.11.00" for 4110000: FormatVersionNumber and, after a ".", the next two of the eight digits.
std::string FormatVersionNumberLong(int version);

// TMPDIR, else TEMP, else TMP, else "/tmp", with a trailing "/". Shared with other programs: put files in
// GetPrivateTempFolder instead.
std::string GetTempFolder();

// A folder of this process's own (mode 0700) under GetTempFolder, made with mkdtemp on first use and removed with
// its content when the process ends normally. Raises Exception when it cannot be made.
std::string GetPrivateTempFolder();

namespace appfiles::testing {

// Empties both cached folders and makes ExeFolder the program folder ("" goes back to the real one), so that tests
// never touch the "globalsettings" beside the built programs.
void ResetAppFolders(const std::string& exeFolder);

}  // namespace appfiles::testing

}  // namespace qorv
