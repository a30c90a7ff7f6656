#pragma once
// The user's settings of both programs, kept in one flat JSON file, "config.json", in the data folder. Both
// programs load it once at start-up; only the GUI saves, after every settings change and when it closes. Saving
// rewrites the members it knows in place and keeps every other member of the file where it was.
//
// Call sites read the one instance through Config(): Config().ListLimit.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "items/Column.h"
#include "base/EnumTable.h"
#include "platform/GlobalSettings.h"
#include "items/ItemAnalysis.h"
#include "items/Json.h"
#include "items/RunSettings.h"

namespace qorv {

// When the method list shows each method's description.
enum class TMethodDescriptionMode : std::uint8_t { Auto, Always, Never };

// The setting's texts, in the order of the values.
extern const TEnumTableOf<TMethodDescriptionMode> MethodDescriptionTable;

std::string MethodDescriptionToStr(TMethodDescriptionMode value);
// Any letter case; anything unknown is Auto.
TMethodDescriptionMode StrToMethodDescription(std::string_view text);

// One form's saved geometry; -1 means not set.
struct TWindowSize {
  int Width = -1;
  int Height = -1;
  int Left = -1;
  int Top = -1;
  int Monitors = 1;  // monitors attached when it was saved
  bool Maximized = false;

  // Each member with the current value as the fallback.
  void LoadFromJSON(const TJson& obj);
  // "width"/"height" only above 99, "monitors" only above 1, "maximized" only when set.
  TJson SaveToJSON() const;
};

// Saved geometries by form name (letter case counts).
class TWindowSizeList {
 public:
  // The entry of FormName, created with the defaults when missing. The reference stays valid until Clear or a load.
  TWindowSize& Get(const std::string& formName);
  std::size_t Count() const { return sizes_.size(); }
  void Clear() { sizes_.clear(); }

  // One entry per member; null changes nothing; raises Exception for anything but an object or null.
  void LoadFromJSON(const TJson& obj);
  TJson SaveToJSON() const;

 private:
  std::map<std::string, TWindowSize> sizes_;
};

// Each method type's default settings: the method's own JSON object without "active", "description" and
// "condition".
class TMethodDefaults {
 public:
  // Null when none is stored; valid until the entry changes.
  const TJson* Find(const std::string& methodId) const;
  void Store(const std::string& methodId, TJson settings);
  std::size_t Count() const { return defaults_.size(); }
  void Clear() { defaults_.clear(); }

  // One entry per member that holds an object (others are skipped); null changes nothing; raises Exception for
  // anything but an object or null.
  void LoadFromJSON(const TJson& obj);
  TJson SaveToJSON() const;

 private:
  std::map<std::string, TJson> defaults_;
};

// The plain settings and their defaults, the ones SetDefaults restores. Keys in comments.
struct TConfigValues {
  std::string ReplaceChar = kDefaultReplaceChar;         // rename.replacechar
  bool IncNrZeroPadding = kDefaultIncNrZeroPadding;      // rename.incnr.zeropadding
  bool IncNrSkipUnchecked = kDefaultIncNrSkipUnchecked;  // rename.incnr.skipunchecked
  bool PairRename = kDefaultPairRename;                  // rename.pairrename
  bool ListGrid = false;                       // main.list.grid
  bool ListStripes = false;                    // main.list.stripes
  int ListLimit = 25000;                       // main.list.limit
  bool HelpGettingStarted = true;              // main.helpgettingstarted
  bool CheckForUpdates = true;                 // main.checkforupdates
  bool MethodQuickAdd = true;                  // main.methodquickadd
  bool StartButtonLeft = false;                // main.startbuttonleft
  bool SkipPreRenaming = false;                // main.skipprerenaming
  // Which items come back after a batch: 0 none, 1 all, 2 with errors, 3 without errors, 4 unchanged, 100 ask.
  int AddFilesAfterBatch = 0;                  // main.addfilesafterbatch
  bool DragDropSort = true;                    // main.dragdrop.sort
  bool MenuGroupNames = true;                  // main.menu.groupnames
  std::string MenuPosition = "auto";           // main.menu.position: "auto", "top", "list"
  std::string MenuSizing = "compact";          // main.menu.sizing: "compact", "normal", "supercompact"
  std::string MenuSizing2 = "compact";         // main.menu.sizing2: what "supercompact" returns to
  int LeftPanelWidth = 360;                    // main.leftpanel.width
  bool FolderMode = false;                     // main.foldermode
  std::string FolderPanelPath;                 // main.folderpanel.path
  bool FolderPanelShowFiles = false;           // main.folderpanel.showfiles
  bool ExtensionChangeWarning = true;          // main.extensionchangewarning
  TMethodDescriptionMode MethodDescription = TMethodDescriptionMode::Auto;  // main.methoddescription
  int ScriptEditorTabSize = 2;                 // script.editor.tabsize
  int ScriptEditorFontSize = 10;               // script.editor.fontsize
  bool ScriptEditorScrollPastEol = true;       // script.editor.scrollpasteol
  TImageDateField ImageDateField = kDefaultImageDateField;  // image.datefield
  bool ImageDontAnalyze = false;               // image.dontanalyze
  bool VideoDontAnalyze = false;               // video.dontanalyze
  bool MusicDontAnalyze = false;               // music.dontanalyze
  bool DocumentDontAnalyze = false;            // document.dontanalyze
  int GpsPopulationMin = kDefaultGpsPopulationMin;  // image.gps.population.min
  bool AddDirSubfolders = true;                // adddir.subfolders
  std::string AddDirPath;                      // adddir.path
  std::string AddDirMask = "*.*";              // adddir.mask
  std::string AddDirRegex;                     // adddir.regex
  bool AddDirNotMatching = false;              // adddir.notmatching
  int InsertTagPageIndex = 1;                  // inserttag.pageindex
  std::string UndoListViewColumnsWidth;        // undo.listview.columns.width
  std::string AddFolderChoiceFiles = "files";  // addfolderchoice.files
  bool AddFolderChoiceSubfolders = true;       // addfolderchoice.subfolders
  std::string AddFolderChoiceMask = "*.*";     // addfolderchoice.mask
  std::string AddFolderChoiceRegex;            // addfolderchoice.regex
  bool AddFolderChoiceNotMatching = false;     // addfolderchoice.notmatching
  bool AddFolderChoiceAddRootFolders = true;   // addfolderchoice.addrootfolders
  bool AddFolderChoiceAddSubfolders = false;   // addfolderchoice.addsubfolders
  std::string CsvImportBaseFolder;             // csvimport.basefolder
  std::string CsvImportSeparator = ";";        // csvimport.separator
  bool CsvImportHeader = false;                // csvimport.header
  int CsvImportColumnOriginal = 1;             // csvimport.column.original
  int CsvImportColumnNew = 2;                  // csvimport.column.new
  int CsvImportEncoding = 0;                   // csvimport.encoding
  int CsvSettingsEncoding = 0;                 // csvsettings.encoding
  std::string CsvSettingsSeparator = ";";      // csvsettings.separator
  bool CsvSettingsHeader = true;               // csvsettings.header
  std::string CsvSettingsQuote = "\"";         // csvsettings.quote
  bool CsvSettingsQuoteAll = false;            // csvsettings.quoteall
  int JsConsoleFilterIndex = 0;                // jsconsole.filter.index
  std::string JsConsoleFilterMatch;            // jsconsole.filter.match
  int JsConsoleFilterMatchIndex = 1;           // jsconsole.filter.matchindex
  // The vendor's web host for the update check and the place lookup; empty: no request is ever made.
  std::string VendorHost;                      // vendor.host
};

class TConfig : public TConfigValues {
 public:
  static constexpr const char* kDefaultWordSeparator = qorv::kDefaultWordSeparator;
  static constexpr const char* kDefaultTitleCaseExceptions = qorv::kDefaultTitleCaseExceptions;

  // Left alone by SetDefaults; a load without them gives "en" and "auto".
  std::string Language;       // language
  std::string ColorMode;      // colormode (kept in its letter case)
  // Empty: the presets folder.
  std::string MethodsFolder;  // main.methods.folder

  // True once a load has read every key.
  bool Loaded = false;

  TGlobalSettings GlobalSettings;
  TColumnList FileColumns;                 // columns.files
  TColumnList FolderColumns;               // columns.folders
  TWindowSizeList WindowSizes;             // windowsizes
  TMethodDefaults MethodDefaults;          // methods.defaults
  std::vector<std::string> RecentMethods;  // methods.recent
  std::vector<std::string> Patterns;       // patterns
  std::vector<std::string> FavTags;        // fav_tags

  TConfig();

  // Every default, except Language, ColorMode, MethodsFolder, Patterns and FavTags.
  void SetDefaults();

  // Reads "config.json" over the current values, creating the data folder and its undo-lists folder first.
  // Raises Exception when the file cannot be read, is not a JSON object, or one of the structured keys (columns,
  // window sizes, method defaults, string lists) holds the wrong JSON kind; the keys before that one are applied
  // and Loaded stays false.
  void Load();
  // Writes every key into the current "config.json" (replacing members in place, appending new ones, keeping the
  // rest), atomically. A file that cannot be read as a JSON object is set aside (SetAsideBrokenFile) and the new
  // file starts empty. Raises Exception when the file cannot be written.
  void Save();
  // Moves the broken settings file Path to the first free name of Path + ".bad", ".bad.2", ".bad.3" ... and
  // remembers that name in BrokenFileKeptAs; a folder at Path stays. Raises Exception when it cannot.
  void SetAsideBrokenFile(const std::string& path);
  // Where the last broken settings file went; the window tells the user once and empties it.
  std::string BrokenFileKeptAs;

  // The vendor's web address, ending in "/": "https://" + VendorHost, or VendorHost as it stands when it names its
  // own scheme (http:// or https://, any letter case), such as a server on the loopback address. Empty while
  // VendorHost is empty or blank.
  std::string VendorBaseUrl() const;

  const std::string& WordSeparator() const { return wordSeparator_; }
  void SetWordSeparator(std::string_view separators);

  // Lower-case words, sorted by bytes, each once.
  const std::vector<std::string>& TitleCaseExceptions() const { return titleCaseExceptions_; }
  // The words joined with ";".
  std::string TitleCaseExceptionsText() const;
  // Lower-cases Text and splits it at each ";" (no quoting, no trimming); empty pieces are dropped.
  void SetTitleCaseExceptions(std::string_view text);

  // What a batch run and its tags read of these settings.
  TRunSettings RunSettings() const;
  // What the analysis of an item reads of these settings.
  TItemAnalysis ItemAnalysis() const;

  // Remembers a "compact" or "normal" sizing in MenuSizing2 (to return to from "supercompact") before it changes.
  void SetMenuSizing(std::string value);

  // The entry is created with the defaults when missing.
  TWindowSize& GetWindowSize(const std::string& formName) { return WindowSizes.Get(formName); }
  const TJson* GetMethodDefault(const std::string& methodId) const { return MethodDefaults.Find(methodId); }
  // Stores Settings without its "active", "description" and "condition" members.
  void SetMethodDefault(const std::string& methodId, TJson settings);

  // The string elements of Array (others are skipped); a null Array empties List. Raises Exception for anything
  // but an array or null.
  static void JSONToStrings(const TJson& array, std::vector<std::string>& list);
  static TJson StringsToJSON(const std::vector<std::string>& list);

  // The data-folder location of "globalsettings": 1 portable, anything else per user.
  int GetSettingsLocation();
  bool IsPortable() { return GetSettingsLocation() == 1; }
  // Writes the location into "globalsettings" at once; the data folder of this run stays where it is.
  void SetSettingsLocation(int location);
  // "globalsettings" exists and the program is not installed.
  bool CanChangeSettingsLocation();

 private:
  template <typename V>
  void VisitKeys(V& visitor);

  std::string wordSeparator_;
  std::vector<char32_t> wordSeparatorSet_;  // sorted
  std::vector<std::string> titleCaseExceptions_;
};

// The one instance, created with the defaults on first use.
TConfig& Config();

// Config().Load() at start-up; any failure is swallowed and the program runs with what was read so far. A file
// that cannot be read as a JSON object is set aside (SetAsideBrokenFile) where it can be.
void LoadConfig();

}  // namespace qorv
