#include "platform/ShellRegistration.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FileAssociation.h"
#include "platform/HandOver.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

constexpr const char* kCaption = "Add to Qorvane";
constexpr const char* kComment = "Add selected items to Qorvane";
constexpr const char* kEntryName = "QorvGUID_ContextMenuEntry64";

std::string KioFile() { return XdgDataHome() + "kio/servicemenus/" + kEntryName + ".desktop"; }
std::string NemoFile() { return XdgDataHome() + "nemo/actions/" + kEntryName + ".nemo_action"; }
std::string NautilusScript() { return XdgDataHome() + "nautilus/scripts/" + kCaption; }
std::string CajaScript() { return XdgConfigHome() + "caja/scripts/" + kCaption; }

// One argument of an Exec key: quoted as the Desktop Entry rules ask, then escaped as any string value is.
std::string ExecArgument(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void WriteEntry(const std::string& file, const std::string& text, bool executable) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  WriteFileAtomic(file, text);
  if (executable && ::chmod(file.c_str(), 0755) != 0) throw Exception("Could not make executable: " + file);
}

// The helper lies off the PATH with the editor module: lib/qorvane beside bin/ when installed, below the programs'
// folder in the build tree.
std::string HelperPath(const std::string& program) {
  const std::filesystem::path folder = std::filesystem::path(program).parent_path();
  std::error_code ec;
  for (const char* up : {"../", ""}) {
    const std::filesystem::path helper = (folder / up / "lib/qorvane/qorvcm64").lexically_normal();
    if (std::filesystem::is_regular_file(helper, ec)) return helper.string();
  }
  return (folder / "../lib/qorvane/qorvcm64").lexically_normal().string();
}

}  // namespace

std::vector<std::string> TShellRegistration::ContextMenuFiles() {
  return {KioFile(), NemoFile(), NautilusScript(), CajaScript()};
}

bool TShellRegistration::IsContextMenuRegistered() {
  std::error_code ec;
  for (const std::string& file : ContextMenuFiles())
    if (!std::filesystem::is_regular_file(file, ec)) return false;
  return true;
}

void TShellRegistration::RegisterContextMenu() {
  const std::string program = GetExeFileName();
  const std::string helper = HelperPath(program);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(helper, ec)) throw Exception("The helper program is missing: " + helper);
  handover::WriteProgramPath(program);
  const std::string exec = ExecArgument(helper) + " %F";
  WriteEntry(KioFile(),
             std::string("[Desktop Entry]\nType=Service\nMimeType=all/all;\nActions=AddToQorvane;\n"
                         "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n\n[Desktop Action AddToQorvane]\nName=") +
                 kCaption + "\nComment=" + kComment + "\nExec=" + exec + "\n",
             true);
  WriteEntry(NemoFile(),
             std::string("[Nemo Action]\nName=") + kCaption + "\nComment=" + kComment + "\nExec=" + exec +
                 "\nSelection=notnone\nExtensions=any;\n",
             false);
  const std::string script = "#!/bin/sh\n# " + std::string(kComment) + "\nexec " + ShellQuoted(helper) + " \"$@\"\n";
  WriteEntry(NautilusScript(), script, true);
  WriteEntry(CajaScript(), script, true);
}

void TShellRegistration::UnregisterContextMenu() {
  for (const std::string& file : ContextMenuFiles()) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) throw Exception("Could not remove " + file + ": " + ec.message());
  }
}

bool TShellRegistration::IsFileAssociationRegistered() { return TFileAssociation(GetExeFileName()).IsAssociated(); }

bool TShellRegistration::IsFileAssociationInstalled() {
  return TFileAssociation(GetExeFileName()).IsRegisteredByInstallation();
}

}  // namespace qorv
