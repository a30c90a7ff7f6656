/*
 * Brings the patterns, method list and settings of an older installation into the current one.
 * HasOldVersion tells whether there is one in the accepted version range; ConvertAll does not
 * repeat that test. It treats the three parts separately and takes each only where the current
 * side has none, so existing data is not replaced. The old files are only read, and their paths
 * depend on a global settings file that decides where the old data folder is.
 */
#include "gui/app/VersionConvert.h"

#include <algorithm>
#include <vector>

#include "settings/Config.h"
#include "base/Errors.h"
#include "platform/IniFile.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Utf8.h"
#include "metadata/MetaStreamUtils.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

constexpr std::size_t kMaxOldFileBytes = 8u << 20;
constexpr char kSection[] = "Qorvane";

// An old file as UTF-8: UTF-16LE (with or without its mark) and UTF-8 as they are; 8-bit text of the system's code
// page converted.
std::string ReadOldText(const std::string& path) {
  std::string text = IniBytesToText(ReadWholeFile(path, kMaxOldFileBytes));
  // Validity decides the encoding: a lone byte 0xE9 between ASCII letters is not UTF-8, so such
  // text is converted, while plain ASCII passes unchanged.
  if (!Utf8IsValid(text)) text = AnsiToUtf8Converter().ToUtf8(text);
  return text;
}

// A missing file gives an empty TIniFile, so that reads fall back to the defaults their callers
// pass.
TIniFile ReadOldIni(const std::string& path) {
  TIniFile ini;
  if (PathExists(path)) ini.LoadFromBytes(ReadOldText(path));
  return ini;
}

bool HasInvalidFileNameChar(std::string_view text) {
  return text.find_first_of(InvalidFileNameChars) != std::string_view::npos;
}

}  // namespace

std::string TVersionConvert::GetOldFileName(TOldFileKind kind) {
  switch (kind) {
    case TOldFileKind::UndoListsFolder: return GetOldDataFolder() + "UndoLists/";
    // This path must not be built from GetOldDataFolder(), which reads this very file to find the
    // folder; the two would call each other without end.
    case TOldFileKind::GlobalSettingsFile: return GetAppFilePath(TAppFileKind::ProgramFolder) + "globalsettings.ini";
    case TOldFileKind::MethodsFile: return GetOldDataFolder() + "methods.ini";
    case TOldFileKind::SettingsFile: return GetOldDataFolder() + "settings.ini";
    case TOldFileKind::PatternListFile: return GetOldDataFolder() + "paternlist.dat";
  }
  throw Exception("FileIndex key not supported");
}

std::string TVersionConvert::GetOldDataFolder() {
  const TIniFile global = ReadOldIni(GetOldFileName(TOldFileKind::GlobalSettingsFile));
  // Only the value 1 selects the program's own folder. A missing file or key reads as 0 and leads
  // to the configuration folder.
  if (global.ReadInteger("globalsettings", "location", 0) == 1)
    return GetAppFilePath(TAppFileKind::ProgramFolder) + "Data/";
  return XdgConfigHome() + "Pemdrake/Qorvane 3/Data/";
}

bool TVersionConvert::HasOldVersion(std::string& version) {
  version.clear();
  if (PathExists(GetAppFilePath(TAppFileKind::SettingsFile))) return false;
  const std::string settings = GetOldFileName(TOldFileKind::SettingsFile);
  if (!PathExists(settings)) return false;
  const int ver = ReadOldIni(settings).ReadInteger(kSection, "ver", 0);
  // Both ends are accepted, 3880000 and 3999999. A file without the key reads as 0 and is turned
  // down, with the version left empty.
  if (ver < 3880000 || ver > 3999999) return false;
  version = FormatVersionNumber(ver);
  return true;
}

void TVersionConvert::ConvertAll() {
  const std::string patterns = GetOldFileName(TOldFileKind::PatternListFile);
  if (PathExists(patterns) && Config().Patterns.empty()) {
    const std::string text = ReadOldText(patterns);
    std::vector<std::string> lines;
    // Splits at line feeds and drops carriage returns and empty lines: "a\r\n\nb" gives "a" and
    // "b". Without a final line feed, end becomes the text's size, and start then passes it, which
    // ends the loop.
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + start, end - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (!line.empty()) lines.emplace_back(line);
      start = end + 1;
    }
    Config().Patterns = std::move(lines);
  }

  const std::string methods = GetAppFilePath(TAppFileKind::LastMethodsFile);
  const std::string oldMethods = GetOldFileName(TOldFileKind::MethodsFile);
  // A failed copy is swallowed so that the settings below are still converted.
  if (!PathExists(methods) && PathExists(oldMethods)) {
    // The method-list reader knows the old form by its first bytes; a copy that fails leaves no file behind.
    try {
      WriteFileAtomic(methods, ReadWholeFile(oldMethods, kMaxOldFileBytes));
    } catch (const std::exception&) {
    }
  }

  if (!PathExists(GetAppFilePath(TAppFileKind::SettingsFile)) &&
      PathExists(GetOldFileName(TOldFileKind::SettingsFile)))
    ConvertSettings();
}

// Each key missing from the old file gets the default written beside it. Texts with a fixed set of
// values are lowered first, so their case does not matter.
void TVersionConvert::ConvertSettings() {
  const TIniFile ini = ReadOldIni(GetOldFileName(TOldFileKind::SettingsFile));
  TConfig& config = Config();
  auto text = [&ini](const char* key, const char* defaultValue) { return ini.ReadString(kSection, key, defaultValue); };
  auto flag = [&ini](const char* key, bool defaultValue) { return ini.ReadBool(kSection, key, defaultValue); };

  config.ReplaceChar = text("ReplaceChar", "_");
  // The replacement goes into file names, so one holding a forbidden character falls back to "_".
  if (HasInvalidFileNameChar(config.ReplaceChar)) config.ReplaceChar = "_";
  config.ListGrid = ini.ReadBool("wndset-Main", "ShowGrid", false);
  config.HelpGettingStarted = flag("ShowHelpGettingStarted", true);
  config.IncNrZeroPadding = flag("UseZeroPadding", true);
  config.CheckForUpdates = flag("CheckForUpdatesAtStart", true);
  config.ImageDateField = StrToImageDateField(AsciiLower(text("EXIFFieldForImageDate", "datetaken")));
  config.MethodQuickAdd = flag("ShowMethodButtonBar", true);
  config.StartButtonLeft = flag("StartButtonLeft", false);
  config.SkipPreRenaming = flag("SkipPreRenaming", false);
  config.MenuGroupNames = flag("MenuGroupNames", true);
  config.IncNrSkipUnchecked = flag("CheckedAffectsIncNr", false);
  std::string separator = text("WordSeparator", TConfig::kDefaultWordSeparator);
  // Strips one pair of enclosing quotes, so that "\" - \"" keeps its outer spaces. The length test
  // stops a lone quote from counting as both ends.
  if (separator.size() >= 2 && separator.front() == '"' && separator.back() == '"')
    separator = separator.substr(1, separator.size() - 2);
  config.SetWordSeparator(separator);
  config.PairRename = flag("PairRename", true);
  // 25000 is the default and also the minimum: a stored 10000 is raised to it, and 50000 stays.
  config.ListLimit = std::max(ini.ReadInteger(kSection, "FileListLimit", 25000), 25000);
  config.ScriptEditorTabSize = ini.ReadInteger(kSection, "ScriptEditorTabIndentSize", 2);
  config.ScriptEditorScrollPastEol = flag("ScriptEditorScrollPastEOL", true);
  config.VideoDontAnalyze = flag("DontAnalyzeVideo", false);
  config.MusicDontAnalyze = flag("DontAnalyzeMusic", false);
  config.ImageDontAnalyze = flag("DontAnalyzeImage", false);
  config.DragDropSort = flag("DragDropSort", true);
  const std::string position = AsciiLower(text("MenuPosition", "auto"));
  config.MenuPosition = position == "top" || position == "list" ? position : "auto";
  const std::string sizing = AsciiLower(text("MenuSizing", "compact"));
  config.SetMenuSizing(sizing == "normal" || sizing == "supercompact" ? sizing : "compact");
  const std::string sizing2 = AsciiLower(text("MenuSizing2", "compact"));
  // Accepts fewer values than MenuSizing above: "supercompact" becomes "compact" here.
  config.MenuSizing2 = sizing2 == "normal" ? sizing2 : "compact";
  // Saved once, after every field is set, so an exception on the way does not save a
  // half-converted configuration.
  config.Save();
}

}  // namespace qorv
