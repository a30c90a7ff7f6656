#include "platform/FileAssociation.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/Paths.h"
#include "core/Stuff_AppFiles.h"
#include "core/Stuff_Text.h"
#include "core/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/Process.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

constexpr std::string_view kDesktopFileName = "QorvaneFile.desktop";
constexpr std::string_view kDefaultsGroup = "[Default Applications]";
constexpr std::size_t kMaxTextFile = std::size_t{1} << 20;
constexpr std::chrono::seconds kUpdateTimeout{30};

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

std::string ExecLineValue(std::string_view exe) { return EscapeDesktopString(ExecValue(exe)); }

std::string MimePackageText() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"") +
         kQorvMimeType +
         "\">\n"
         "    <comment>Qorvane file</comment>\n"
         "    <sub-class-of type=\"text/plain\"/>\n"
         "    <glob pattern=\"*.qorv\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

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

void RemoveFile(const std::string& path) {
  const TFileOpResult removed = DeletePath(path);
  if (!removed && removed.Error != ENOENT) throw Exception(removed.Message);
}

// The content of Path; nullopt when there is no such file.
std::optional<std::string> ReadIfExists(const std::string& path) {
  if (!PathExists(path)) return std::nullopt;
  return ReadWholeFile(path, kMaxTextFile);
}

bool IsGroupHeader(std::string_view line) { return TrimBlanks(line).starts_with('['); }

// The key of a "key=value" line, blanks around it dropped; "" for comments and other lines.
std::string_view KeyOf(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || TrimBlanks(line).starts_with('#')) return {};
  return TrimBlanks(line.substr(0, equals));
}

std::string_view ValueOf(std::string_view line) { return TrimBlanks(line.substr(line.find('=') + 1)); }

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (const std::string_view line : SplitLinesAtLF(text)) lines.emplace_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Our type's line of the defaults group without our entry: unchanged when it does not name it (another program's
// choice), nullopt when no other entry remains.
std::optional<std::string> WithoutOurEntry(const std::string& line) {
  std::string rest;
  bool named = false;
  std::string_view value = ValueOf(line);
  while (!value.empty()) {
    const std::size_t semicolon = value.find(';');
    const std::string_view entry = TrimBlanks(value.substr(0, semicolon));
    if (entry == kDesktopFileName)
      named = true;
    else if (!entry.empty())
      rest += std::string(entry) + ";";
    value = semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
  }
  if (!named) return line;
  if (rest.empty()) return std::nullopt;
  return std::string(kQorvMimeType) + "=" + rest;
}

// The lines of mimeapps.list with our type's default set to our desktop entry (Set), or with our entry taken out
// of it. Every other line stays as it was.
std::vector<std::string> EditDefaults(std::vector<std::string> lines, bool set) {
  const std::string ours = std::string(kQorvMimeType) + "=" + std::string(kDesktopFileName) + ";";
  std::size_t group = 0;
  while (group < lines.size() && TrimBlanks(lines[group]) != kDefaultsGroup) ++group;
  if (group == lines.size()) {
    if (!set) return lines;
    if (!lines.empty() && !TrimBlanks(lines.back()).empty()) lines.emplace_back();
    lines.emplace_back(kDefaultsGroup);
    lines.push_back(ours);
    return lines;
  }
  std::size_t insertAt = group + 1;
  bool written = false;
  for (std::size_t i = group + 1; i < lines.size() && !IsGroupHeader(lines[i]);) {
    if (!SameTextAscii(KeyOf(lines[i]), kQorvMimeType)) {
      if (!TrimBlanks(lines[i]).empty()) insertAt = i + 1;
      ++i;
      continue;
    }
    // Of several lines for our type (which the format does not allow) the first one is set, the others go.
    std::optional<std::string> replacement = set ? (written ? std::nullopt : std::optional(ours))
                                                 : WithoutOurEntry(lines[i]);
    written = written || set;
    if (replacement) {
      lines[i] = std::move(*replacement);
      insertAt = i + 1;
      ++i;
    } else {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (set && !written) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), ours);
  return lines;
}

void WriteDefaults(bool set) {
  const std::string path = MimeAppsPath();
  const std::optional<std::string> old = ReadIfExists(path);
  if (!old && !set) return;
  const std::string text = JoinLines(EditDefaults(Lines(old.value_or("")), set));
  if (text == old) return;
  CreateFolderOf(path);
  WriteFileAtomic(path, text);
}

// The Exec value of the desktop entry's main group; nullopt when it has none.
std::optional<std::string> ReadExecValue(std::string_view desktopFile) {
  bool inMainGroup = false;
  for (const std::string_view line : SplitLinesAtLF(desktopFile)) {
    if (IsGroupHeader(line)) {
      inMainGroup = TrimBlanks(line) == "[Desktop Entry]";
    } else if (inMainGroup && KeyOf(line) == "Exec") {
      return std::string(ValueOf(line));
    }
  }
  return std::nullopt;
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
  const std::string package = MimePackagePath();
  CreateFolderOf(package);
  WriteFileAtomic(package, MimePackageText());
  const std::string desktopFile = DesktopFilePath();
  CreateFolderOf(desktopFile);
  WriteFileAtomic(desktopFile, DesktopFileText(ExePath_));
  WriteDefaults(true);
  NotifyAssocChanged();
}

void TFileAssociation::Unassociate() {
  RemoveFile(MimePackagePath());
  RemoveFile(DesktopFilePath());
  WriteDefaults(false);
  NotifyAssocChanged();
}

bool TFileAssociation::IsAssociated() const {
  try {
    if (!IsRegularFile(MimePackagePath())) return false;
    const std::optional<std::string> desktopFile = ReadIfExists(DesktopFilePath());
    if (!desktopFile) return false;
    const std::optional<std::string> exec = ReadExecValue(*desktopFile);
    return exec && Utf8Lower(*exec) == Utf8Lower(ExecLineValue(ExePath_));
  } catch (const Exception&) {
    return false;  // an unreadable entry opens nothing
  }
}

void NotifyAssocChanged() {
  const std::string data = XdgDataHome();
  RunIfInstalled("update-mime-database", data + "mime");
  RunIfInstalled("update-desktop-database", data + "applications");
}

}  // namespace qorv
