#include "platform/ShellRegistration.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FileAssociation.h"
#include "platform/HandOver.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

// The entry's texts, English first; the file managers pick the desktop's language from the entry files.
struct TEntryTexts {
  std::string_view Language;
  std::string_view Caption;
  std::string_view Comment;
};
constexpr TEntryTexts kEntryTexts[] = {
    {"", "Add to Qorvane", "Add selected items to Qorvane"},
    {"de", "Zu Qorvane hinzuf\xC3\xBCgen", "Ausgew\xC3\xA4hlte Elemente zu Qorvane hinzuf\xC3\xBCgen"},
};
constexpr const char* kEntryName = "QorvGUID_ContextMenuEntry64";

// The desktop's language as gettext finds it, without region, code set or variant: the locale's, or the first of
// LANGUAGE's list unless the locale is "C".
std::string_view DesktopLanguage() {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") return {};
  if (const char* list = std::getenv("LANGUAGE"); list && *list) locale = list;
  return locale.substr(0, locale.find_first_of("_.@:"));
}

// A script's file name is its entry in the menu, so it is named in the desktop's language.
const TEntryTexts& ScriptTexts() {
  for (const TEntryTexts& texts : kEntryTexts)
    if (!texts.Language.empty() && texts.Language == DesktopLanguage()) return texts;
  return kEntryTexts[0];
}

std::string KioFile() { return XdgDataHome() + "kio/servicemenus/" + kEntryName + ".desktop"; }
std::string NemoFile() { return XdgDataHome() + "nemo/actions/" + kEntryName + ".nemo_action"; }
std::string NautilusScript(std::string_view caption) {
  return XdgDataHome() + "nautilus/scripts/" + std::string(caption);
}
std::string CajaScript(std::string_view caption) { return XdgConfigHome() + "caja/scripts/" + std::string(caption); }

// The keys of a desktop entry's name and comment in every language.
std::string NameAndComment() {
  std::string keys;
  for (const TEntryTexts& texts : kEntryTexts) {
    const std::string suffix = texts.Language.empty() ? "" : "[" + std::string(texts.Language) + "]";
    keys += "Name" + suffix + "=" + std::string(texts.Caption) + "\n";
    keys += "Comment" + suffix + "=" + std::string(texts.Comment) + "\n";
  }
  return keys;
}

void RemoveEntryFile(const std::string& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (ec) throw Exception("Could not remove " + file + ": " + ec.message());
}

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

}  // namespace

std::vector<std::string> TShellRegistration::ContextMenuFiles() {
  return {KioFile(), NemoFile(), NautilusScript(ScriptTexts().Caption), CajaScript(ScriptTexts().Caption)};
}

bool TShellRegistration::IsContextMenuRegistered() {
  std::error_code ec;
  for (const std::string& file : ContextMenuFiles())
    if (!std::filesystem::is_regular_file(file, ec)) return false;
  return true;
}

void TShellRegistration::RegisterContextMenu() {
  const std::string program = GetExeFileName();
  const std::string helper = (std::filesystem::path(program).parent_path() / "qorvcm64").string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(helper, ec)) throw Exception("The helper program is missing: " + helper);
  handover::WriteProgramPath(program);
  const std::string exec = ExecArgument(helper) + " %F";
  WriteEntry(KioFile(),
             "[Desktop Entry]\nType=Service\nMimeType=all/all;\nActions=AddToQorvane;\n"
             "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n\n[Desktop Action AddToQorvane]\n" +
                 NameAndComment() + "Exec=" + exec + "\n",
             true);
  WriteEntry(NemoFile(),
             "[Nemo Action]\n" + NameAndComment() + "Exec=" + exec + "\nSelection=notnone\nExtensions=any;\n", false);
  const TEntryTexts& texts = ScriptTexts();
  // A script of an earlier registration in another language would show the entry twice.
  for (const TEntryTexts& other : kEntryTexts) {
    if (&other == &texts) continue;
    RemoveEntryFile(NautilusScript(other.Caption));
    RemoveEntryFile(CajaScript(other.Caption));
  }
  const std::string script =
      "#!/bin/sh\n# " + std::string(texts.Comment) + "\nexec " + ShellQuoted(helper) + " \"$@\"\n";
  WriteEntry(NautilusScript(texts.Caption), script, true);
  WriteEntry(CajaScript(texts.Caption), script, true);
}

void TShellRegistration::UnregisterContextMenu() {
  RemoveEntryFile(KioFile());
  RemoveEntryFile(NemoFile());
  for (const TEntryTexts& texts : kEntryTexts) {
    RemoveEntryFile(NautilusScript(texts.Caption));
    RemoveEntryFile(CajaScript(texts.Caption));
  }
}

bool TShellRegistration::IsFileAssociationRegistered() { return TFileAssociation(GetExeFileName()).IsAssociated(); }

}  // namespace qorv
