/*
 * Holds the program's settings in memory and moves them to and from the JSON settings file in the
 * data folder. TConfig::VisitKeys lists the keys in one place: Load runs it with TLoader, which
 * reads over the current values, and Save runs it with TSaver, which writes into the object
 * already in the file. A file that is no JSON object is renamed by SetAsideBrokenFile before a new
 * one takes its place. Config hands out the shared instance, which holds the defaults until
 * LoadConfig fills it. The location of the data folder is kept apart, in "globalsettings".
 */
#include "settings/Config.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <type_traits>
#include <utility>

#include "base/Errors.h"
#include "platform/IniFile.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Utf8.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

// These texts are what "main.methoddescription" holds in the file, so changing one changes how
// existing settings files are read. They go to MethodDescriptionTable by position, with no enum
// value beside them, so keep their order.
constexpr const char* kMethodDescriptionNames[] = {"auto", "always", "never"};

// Load rules of single keys.

std::string ReplaceCharRule(std::string text) {
  // One forbidden character discards the whole text: "a:b" becomes "_", not "a_b". An empty text
  // passes.
  return text.find_first_of(InvalidFileNameChars) == std::string::npos ? text : "_";
}

// 25000 is the floor: 0 and 300 both become 25000, while 30000 stays.
int ListLimitRule(int value) { return value <= 25000 ? 25000 : value; }

// 500 becomes 1000 and 2000000 becomes 1000000.
int GpsPopulationMinRule(int value) { return std::clamp(value, 1000, 1000000); }

// Case does not matter in the file: "TOP" is read as "top". An unknown word becomes "auto".
std::string MenuPositionRule(std::string text) {
  text = AsciiLower(text);
  return text == "top" || text == "list" ? text : "auto";
}

std::string MenuSizingRule(std::string text) {
  text = AsciiLower(text);
  return text == "normal" || text == "supercompact" ? text : "compact";
}

// Unlike MenuSizingRule this does not let "supercompact" through, since MenuSizing2 holds the size
// to go with it; see SetMenuSizing.
std::string MenuSizing2Rule(std::string text) {
  text = AsciiLower(text);
  return text == "normal" ? text : "compact";
}

// Applies on load only. TSaver takes the same argument and ignores it, so that one call in
// VisitKeys serves both directions.
struct TTextRule {
  const char* Fallback = nullptr;  // replaces the current value as the fallback
  std::string (*Apply)(std::string) = nullptr;
};

// A lasting object, so that TLoader::Json can bind a reference to it when a key is missing,
// without copying the member when it is there.
const TJson kNull;

// Reads each key over the current value of its field.
class TLoader {
 public:
  explicit TLoader(const TJson& obj) : obj_(obj) {}

  void Bool(const char* key, bool& field) const { field = GetBool(obj_, key, field); }

  // The rule also runs when the key is missing, so the value already in the field is held to the
  // same range.
  void Int(const char* key, int& field, int (*apply)(int) = nullptr) const {
    field = GetInt(obj_, key, field);
    if (apply) field = apply(field);
  }

  void Str(const char* key, std::string& field, TTextRule rule = {}) const {
    // With a Fallback a missing key resets the field: "language" becomes "en" whatever it held
    // before. Without one the field keeps its value.
    field = GetStr(obj_, key, rule.Fallback ? rule.Fallback : field);
    if (rule.Apply) field = rule.Apply(std::move(field));
  }

  // A value kept as text in the file and set through Set.
  template <typename Get, typename Set>
  void Text(const char* key, Get get, Set set, const char* fallback = nullptr) const {
    set(GetStr(obj_, key, fallback ? std::string(fallback) : get()));
  }

  // A member of the wrong JSON kind fails the load here; a missing one is handed over as null.
  template <typename T>
  void Json(const char* key, T& value) const {
    const auto it = obj_.find(key);
    const TJson& member = it == obj_.end() ? kNull : *it;
    try {
      if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        TConfig::JSONToStrings(member, value);
      } else {
        value.LoadFromJSON(member);
      }
    } catch (const Exception& e) {
      // The inner message, such as "not a JSON array", does not tell which setting is meant, so
      // the key is added here.
      throw Exception(fmt::format("Invalid settings value \"{}\": {}", key, e.what()));
    }
  }

 private:
  // Only a reference: the object must outlive the loader.
  const TJson& obj_;
};

// Sets each key into an object, replacing a member in its place or appending it.
class TSaver {
 public:
  explicit TSaver(TJson& obj) : obj_(obj) {}

  void Bool(const char* key, bool field) { obj_[key] = field; }
  void Int(const char* key, int field, int (*)(int) = nullptr) { obj_[key] = field; }
  void Str(const char* key, const std::string& field, TTextRule = {}) { obj_[key] = field; }

  // The setter and the fallback matter to loading alone; they are accepted so that the call
  // matches TLoader::Text.
  template <typename Get, typename Set>
  void Text(const char* key, Get get, Set, const char* = nullptr) {
    obj_[key] = get();
  }

  template <typename T>
  void Json(const char* key, const T& value) {
    if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      obj_[key] = TConfig::StringsToJSON(value);
    } else {
      obj_[key] = value.SaveToJSON();
    }
  }

 private:
  TJson& obj_;
};

// The settings file as a JSON object; an empty object when there is none.
// Broken settings files kept side by side before the next one is refused.
constexpr int kMaxBrokenFiles = 1000;

// Raises Exception for a file whose top level is no JSON object. Save and LoadConfig take an
// Exception from here as the sign that the file must be set aside.
TJson ReadConfigFile(const std::string& path) {
  std::error_code ec;
  // With the error code the check does not throw; a path that cannot be examined counts as having
  // no file.
  if (!std::filesystem::exists(path, ec)) return TJson::object();
  TJson obj = LoadJsonFile(path);
  if (!obj.is_object()) throw Exception(fmt::format("Invalid settings file {}: not a JSON object", path));
  return obj;
}

}  // namespace

const TEnumTableOf<TMethodDescriptionMode> MethodDescriptionTable{{.Texts = kMethodDescriptionNames}};

std::string MethodDescriptionToStr(TMethodDescriptionMode value) { return MethodDescriptionTable.Text(value); }

TMethodDescriptionMode StrToMethodDescription(std::string_view text) { return MethodDescriptionTable.Value(text); }

void TWindowSize::LoadFromJSON(const TJson& obj) {
  Width = GetInt(obj, "width", Width);
  Height = GetInt(obj, "height", Height);
  Left = GetInt(obj, "left", Left);
  Top = GetInt(obj, "top", Top);
  Monitors = GetInt(obj, "monitors", Monitors);
  Maximized = GetBool(obj, "maximized", Maximized);
}

TJson TWindowSize::SaveToJSON() const {
  TJson obj = TJson::object();
  // A width of 99 or less is left out and 100 is written; the height follows the same rule. On the
  // next load a left-out member keeps the default of a new TWindowSize, so a collapsed window does
  // not come back that small.
  if (Width > 99) obj["width"] = Width;
  if (Height > 99) obj["height"] = Height;
  obj["left"] = Left;
  obj["top"] = Top;
  if (Monitors > 1) obj["monitors"] = Monitors;
  if (Maximized) obj["maximized"] = true;
  return obj;
}

// Adds an entry with default values for an unknown name, and SaveToJSON then writes it too. The
// reference survives later additions, as map nodes do not move, but not LoadFromJSON, which
// replaces the whole map.
TWindowSize& TWindowSizeList::Get(const std::string& formName) { return sizes_[formName]; }

void TWindowSizeList::LoadFromJSON(const TJson& obj) {
  // Null stands for a missing key and keeps the current sizes.
  if (obj.is_null()) return;
  if (!obj.is_object()) throw Exception("window sizes are not a JSON object");
  // Filled aside and moved in at the end, so an exception on the way leaves the old sizes whole.
  std::map<std::string, TWindowSize> loaded;
  for (const auto& [name, value] : obj.items()) loaded[name].LoadFromJSON(value);
  sizes_ = std::move(loaded);
}

TJson TWindowSizeList::SaveToJSON() const {
  TJson obj = TJson::object();
  for (const auto& [name, size] : sizes_) obj[name] = size.SaveToJSON();
  return obj;
}

// Null when nothing is stored for the method. The pointer refers into the map: Store for the same
// id changes what it points to, and LoadFromJSON ends its life.
const TJson* TMethodDefaults::Find(const std::string& methodId) const {
  const auto it = defaults_.find(methodId);
  return it == defaults_.end() ? nullptr : &it->second;
}

void TMethodDefaults::Store(const std::string& methodId, TJson settings) {
  defaults_[methodId] = std::move(settings);
}

void TMethodDefaults::LoadFromJSON(const TJson& obj) {
  if (obj.is_null()) return;
  if (!obj.is_object()) throw Exception("method defaults are not a JSON object");
  std::map<std::string, TJson> loaded;
  for (const auto& [id, value] : obj.items()) {
    // An entry that is no object is dropped without failing the load, so one bad method does not
    // cost the others their defaults.
    if (value.is_object()) loaded[id] = value;
  }
  defaults_ = std::move(loaded);
}

TJson TMethodDefaults::SaveToJSON() const {
  TJson obj = TJson::object();
  for (const auto& [id, settings] : defaults_) obj[id] = settings;
  return obj;
}

TConfig::TConfig() { SetDefaults(); }

void TConfig::SetDefaults() {
  // Assigns the TConfigValues part alone, which resets its plain fields in one go. What TConfig
  // adds to it needs its own reset below, so a new member there must be added to this list.
  static_cast<TConfigValues&>(*this) = TConfigValues();
  SetWordSeparator(kDefaultWordSeparator);
  SetTitleCaseExceptions(kDefaultTitleCaseExceptions);
  FileColumns.ResetToDefaults();
  FolderColumns.ResetToDefaults();
  WindowSizes.Clear();
  MethodDefaults.Clear();
  RecentMethods.clear();
}

// The keys in the order of the file.
template <typename V>
void TConfig::VisitKeys(V& v) {
  v.Str("language", Language, {.Fallback = "en"});
  v.Str("rename.replacechar", ReplaceChar, {.Apply = ReplaceCharRule});
  v.Bool("rename.incnr.zeropadding", IncNrZeroPadding);
  v.Bool("rename.incnr.skipunchecked", IncNrSkipUnchecked);
  // The getter returns the text as it was set, not the parsed set. An empty text in the file
  // brings back the default.
  v.Text(
      "rename.wordseparator", [&] { return wordSeparator_; },
      [&](const std::string& text) { SetWordSeparator(text.empty() ? kDefaultWordSeparator : text); });
  v.Bool("rename.pairrename", PairRename);
  v.Text(
      "rename.titlecaseexceptions", [&] { return TitleCaseExceptionsText(); },
      [&](const std::string& text) {
        SetTitleCaseExceptions(text);
        // Checked after parsing, so a text that yields no entries also brings back the default,
        // not just an empty one.
        if (titleCaseExceptions_.empty()) SetTitleCaseExceptions(kDefaultTitleCaseExceptions);
      });
  v.Bool("main.list.grid", ListGrid);
  v.Bool("main.list.stripes", ListStripes);
  v.Int("main.list.limit", ListLimit, ListLimitRule);
  v.Bool("main.helpgettingstarted", HelpGettingStarted);
  v.Bool("main.checkforupdates", CheckForUpdates);
  v.Bool("main.methodquickadd", MethodQuickAdd);
  v.Bool("main.startbuttonleft", StartButtonLeft);
  v.Bool("main.skipprerenaming", SkipPreRenaming);
  v.Int("main.addfilesafterbatch", AddFilesAfterBatch);
  v.Bool("main.dragdrop.sort", DragDropSort);
  v.Bool("main.menu.groupnames", MenuGroupNames);
  v.Str("main.menu.position", MenuPosition, {.Apply = MenuPositionRule});
  // Must stay before "main.menu.sizing2": SetMenuSizing may overwrite MenuSizing2 with the
  // previous MenuSizing, and the next key then puts the stored value, or at least a valid one, in
  // its place.
  v.Text(
      "main.menu.sizing", [&] { return MenuSizing; },
      [&](const std::string& text) { SetMenuSizing(MenuSizingRule(text)); });
  v.Str("main.menu.sizing2", MenuSizing2, {.Apply = MenuSizing2Rule});
  v.Int("main.leftpanel.width", LeftPanelWidth);
  v.Bool("main.foldermode", FolderMode);
  v.Str("main.methods.folder", MethodsFolder);
  v.Str("main.folderpanel.path", FolderPanelPath);
  v.Bool("main.folderpanel.showfiles", FolderPanelShowFiles);
  v.Bool("main.extensionchangewarning", ExtensionChangeWarning);
  v.Str("colormode", ColorMode, {.Fallback = "auto"});
  v.Text(
      "main.methoddescription", [&] { return MethodDescriptionToStr(MethodDescription); },
      [&](const std::string& text) { MethodDescription = StrToMethodDescription(text); }, "auto");
  v.Int("script.editor.tabsize", ScriptEditorTabSize);
  v.Int("script.editor.fontsize", ScriptEditorFontSize);
  v.Bool("script.editor.scrollpasteol", ScriptEditorScrollPastEol);
  v.Text(
      "image.datefield", [&] { return ImageDateFieldToStr(ImageDateField); },
      [&](const std::string& text) { ImageDateField = StrToImageDateField(text); });
  v.Bool("image.dontanalyze", ImageDontAnalyze);
  v.Bool("video.dontanalyze", VideoDontAnalyze);
  v.Bool("music.dontanalyze", MusicDontAnalyze);
  v.Bool("document.dontanalyze", DocumentDontAnalyze);
  v.Int("image.gps.population.min", GpsPopulationMin, GpsPopulationMinRule);
  v.Bool("adddir.subfolders", AddDirSubfolders);
  v.Str("adddir.path", AddDirPath);
  v.Str("adddir.mask", AddDirMask);
  v.Str("adddir.regex", AddDirRegex);
  v.Bool("adddir.notmatching", AddDirNotMatching);
  v.Int("inserttag.pageindex", InsertTagPageIndex);
  v.Str("undo.listview.columns.width", UndoListViewColumnsWidth);
  v.Str("addfolderchoice.files", AddFolderChoiceFiles);
  v.Bool("addfolderchoice.subfolders", AddFolderChoiceSubfolders);
  v.Str("addfolderchoice.mask", AddFolderChoiceMask);
  v.Str("addfolderchoice.regex", AddFolderChoiceRegex);
  v.Bool("addfolderchoice.notmatching", AddFolderChoiceNotMatching);
  v.Bool("addfolderchoice.addrootfolders", AddFolderChoiceAddRootFolders);
  v.Bool("addfolderchoice.addsubfolders", AddFolderChoiceAddSubfolders);
  v.Str("csvimport.basefolder", CsvImportBaseFolder);
  v.Str("csvimport.separator", CsvImportSeparator);
  v.Bool("csvimport.header", CsvImportHeader);
  v.Int("csvimport.column.original", CsvImportColumnOriginal);
  v.Int("csvimport.column.new", CsvImportColumnNew);
  v.Int("csvimport.encoding", CsvImportEncoding);
  v.Int("csvsettings.encoding", CsvSettingsEncoding);
  v.Str("csvsettings.separator", CsvSettingsSeparator);
  v.Bool("csvsettings.header", CsvSettingsHeader);
  v.Str("csvsettings.quote", CsvSettingsQuote);
  v.Bool("csvsettings.quoteall", CsvSettingsQuoteAll);
  v.Int("jsconsole.filter.index", JsConsoleFilterIndex);
  v.Str("jsconsole.filter.match", JsConsoleFilterMatch);
  v.Int("jsconsole.filter.matchindex", JsConsoleFilterMatchIndex);
  v.Str("vendor.host", VendorHost);
  // These fail the load on a member of the wrong kind, so they come last.
  v.Json("columns.files", FileColumns);
  v.Json("columns.folders", FolderColumns);
  v.Json("windowsizes", WindowSizes);
  v.Json("methods.defaults", MethodDefaults);
  v.Json("methods.recent", RecentMethods);
  v.Json("patterns", Patterns);
  v.Json("fav_tags", FavTags);
}

void TConfig::Load() {
  GlobalSettings.EnsureLoaded();
  // Asking for the path already creates the data folder; this adds "UndoLists/" inside it. A
  // failure ends the load before any key is read.
  if (const TFileOpResult made = ForceDirectories(GetAppFilePath(TAppFileKind::UndoListsFolder)); !made) {
    throw Exception(made.Message);
  }
  const TJson obj = ReadConfigFile(GetAppFilePath(TAppFileKind::SettingsFile));
  TLoader loader(obj);
  VisitKeys(loader);
  // Reached only when every key was read. After an exception the keys visited before it keep their
  // new values.
  Loaded = true;
}

// Starts from what the file holds, so members that VisitKeys does not name stay in it. If a broken
// file cannot be set aside, the exception leaves here before anything is written.
void TConfig::Save() {
  const std::string path = GetAppFilePath(TAppFileKind::SettingsFile);
  TJson obj;
  try {
    obj = ReadConfigFile(path);
  } catch (const Exception&) {
    // A broken file must never stop the user's settings from being saved.
    SetAsideBrokenFile(path);
    obj = TJson::object();
  }
  obj["program"] = ProgramTitle;
  obj["version"] = ProgramVersion;
  TSaver saver(obj);
  VisitKeys(saver);
  SaveJsonFile(path, obj);
}

void TConfig::SetAsideBrokenFile(const std::string& path) {
  // A folder in the file's place is no broken file: the write that follows says why it fails.
  if (IsDirectory(path)) return;
  // Each broken file stays for a look by hand: a later one never replaces an earlier one.
  for (int number = 1;; ++number) {
    // The names run "config.json.bad", "config.json.bad.2", "config.json.bad.3" and so on.
    const std::string bad = number == 1 ? path + ".bad" : fmt::format("{}.bad.{}", path, number);
    const TFileOpResult moved = MovePath(path, bad);
    if (moved) {
      BrokenFileKeptAs = bad;
      return;
    }
    // Only a name already taken leads to the next number; another error would repeat for each
    // name. When number 1000 is taken too, the exception keeps the caller from writing over the
    // broken file.
    if (moved.Error != EEXIST || number >= kMaxBrokenFiles) throw Exception(moved.Message);
  }
}

std::string TConfig::VendorBaseUrl() const {
  const auto first = VendorHost.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string url = VendorHost.substr(first, VendorHost.find_last_not_of(" \t") + 1 - first);
  // Lower case serves the scheme test only; the address keeps its own spelling.
  const std::string lower = AsciiLower(url);
  if (!lower.starts_with("https://") && !lower.starts_with("http://")) url.insert(0, "https://");
  if (!url.ends_with('/')) url += '/';
  return url;
}

void TConfig::SetWordSeparator(std::string_view separators) {
  // The text goes to the file and the set to RunSettings. Both change only together, so set the
  // separators through this method.
  wordSeparator_ = separators;
  wordSeparatorSet_ = WordSeparatorSet(separators);
}

// Built from the parsed set, as the text given to SetTitleCaseExceptions is not kept; the file
// therefore gets the set's own order and form.
std::string TConfig::TitleCaseExceptionsText() const { return fmt::format("{}", fmt::join(titleCaseExceptions_, ";")); }

void TConfig::SetTitleCaseExceptions(std::string_view text) { titleCaseExceptions_ = TitleCaseExceptionSet(text); }

TRunSettings TConfig::RunSettings() const {
  TRunSettings settings;
  settings.PairRename = PairRename;
  settings.IncNrSkipUnchecked = IncNrSkipUnchecked;
  settings.IncNrZeroPadding = IncNrZeroPadding;
  settings.ReplaceChar = ReplaceChar;
  settings.WordSeparators = wordSeparatorSet_;
  settings.TitleCaseExceptions = titleCaseExceptions_;
  // The completed form of VendorHost, empty when no host is set.
  settings.GpsBaseUrl = VendorBaseUrl();
  settings.GpsPopulationMin = GpsPopulationMin;
  return settings;
}

TItemAnalysis TConfig::ItemAnalysis() const {
  return {.ImageDateField = ImageDateField,
          .ImageDontAnalyze = ImageDontAnalyze,
          .VideoDontAnalyze = VideoDontAnalyze,
          .MusicDontAnalyze = MusicDontAnalyze,
          .DocumentDontAnalyze = DocumentDontAnalyze};
}

void TConfig::SetMenuSizing(std::string value) {
  // Remembers the size being left, unless it is "supercompact". Going from "normal" to
  // "supercompact" sets MenuSizing2 to "normal", and going on to "compact" leaves it so. This must
  // run before MenuSizing is overwritten.
  if (MenuSizing == "compact" || MenuSizing == "normal") MenuSizing2 = MenuSizing;
  MenuSizing = std::move(value);
}

void TConfig::SetMethodDefault(const std::string& methodId, TJson settings) {
  // These three belong to a single use of a method, not to its defaults. The argument is a copy,
  // so the caller's object keeps them. A value that is no object is stored unchanged, but
  // LoadFromJSON skips it on the next load.
  if (settings.is_object()) {
    for (const char* member : {"active", "description", "condition"}) settings.erase(member);
  }
  MethodDefaults.Store(methodId, std::move(settings));
}

void TConfig::JSONToStrings(const TJson& array, std::vector<std::string>& list) {
  // Checked before the list is cleared, so a wrong kind leaves it as it was. Null, and so a
  // missing key, empties it, unlike window sizes and method defaults, which stay.
  if (!array.is_null() && !array.is_array()) throw Exception("not a JSON array");
  list.clear();
  if (array.is_null()) return;
  for (const TJson& element : array) {
    // Elements of another kind are skipped: ["a", 5, "b"] gives "a" and "b".
    if (element.is_string()) list.push_back(element.get<std::string>());
  }
}

TJson TConfig::StringsToJSON(const std::vector<std::string>& list) { return TJson(list); }

int TConfig::GetSettingsLocation() {
  GlobalSettings.EnsureLoaded();
  return GlobalSettings.Location;
}

void TConfig::SetSettingsLocation(int location) {
  TIniFile ini(GetAppFilePath(TAppFileKind::GlobalSettingsFile));
  ini.WriteInteger("globalsettings", "location", location);
  ini.UpdateFile();
  // Reads the file back, so that GetSettingsLocation reports what was stored. The data folder in
  // use does not change yet: GetAppFilePath keeps its cached one until ClearCachedDataFolder is
  // called.
  GlobalSettings.Load();
}

bool TConfig::CanChangeSettingsLocation() {
  std::error_code ec;
  // Without a "globalsettings" file the answer is no, even in a writable program folder; a failed
  // check counts as no file.
  return std::filesystem::exists(GetAppFilePath(TAppFileKind::GlobalSettingsFile), ec) && !IsProgramInProgramFiles();
}

TConfig& Config() {
  // Built with the defaults on the first call; reading the file is left to LoadConfig.
  static TConfig config;
  return config;
}

void LoadConfig() {
  TConfig& config = Config();
  try {
    config.Load();
  } catch (const std::exception&) {
    // The program runs with what was read so far; Loaded tells the difference. A file that is no settings at all
    // goes out of the way now, so that the window can say so before anything is saved over it.
    try {
      const std::string path = GetAppFilePath(TAppFileKind::SettingsFile);
      try {
        // Reads the file a second time to tell two failures apart. If it is a JSON object and only
        // a member was of the wrong kind, this succeeds and the file stays in place.
        ReadConfigFile(path);
      } catch (const Exception&) {
        // May itself raise when the file cannot be moved; the outer handler takes that, so the
        // program still starts.
        config.SetAsideBrokenFile(path);
      }
    } catch (const std::exception&) {
      // Left where it is; the next save tries again.
    }
  }
}

}  // namespace qorv
