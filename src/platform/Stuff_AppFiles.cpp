/*
 * Finds the folders and files the program works with and copies folder trees. Most lookups go
 * through GetAppFilePath, which joins fixed names to one of two base folders: the program's own,
 * taken from the running executable, and the data folder, whose place depends on the global
 * settings. Both bases are looked up on first use and then kept in strings that threads share
 * under one mutex. Folder strings end in "/", so names are appended directly. The rest formats
 * version numbers and supplies temporary folders.
 */
#include "platform/Stuff_AppFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/Errors.h"
#include "platform/GlobalSettings.h"
#include "base/MergeSort.h"
#include "base/Paths.h"
#include "base/Stuff_Numbers.h"
#include "platform/FileOps.h"
#include "platform/SystemError.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace fs = std::filesystem;

std::string GetExeFileName() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) throw Exception(fmt::format("Cannot find the program file: {}", SystemErrorText(errno)));
    // readlink cuts a long path off without an error, so a completely filled buffer may hold only
    // part of it. A path of 255 bytes is accepted at once; one of 256 goes round again with 512.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

namespace {

// The batch runner asks for the undo-lists folder from its own thread.
std::mutex g_mutex;
// Both are guarded by g_mutex; empty means not looked up yet.
std::string g_exeFolder;
std::string g_dataFolder;

// The mutex is not recursive, so nothing called under the lock may ask for these folders again. If
// the lookup throws, the string stays empty and the next call tries anew.
std::string ExeFolder() {
  const std::lock_guard lock(g_mutex);
  if (g_exeFolder.empty()) g_exeFolder = ExtractFilePath(GetExeFileName());
  return g_exeFolder;
}

std::string CachedDataFolder() {
  {
    const std::lock_guard lock(g_mutex);
    if (!g_dataFolder.empty()) return g_dataFolder;
  }
  // Not under the lock: reading "globalsettings" asks for the program folder. Two threads that race here both
  // arrive at the same folder.
  std::string folder = ReadDataFolder();
  const std::lock_guard lock(g_mutex);
  // The first thread to get here decides; a later one drops its own result and returns the stored
  // one.
  if (g_dataFolder.empty()) g_dataFolder = std::move(folder);
  return g_dataFolder;
}

// Links are followed, so a dangling link counts as absent, as does a path that stat cannot reach.
bool PathExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

// A shipped file or folder: Name beside the program when it is there, else Installed (relative to the prefix)
// where an installed program keeps it, else beside the program again (where a new "globalsettings" gets written).
std::string ResourcePath(const std::string& exeFolder, std::string_view name, std::string_view installed) {
  std::string beside = exeFolder + std::string(name);
  if (PathExists(beside)) return beside;
  // With the program in "/usr/bin/", "Lang/" is tried as "/usr/bin/Lang/" and then as
  // "/usr/bin/../share/qorvane/Lang/".
  std::string shared = NormalizePath(exeFolder + "../" + std::string(installed));
  if (PathExists(shared)) return shared;
  return beside;
}

std::string ProgramResource(const std::string& exeFolder, std::string_view name) {
  return ResourcePath(exeFolder, name, "share/qorvane/" + std::string(name));
}

// Replaces DestFolder + Name with a copy of the regular file Source. The copy is made under a hidden name in
// DestFolder and renamed over the old file, so an interrupted copy never leaves half a file under that name.
void ReplaceWithCopy(const std::string& source, const std::string& destFolder, const std::string& name,
                     bool resetTimes) {
  static std::atomic<unsigned> counter{0};
  // Process id and counter keep the names of parallel copies apart. Being in the destination
  // folder keeps the rename within one file system, and the leading dot makes CopyTree pass over
  // leftovers.
  const std::string temp = fmt::format("{}.qorvcopy-{}-{}", destFolder, getpid(), ++counter);
  if (!CopyFile(source, temp)) return;
  // A null times argument sets both accessed and modified time to now; doing it before the rename
  // means the final name never shows the old times.
  if (resetTimes) utimensat(AT_FDCWD, temp.c_str(), nullptr, 0);
  if (std::rename(temp.c_str(), (destFolder + name).c_str()) != 0) unlink(temp.c_str());
}

// Source and dest must end in "/". The copy is best effort: an entry that cannot be examined or
// copied is passed over without a report, and files found only in dest stay. Links to folders are
// not entered, while a link to a file is copied as the file's content.
void CopyTree(const std::string& source, const std::string& dest, bool resetTimes, const std::string& destRoot) {
  if (!ForceDirectories(dest)) return;
  std::error_code ec;
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;
    std::error_code statEc;
    const fs::file_status status = it->status(statEc);  // links followed
    if (statEc) continue;
    if (fs::is_directory(status)) {
      // A destination inside the source would otherwise be copied into itself without end.
      if (it->is_symlink(statEc) || SameFile(it->path().string(), destRoot)) continue;
      CopyTree(source + name + "/", dest + name + "/", resetTimes, destRoot);
    } else if (fs::is_regular_file(status)) {
      ReplaceWithCopy(source + name, dest, name, resetTimes);
    }
  }
}

// Made on first use; removed at a normal end of the process that made it (not in a child that inherits it).
struct TPrivateTempFolder {
  std::string Path;
  pid_t Owner = 0;

  TPrivateTempFolder() {
    const std::string base = GetTempFolder();
    std::string templ = base + "qorvane-XXXXXX";
    if (!mkdtemp(templ.data())) {
      // Kept at once, since building the message may change errno.
      const int error = errno;
      throw Exception(fmt::format("Could not create a temporary folder in \"{}\": {}", base, SystemErrorText(error)));
    }
    Path = templ + "/";
    Owner = getpid();
  }
  ~TPrivateTempFolder() {
    if (getpid() != Owner) return;
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;
};

}  // namespace

std::string GetAppFilePath(TAppFileKind kind) {
  const std::string exe = ExeFolder();
  // The data folder is found by loading the global settings, so the path of that settings file
  // must not depend on it. Every other kind resolves the data folder first, even one beside the
  // program, and can therefore create it or throw.
  const std::string data = kind == TAppFileKind::GlobalSettingsFile ? std::string() : CachedDataFolder();
  switch (kind) {
    case TAppFileKind::DataFolder: return data;
    case TAppFileKind::UndoListsFolder: return data + "UndoLists/";
    case TAppFileKind::LangFolder: return ProgramResource(exe, "Lang/");
    case TAppFileKind::GlobalSettingsFile: return ProgramResource(exe, "globalsettings");
    case TAppFileKind::PresetsFolder: return ProgramResource(exe, "BatchMethods/");
    case TAppFileKind::LastMethodsFile: return data + "methods.qorv";
    case TAppFileKind::UpdateStateFile: return data + "update";
    case TAppFileKind::WriteableFieldsFile: return ProgramResource(exe, "writeable.txt");
    case TAppFileKind::ProgramFolder: return exe;
    case TAppFileKind::SettingsFile: return data + "config.json";
    case TAppFileKind::IconFile: return ProgramResource(exe, "Qorvane.svg");
    case TAppFileKind::UserGuideFolder: return ResourcePath(exe, "doc/", "share/doc/qorvane/");
    case TAppFileKind::IconThemeFolder: return ResourcePath(exe, "icons/hicolor/", "share/icons/hicolor/");
    case TAppFileKind::UserPresetsFolder: {
      // The save dialog starts there, so it has to exist.
      std::string folder = data + "BatchMethods/";
      if (const TFileOpResult made = ForceDirectories(folder); !made) throw Exception(made.Message);
      return folder;
    }
  }
  throw Exception("Unknown file type");
}

// Recent entries come first in their given order, then the bundled presets in natural order. A
// preset is left out only when its path matches a recent one exactly; an unreadable folder just
// adds nothing.
std::vector<std::string> PresetChoices(const std::vector<std::string>& recent) {
  std::vector<std::string> bundled;
  std::error_code ec;
  const std::string folder = GetAppFilePath(TAppFileKind::PresetsFolder);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string path = folder + it->path().filename().string();
    if (it->path().extension() == ".qorv" && it->is_regular_file(ec) &&
        std::find(recent.begin(), recent.end(), path) == recent.end())
      bundled.push_back(std::move(path));
  }
  MergeSort(bundled.begin(), bundled.end(),
            [](const std::string& a, const std::string& b) { return NaturalCompareText(a, b); });
  std::vector<std::string> choices = recent;
  choices.insert(choices.end(), bundled.begin(), bundled.end());
  return choices;
}

// Goes past the cache and loads the settings anew on each call.
std::string ReadDataFolder() {
  TGlobalSettings settings;
  settings.Load();
  std::string folder = GetDataFolder(settings.Location);
  if (const TFileOpResult made = ForceDirectories(folder); !made) throw Exception(made.Message);
  return folder;
}

// Only 1 selects the folder beside the program; any other value means the user's configuration
// folder.
std::string GetDataFolder(int location) {
  if (location == 1) return ExeFolder() + "QvdData/";
  return XdgConfigHome() + "Pemdrake/Qorvane 4/Data/";
}

void ClearCachedDataFolder() {
  const std::lock_guard lock(g_mutex);
  g_dataFolder.clear();
}

bool IsProgramInProgramFiles() {
  const std::string exe = ExeFolder();
  return exe.starts_with("/usr/") || access(exe.c_str(), W_OK) != 0;
}

void CopyFolder(const std::string& source, const std::string& dest, bool resetTimes) {
  // An empty path would stand for the root folder.
  if (source.empty() || dest.empty()) return;
  const std::string destRoot = IncludeTrailingPathDelimiter(dest);
  CopyTree(IncludeTrailingPathDelimiter(source), destRoot, resetTimes, destRoot);
}

// Padding to eight characters puts the major number in the first two and the minor in the next
// two: 4050300 becomes " 4050300" and gives "4.05". A positive number below 1000000 leaves the
// major part blank and raises EConvertError.
std::string FormatVersionNumber(int version) {
  const std::string text = fmt::format("{:>8}", version);
  std::string_view major = std::string_view(text).substr(0, 2);
  const std::string_view minor = std::string_view(text).substr(2, 2);
  while (major.starts_with(' ')) major.remove_prefix(1);
  int majorNumber = 0;
  const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), majorNumber);
  if (major.empty() || error != std::errc() || end != major.data() + major.size()) {
    throw EConvertError(fmt::format("\"{}\" is not a valid version number", version));
  }
  return fmt::format("{}.{}", majorNumber, minor);
}

// Adds the fifth and sixth characters, so 4050300 gives "4.05.03"; the last two digits are not
// shown.
std::string FormatVersionNumberLong(int version) {
  return FormatVersionNumber(version) + "." + fmt::format("{:>8}", version).substr(4, 2);
}

std::string GetTempFolder() {
  for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
    const char* value = std::getenv(name);
    if (value && *value) return IncludeTrailingPathDelimiter(value);
  }
  return "/tmp/";
}

std::string GetPrivateTempFolder() {
  // Initialised once even when threads race; if the constructor throws, the next call tries again.
  static const TPrivateTempFolder folder;
  return folder.Path;
}

namespace appfiles::testing {

void ResetAppFolders(const std::string& exeFolder) {
  const std::lock_guard lock(g_mutex);
  g_exeFolder = exeFolder.empty() ? std::string() : IncludeTrailingPathDelimiter(exeFolder);
  // The data folder may lie beside the program, so it has to be found again too.
  g_dataFolder.clear();
}

}  // namespace appfiles::testing

}  // namespace qorv
