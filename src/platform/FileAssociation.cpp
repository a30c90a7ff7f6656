/*
 * Registers the program with the desktop as the opener of its file type, working with plain files
 * under the user's XDG folders. Associate writes a MIME package, a desktop entry and a
 * default-application line in that order, then has the desktop's caches rebuilt; Unassociate
 * undoes the same steps. Both do without a stored state: IsAssociated judges by the files on disk
 * and the Exec line in them. Failed file operations become exceptions, so a failing step ends the
 * call before the later ones run.
 */
#include "platform/FileAssociation.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

#include "MimePackage.h"  // generated from resources/desktop
#include "base/Errors.h"
#include "platform/IniFile.h"
#include "base/Paths.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/Process.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

constexpr std::string_view kDesktopFileName = "QorvaneFile.desktop";
constexpr std::string_view kDefaultsGroup = "Default Applications";
constexpr std::chrono::seconds kUpdateTimeout{30};

// The XDG folder strings must end with "/", as the rest is appended directly.
std::string MimePackagePath() { return XdgDataHome() + "mime/packages/QorvaneFile.xml"; }
std::string DesktopFilePath() { return XdgDataHome() + "applications/" + std::string(kDesktopFileName); }
std::string MimeAppsPath() { return XdgConfigHome() + "mimeapps.list"; }

// A value of the desktop-entry string type: backslash escapes for the characters a line cannot hold.
std::string EscapeDesktopString(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  // A reader drops blanks after "=", so a leading space must be written as "\s"; later spaces can
  // stay.
  if (out.starts_with(' ')) out.replace(0, 1, "\\s");
  return out;
}

// The Exec value as the desktop reads it: the program as one quoted argument, then the opened file. Inside the
// quotes the shell's special characters are escaped, and "%" is doubled so that it is no field code.
std::string ExecValue(std::string_view exe) {
  std::string out = "\"";
  for (const char c : exe) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\" %f";
}

// Two layers of escaping, and their order matters: Exec quoting first, then the string escapes,
// which double the backslashes of the first. The path /opt/a$b becomes "/opt/a\$b" %f and then
// "/opt/a\\$b" %f. IsAssociated compares with this same result, so a change here makes entries
// written earlier count as not associated.
std::string ExecLineValue(std::string_view exe) { return EscapeDesktopString(ExecValue(exe)); }

std::string DesktopFileText(std::string_view exe) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + std::string(ProgramName) + "\n"
         "Exec=" + ExecLineValue(exe) + "\n"
         "Icon=" + EscapeDesktopString(GetAppFilePath(TAppFileKind::IconFile)) + "\n"
         "MimeType=" + std::string(kQorvMimeType) + ";\n"
         "NoDisplay=true\n"
         "Terminal=false\n";
}

void CreateFolderOf(const std::string& path) {
  if (const TFileOpResult made = ForceDirectories(ExtractFilePath(path)); !made) throw Exception(made.Message);
}

// A file that is already gone counts as removed, so Unassociate can be repeated or finish a
// half-done run.
void RemoveFile(const std::string& path) {
  const TFileOpResult removed = DeletePath(path);
  if (!removed && removed.Error != ENOENT) throw Exception(removed.Message);
}

// The default application's value without our entry; nullopt when it does not name our entry (it is another
// program's choice then), "" when no other entry remains.
std::optional<std::string> WithoutOurEntry(std::string_view value) {
  // For "a.desktop; QorvaneFile.desktop" the first pass keeps "a.desktop;", the second has no
  // semicolon left, takes the remainder and sets named, and the result is "a.desktop;". Empty
  // items are dropped.
  std::string rest;
  bool named = false;
  while (!value.empty()) {
    const std::size_t semicolon = value.find(';');
    const std::string_view entry = TrimBlanks(value.substr(0, semicolon));
    if (entry == kDesktopFileName)
      named = true;
    else if (!entry.empty())
      rest += std::string(entry) + ";";
    value = semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
  }
  if (!named) return std::nullopt;
  return rest;
}

void RunIfInstalled(const std::string& program, const std::string& folder) {
  const std::string exe = FindProgramOnPath(program);
  if (exe.empty() || !IsDirectory(folder)) return;
  std::string output;
  RunProcess(exe, {folder}, kUpdateTimeout, output);
}

}  // namespace

TFileAssociation::TFileAssociation(std::string exePath) : ExePath_(std::move(exePath)) {}

void TFileAssociation::Associate() {
  if (IsRegisteredByInstallation()) return;
  const std::string package = MimePackagePath();
  CreateFolderOf(package);
  // The default is set last, so a failed write here or below never leaves it naming an entry that
  // was not written.
  WriteFileAtomic(package, kMimePackageText);
  const std::string desktopFile = DesktopFilePath();
  CreateFolderOf(desktopFile);
  WriteFileAtomic(desktopFile, DesktopFileText(ExePath_));
  const std::string defaultsPath = MimeAppsPath();
  TIniFile defaults(defaultsPath);
  const std::string ours = std::string(kDesktopFileName) + ";";
  // The user's shared list is rewritten only when the value differs; ours then replaces the whole
  // value, including other programs' entries.
  if (defaults.ReadString(kDefaultsGroup, kQorvMimeType, "") != ours) {
    defaults.WriteString(kDefaultsGroup, kQorvMimeType, ours);
    CreateFolderOf(defaultsPath);
    defaults.UpdateFile();
  }
  NotifyAssocChanged();
}

void TFileAssociation::Unassociate() {
  RemoveFile(MimePackagePath());
  RemoveFile(DesktopFilePath());
  if (const std::string defaultsPath = MimeAppsPath(); PathExists(defaultsPath)) {
    TIniFile defaults(defaultsPath);
    const std::optional<std::string> rest =
        WithoutOurEntry(defaults.ReadString(kDefaultsGroup, kQorvMimeType, ""));
    // Without our entry in the value the file is left unwritten.
    if (rest) {
      if (rest->empty())
        defaults.DeleteKey(kDefaultsGroup, kQorvMimeType);
      else
        defaults.WriteString(kDefaultsGroup, kQorvMimeType, *rest);
      defaults.UpdateFile();
    }
  }
  NotifyAssocChanged();
}

bool TFileAssociation::IsRegisteredByInstallation() const {
  // For /usr/bin/app this is /usr/bin/../share/, that is /usr/share/. Both sides of the comparison
  // are normalized, so that spelling does not matter.
  const std::string share = NormalizePath(ExtractFilePath(ExePath_) + "../share/");
  const std::string id = kDesktopEntryId;
  // The first data folder that matches decides, even when a file is missing there. The installed
  // files go by kDesktopEntryId, not by the per-user file name.
  for (const std::string& dir : XdgDataDirs())
    if (NormalizePath(dir) == share)
      return IsRegularFile(share + "mime/packages/" + id + ".xml") &&
             IsRegularFile(share + "applications/" + id + ".desktop");
  return false;
}

bool TFileAssociation::IsAssociated() const {
  if (IsRegisteredByInstallation()) return true;
  try {
    if (!IsRegularFile(MimePackagePath())) return false;
    const std::string desktopFile = DesktopFilePath();
    if (!IsRegularFile(desktopFile)) return false;
    // The default-application line is not consulted here.
    const std::string exec = TIniFile(desktopFile).ReadString("Desktop Entry", "Exec", "");
    return Utf8Lower(exec) == Utf8Lower(ExecLineValue(ExePath_));
  } catch (const Exception&) {
    return false;  // an unreadable entry opens nothing
  }
}

void NotifyAssocChanged() {
  const std::string data = XdgDataHome();
  // Takes the parent "mime" folder, not "packages" inside it. Each program is looked up on its
  // own, so a missing one skips only its own step.
  RunIfInstalled("update-mime-database", data + "mime");
  RunIfInstalled("update-desktop-database", data + "applications");
}

}  // namespace qorv
