/*
 * Checks how TConfig reads, corrects, keeps and writes the settings, with "config.json" in a fresh
 * data folder for the tests that need the file. Load applies the members over the current values
 * and sets Loaded only when it gets to the end; Save writes into what the file already holds, or
 * sets an unreadable file aside first. RunSettings gives a run the values it needs in their final
 * form. The last tests take up the parts by themselves: defaults, base URL, window sizes, method
 * defaults and the settings location.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/Config.h"
#include "base/Errors.h"
#include "platform/IniFile.h"
#include "platform/Stuff_AppFiles.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadFileBytes;
using test::WriteFileBytes;

std::string Join(const std::vector<std::string>& list) { return fmt::format("{}", fmt::join(list, ",")); }

// The keys come out in stored order, and tests compare that order with the file's. TJson therefore
// has to keep members as they were put in and not sort them.
std::vector<std::string> Keys(const TJson& obj) {
  std::vector<std::string> keys;
  for (const auto& item : obj.items()) keys.push_back(item.key());
  return keys;
}

// A program folder of its own whose "globalsettings" puts the data folder beside it, so that each test has a fresh
// data folder and nothing beside the built programs is touched.
class ConfigFile : public testing::Test {
 protected:
  void SetUp() override {
    exe_ = NewTempDir("exe");
    // Written before the path is asked for, since the first answer fixes the data folder.
    // GetAppFilePath also makes that folder, so WriteConfig finds it in place.
    WriteFileBytes(exe_ / "globalsettings", "[globalsettings]\nlocation=1\n");
    appfiles::testing::ResetAppFolders(exe_.string());
    path_ = GetAppFilePath(TAppFileKind::SettingsFile);
  }
  void TearDown() override { appfiles::testing::ResetAppFolders(""); }

  void WriteConfig(const std::string& text) { WriteFileBytes(path_, text); }
  TJson ReadConfig() { return TJson::parse(ReadFileBytes(path_)); }

  fs::path exe_;
  fs::path path_;
};

TEST_F(ConfigFile, LoadRules) {
  using Read = std::function<std::string(const TConfig&)>;
  // The inner lambda holds the member pointer by value, as it is called long after this helper has
  // returned.
  const auto str = [](std::string TConfig::*field) -> Read { return [field](const TConfig& c) { return c.*field; }; };
  // Numbers are held to their limits: a list limit of 100 becomes 25000, a population of 0 becomes
  // 1000 and 5000000 becomes 1000000. A string such as "99999" is not converted and leaves the
  // default, while 400.0 is taken as 400.
  const auto num = [](int TConfigValues::*field) -> Read {
    return [field](const TConfig& c) { return std::to_string(c.*field); };
  };
  // One forbidden character spoils the whole text: "a/b" becomes "_" and not "a_b". An empty text
  // is allowed, and a value that is no string gives "-".
  const Read replaceChar = str(&TConfig::ReplaceChar);
  // An empty text brings back the default separators, but a single space is a valid choice and
  // stays.
  const Read wordSeparator = [](const TConfig& c) { return c.WordSeparator(); };
  // The list is put in lower case, sorted and freed of duplicates: "The;ÉTÉ;a;of;a" becomes
  // "a;of;the;été". If no word is left, as with ";;", the default list comes back.
  const Read titleCase = [](const TConfig& c) { return c.TitleCaseExceptionsText(); };
  // Both sizes are shown because the second depends on the first: "supercompact" alone gives
  // "compact" as the second. Letter case does not matter, and unknown names fall back to
  // "compact".
  const Read menuSizing = [](const TConfig& c) { return c.MenuSizing + "/" + c.MenuSizing2; };
  // The number of the enumerator is compared, so the expected values depend on the order of the
  // enumeration. Several spellings are accepted, and an unknown one gives 0.
  const Read dateField = [](const TConfig& c) { return std::to_string(static_cast<int>(c.ImageDateField)); };
  const Read description = [](const TConfig& c) { return std::to_string(static_cast<int>(c.MethodDescription)); };
  // Only a JSON boolean counts; the string "true" leaves the default, false.
  const Read grid = [](const TConfig& c) { return std::string(c.ListGrid ? "true" : "false"); };
  const std::string defaultTitleCase = TConfig::kDefaultTitleCaseExceptions;

  struct Case {
    const char* members;  // the file's members
    Read read;
    std::string expected;
  } cases[] = {
      {R"("language":"de")", str(&TConfig::Language), "de"},
      {R"("language":5)", str(&TConfig::Language), "en"},
      {"", str(&TConfig::Language), "en"},
      {"", str(&TConfig::ColorMode), "auto"},
      {R"("colormode":"Dark")", str(&TConfig::ColorMode), "Dark"},
      {R"("rename.replacechar":"?")", replaceChar, "_"},
      {R"("rename.replacechar":"a/b")", replaceChar, "_"},
      {R"("rename.replacechar":"ab")", replaceChar, "ab"},
      {R"("rename.replacechar":"")", replaceChar, ""},
      {R"("rename.replacechar":1)", replaceChar, "-"},
      {R"("rename.wordseparator":"")", wordSeparator, " .,_-()[]{}!"},
      {R"("rename.wordseparator":" ")", wordSeparator, " "},
      {R"("rename.titlecaseexceptions":"The;ÉTÉ;a;of;a")", titleCase, "a;of;the;été"},
      {R"("rename.titlecaseexceptions":"")", titleCase, defaultTitleCase},
      {R"("rename.titlecaseexceptions":";;")", titleCase, defaultTitleCase},
      {R"("main.list.limit":100)", num(&TConfig::ListLimit), "25000"},
      {R"("main.list.limit":25001)", num(&TConfig::ListLimit), "25001"},
      {R"("main.list.limit":"99999")", num(&TConfig::ListLimit), "25000"},
      {R"("image.gps.population.min":0)", num(&TConfig::GpsPopulationMin), "1000"},
      {R"("image.gps.population.min":5000000)", num(&TConfig::GpsPopulationMin), "1000000"},
      {R"("image.gps.population.min":4321)", num(&TConfig::GpsPopulationMin), "4321"},
      {R"("main.leftpanel.width":400.0)", num(&TConfig::LeftPanelWidth), "400"},
      {R"("main.list.grid":true)", grid, "true"},
      {R"("main.list.grid":"true")", grid, "false"},
      {R"("main.menu.position":"LIST")", str(&TConfig::MenuPosition), "list"},
      {R"("main.menu.position":"side")", str(&TConfig::MenuPosition), "auto"},
      {R"("main.menu.sizing":"SUPERCOMPACT")", menuSizing, "supercompact/compact"},
      {R"("main.menu.sizing":"SuperCompact","main.menu.sizing2":"Normal")", menuSizing, "supercompact/normal"},
      {R"("main.menu.sizing":"huge","main.menu.sizing2":"huge")", menuSizing, "compact/compact"},
      {R"("image.datefield":"DateOriginal")", dateField, "2"},
      {R"("image.datefield":"TimeDigitized")", dateField, "1"},
      {R"("image.datefield":"exiftool_gpsdatetime")", dateField, "3"},
      {R"("image.datefield":"createdate")", dateField, "6"},
      {R"("image.datefield":"sometime")", dateField, "0"},
      {R"("main.methoddescription":"NEVER")", description, "2"},
      {R"("main.methoddescription":"often")", description, "0"},
      {R"("vendor.host":"updates.example.net")", str(&TConfig::VendorHost), "updates.example.net"},
      {R"("columns.files":[{"type":3,"field":"artist"}])",
       [](const TConfig& c) { return fmt::format("{} {}", c.FileColumns.Count(), c.FileColumns[0].Caption()); },
       "1 artist"},
      {R"("columns.folders":[])", [](const TConfig& c) { return std::to_string(c.FolderColumns.Count()); }, "0"},
      {R"("patterns":["a",1,"b"],"fav_tags":["<Name>"],"methods.recent":["/x.qorv"])",
       [](const TConfig& c) { return Join(c.Patterns) + "|" + Join(c.FavTags) + "|" + Join(c.RecentMethods); },
       "a,b|<Name>|/x.qorv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    WriteConfig(std::string("{") + c.members + "}");
    // A new object for each case, because Load keeps current values for missing members and one
    // case would leak into the next.
    TConfig config;
    config.Load();
    EXPECT_TRUE(config.Loaded);
    EXPECT_EQ(c.read(config), c.expected);
  }
}

TEST_F(ConfigFile, LoadReadsOverCurrentValues) {
  TConfig config;
  config.ListGrid = true;
  config.Language = "fr";
  config.Patterns = {"old"};
  // This set has twelve columns, while a new TConfig starts with four. The count after the load
  // therefore shows that the columns were kept and not reset.
  config.FileColumns = TColumnList::CreateDefault(false);
  config.GetWindowSize("TFormMain").Width = 500;
  WriteConfig("{}");
  config.Load();
  EXPECT_TRUE(config.ListGrid);  // missing keys keep what was there...
  EXPECT_EQ(config.FileColumns.Count(), 12u);
  EXPECT_EQ(config.WindowSizes.Count(), 1u);
  EXPECT_EQ(config.Language, "en");  // ...except the literal fallbacks
  EXPECT_TRUE(config.Patterns.empty());  // and the string lists, which a missing key empties
}

TEST_F(ConfigFile, WordSeparatorsAreCodePoints) {
  WriteConfig(R"({"rename.wordseparator":"é-"})");
  TConfig config;
  EXPECT_TRUE(config.RunSettings().IsWordSeparator(U'.'));
  config.Load();
  // Taken anew after the load, as the object returned by an earlier call is a value of its own and
  // does not follow the configuration.
  const TRunSettings run = config.RunSettings();
  EXPECT_TRUE(run.IsWordSeparator(U'é'));
  EXPECT_TRUE(run.IsWordSeparator(U'-'));
  EXPECT_FALSE(run.IsWordSeparator(U'.'));  // the earlier separators no longer count
  EXPECT_FALSE(run.IsWordSeparator(0xC3));  // nor does a byte of the two-byte sequence
}

TEST_F(ConfigFile, RunSettingsCarryWhatARunReads) {
  // A run that is handed no settings reads the settings' defaults.
  EXPECT_EQ(TConfig().RunSettings(), TRunSettings());
  WriteConfig(R"({"rename.pairrename":false,"rename.incnr.skipunchecked":true,"rename.incnr.zeropadding":false,
      "rename.replacechar":"_","rename.wordseparator":"+","rename.titlecaseexceptions":"The;of",
      "vendor.host":"geo.example","image.gps.population.min":5000})");
  TConfig config;
  config.Load();
  const TRunSettings run = config.RunSettings();
  EXPECT_FALSE(run.PairRename);
  EXPECT_TRUE(run.IncNrSkipUnchecked);
  EXPECT_FALSE(run.IncNrZeroPadding);
  EXPECT_EQ(run.ReplaceChar, "_");
  EXPECT_EQ(run.WordSeparators, std::vector<char32_t>{U'+'});
  // "The;of" was put in lower case and sorted on loading, so "of" now stands first.
  EXPECT_EQ(run.TitleCaseExceptions, (std::vector<std::string>{"of", "the"}));
  // A run gets the complete address and not the bare host from the file, so it need not add the
  // scheme or the closing slash.
  EXPECT_EQ(run.GpsBaseUrl, "https://geo.example/");
  EXPECT_EQ(run.GpsPopulationMin, 5000);
}

TEST_F(ConfigFile, WrongKindOfStructuredMemberStopsTheLoadThere) {
  for (const char* key : {"columns.files", "columns.folders", "windowsizes", "methods.defaults", "methods.recent",
                          "patterns", "fav_tags"}) {
    SCOPED_TRACE(key);
    TJson file = {{"main.list.grid", true}, {key, "wrong"}, {"fav_tags", {"kept out"}}};
    // For "fav_tags" the initializer above names the same key twice, so the wrong value is set
    // afterwards to be sure that it is the one in the file.
    if (std::string(key) == "fav_tags") file[key] = 7;
    WriteConfig(file.dump());
    TConfig config;
    EXPECT_THROW(config.Load(), Exception);
    // What was applied before the exception is not undone, so a caller has to look at Loaded to
    // know whether the settings are complete.
    EXPECT_FALSE(config.Loaded);
    EXPECT_TRUE(config.ListGrid);        // applied before the bad key
    EXPECT_TRUE(config.FavTags.empty());  // never reached
  }
  // A bad column inside the array fails the same way and keeps the columns.
  WriteConfig(R"({"columns.files":[{"type":5},{"type":16}]})");
  TConfig config;
  EXPECT_THROW(config.Load(), Exception);
  // Four is the default set. Had the array been read straight into the list, the good first entry
  // would have left one column.
  EXPECT_EQ(config.FileColumns.Count(), 4u);
}

// Each broken file is kept under a name of its own; none replaces an earlier one.
TEST_F(ConfigFile, CorruptFileKeepsDefaultsAndIsSetAsideOnSave) {
  const std::string kept[] = {path_.string() + ".bad", path_.string() + ".bad.2", path_.string() + ".bad.3"};
  // Three ways to be unreadable: an object cut off in the middle, valid JSON that is no object,
  // and bytes that are not UTF-8.
  const char* broken[] = {"{\"language\":", "[1,2]", "\xFF\xFE{}"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(broken[i]);
    WriteConfig(broken[i]);
    TConfig config;
    config.ListLimit = 30000;
    EXPECT_THROW(config.Load(), Exception);
    EXPECT_FALSE(config.Loaded);
    // Still empty and not "en": the file fails before any member is applied, so not even the
    // literal fallbacks are set.
    EXPECT_EQ(config.Language, "");
    EXPECT_EQ(config.ListLimit, 30000);

    // Saving after a failed load first moves the unreadable file away and then writes a complete
    // new one from the current values.
    config.Save();
    // The object is new in each round, so the next number can only come from the names already
    // taken on disk.
    EXPECT_EQ(config.BrokenFileKeptAs, kept[i]);
    const TJson saved = ReadConfig();
    EXPECT_EQ(Keys(saved)[0], "program");
    EXPECT_EQ(saved["main.list.limit"], 30000);
  }
  // Checked once more after all the rounds, so that a later save writing over an earlier kept file
  // would be noticed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFileBytes(kept[i]), broken[i]);

  // The global instance swallows the failure and sets the file aside at once, for the window to tell.
  WriteConfig("not json");
  // Unlike TConfig::Load, which throws and leaves the file where it is until Save, LoadConfig does
  // not let the exception out and moves the file at once.
  EXPECT_NO_THROW(LoadConfig());
  EXPECT_FALSE(Config().Loaded);
  EXPECT_EQ(Config().BrokenFileKeptAs, path_.string() + ".bad.4");
  EXPECT_EQ(ReadFileBytes(path_.string() + ".bad.4"), "not json");
  EXPECT_FALSE(fs::exists(path_));
  // A file that is settings but holds a wrong kind stays: saving mends it.
  Config() = TConfig();
  WriteConfig(R"({"patterns":"wrong"})");
  EXPECT_NO_THROW(LoadConfig());
  EXPECT_FALSE(Config().Loaded);
  EXPECT_EQ(Config().BrokenFileKeptAs, "");
  EXPECT_TRUE(fs::exists(path_));
  // Config() is one object for the whole process; tests that run later must not find this one's
  // failed state in it.
  Config() = TConfig();
}

TEST_F(ConfigFile, SaveKeepsUnknownMembersInTheirPlace) {
  WriteConfig(R"({"zzz":1,"main.list.grid":false,"custom":{"a":[1,2]},"language":"de","version":1})");
  TConfig config;
  config.Load();
  config.ListGrid = true;
  config.ImageDateField = TImageDateField::DateTimeOriginal;
  config.Save();
  const TJson saved = ReadConfig();
  const std::vector<std::string> keys = Keys(saved);
  ASSERT_GE(keys.size(), 8u);
  // The five members from the file stay where they were, unknown ones included. Those that were
  // missing follow in the order of saving, beginning with "program" and "rename.replacechar".
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 7),
            (std::vector<std::string>{"zzz", "main.list.grid", "custom", "language", "version", "program",
                                      "rename.replacechar"}));
  EXPECT_EQ(keys.back(), "fav_tags");
  EXPECT_EQ(saved["custom"], TJson::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(saved["main.list.grid"], true);
  // The file's version 1 is replaced in its place, as it tells which program wrote the file last.
  EXPECT_EQ(saved["version"], ProgramVersion);
  EXPECT_EQ(saved["image.datefield"], "datetimeoriginal");
  // The file could be read, so nothing was set aside.
  EXPECT_FALSE(fs::exists(path_.string() + ".bad"));
}

TEST_F(ConfigFile, FreshFileStartsWithProgramAndVersionAndRoundTrips) {
  TConfig config;
  config.Language = "nl";
  config.SetTitleCaseExceptions("x;y");
  config.SetMenuSizing("supercompact");
  config.MethodDescription = TMethodDescriptionMode::Always;
  config.FolderColumns.Add(TColumn(TColumnKind::Meta, "artist")).SetAlign(TColumnAlign::Right);
  config.GetWindowSize("TFormMain").Maximized = true;
  config.SetMethodDefault("replace", TJson::parse(R"({"search":"a"})"));
  config.RecentMethods = {"/a.qorv", "/b.qorv"};
  config.Save();

  const std::string text = ReadFileBytes(path_);
  // The beginning is compared as text, which also fixes the indentation by two spaces and the
  // order of the first members.
  EXPECT_TRUE(text.starts_with("{\n  \"program\": \"Qorvane 4.11\",\n  \"version\": 4110000,\n  \"language\": \"nl\""))
      << text;

  TConfig loaded;
  loaded.Load();
  EXPECT_EQ(loaded.Language, "nl");
  EXPECT_EQ(loaded.TitleCaseExceptionsText(), "x;y");
  EXPECT_EQ(loaded.MenuSizing, "supercompact");
  // Never set here: SetMenuSizing("supercompact") leads to "compact" as the second size, just as
  // loading does.
  EXPECT_EQ(loaded.MenuSizing2, "compact");
  EXPECT_EQ(loaded.MethodDescription, TMethodDescriptionMode::Always);
  EXPECT_EQ(loaded.FolderColumns.SaveToJSON(), config.FolderColumns.SaveToJSON());
  EXPECT_TRUE(loaded.GetWindowSize("TFormMain").Maximized);
  ASSERT_NE(loaded.GetMethodDefault("replace"), nullptr);
  EXPECT_EQ(*loaded.GetMethodDefault("replace"), TJson::parse(R"({"search":"a"})"));
  EXPECT_EQ(loaded.RecentMethods, config.RecentMethods);
  TConfig again;
  again.Load();
  again.Save();
  // Loading and saving with no change in between must give the same bytes, or the file would drift
  // with each run.
  EXPECT_EQ(ReadFileBytes(path_), text);
}

// Without "globalsettings" the data folder is the per-user one; the first load makes it and its "UndoLists".
TEST(Config, FirstLoadCreatesThePerUserDataFolderWithItsUndoLists) {
  const fs::path config = NewTempDir("config");
  const test::TScopedEnv configEnv("XDG_CONFIG_HOME", config.string());
  appfiles::testing::ResetAppFolders(NewTempDir("exe").string());
  TConfig settings;
  // A missing settings file is no error; the load still has to make the folders that later saves
  // and undo lists need.
  settings.Load();
  EXPECT_TRUE(fs::is_directory(config / "Pemdrake" / "Qorvane 4" / "Data" / "UndoLists"));
  EXPECT_FALSE(fs::exists(config / "Pemdrake" / "Qorvane 4" / "Data" / "config.json")) << "loading writes nothing";
  appfiles::testing::ResetAppFolders("");
}

TEST(Config, SetDefaultsKeepsLanguageColorModeMethodsFolderAndTheUserLists) {
  TConfig config;
  config.Language = "de";
  config.ColorMode = "dark";
  config.MethodsFolder = "/m/";
  config.Patterns = {"p"};
  config.FavTags = {"t"};
  config.RecentMethods = {"r"};
  config.ListLimit = 40000;
  config.VendorHost = "h";
  config.SetWordSeparator("x");
  // Emptied so that four columns after SetDefaults show that the default set was restored and not
  // merely left alone.
  config.FileColumns.Clear();
  // Asking for an unknown window adds an entry, so there is one for SetDefaults to remove.
  config.GetWindowSize("TFormMain");
  config.SetDefaults();
  EXPECT_EQ(config.Language, "de");
  EXPECT_EQ(config.ColorMode, "dark");
  EXPECT_EQ(config.MethodsFolder, "/m/");
  EXPECT_EQ(Join(config.Patterns) + Join(config.FavTags), "pt");
  // The recent methods are cleared, although the patterns and favourite tags, also lists of the
  // user, stay.
  EXPECT_TRUE(config.RecentMethods.empty());
  EXPECT_EQ(config.ListLimit, 25000);
  EXPECT_EQ(config.VendorHost, "");
  EXPECT_EQ(config.WordSeparator(), TConfig::kDefaultWordSeparator);
  // The text and the separators handed to a run are checked apart, as both must go back to the
  // default after SetWordSeparator("x").
  EXPECT_TRUE(config.RunSettings().IsWordSeparator(U'!'));
  EXPECT_EQ(config.FileColumns.Count(), 4u);
  EXPECT_EQ(config.WindowSizes.Count(), 0u);
}

TEST(Config, VendorBaseUrlAddsTheSecureSchemeUnlessNamed) {
  // Spaces around the host are trimmed, and nothing but spaces counts as no host. A scheme is
  // recognised in any letter case and kept as typed, and a closing slash is added only where there
  // is none.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"  ", ""},
      {"geo.example.net", "https://geo.example.net/"},
      {" geo.example.net/api/ ", "https://geo.example.net/api/"},
      {"HTTP://127.0.0.1:8080", "HTTP://127.0.0.1:8080/"},
      {"https://geo.example.net/", "https://geo.example.net/"},
  };
  TConfig config;
  for (const auto& [host, url] : cases) {
    config.VendorHost = host;
    EXPECT_EQ(config.VendorBaseUrl(), url) << host;
  }
}

TEST(Config, WindowGeometryWriteRules) {
  // Position is written even at -1. Sizes of 80 and 99 are left out while 100 and 200 are written,
  // and one monitor and an unmaximized window are left out as the normal case.
  struct Case {
    TWindowSize size;
    const char* json;
  } cases[] = {
      {{80, 99, 10, 20, 1, false}, R"({"left":10,"top":20})"},
      {{100, 200, -1, -1, 2, true}, R"({"width":100,"height":200,"left":-1,"top":-1,"monitors":2,"maximized":true})"},
      {{}, R"({"left":-1,"top":-1})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size.SaveToJSON().dump(), c.json);

  // Members missing on read keep the current values.
  TWindowSize size{300, 400, 5, 6, 2, true};
  // "top" is of the wrong kind and counts as missing, so 6 stays. "maximized" does change to
  // false, which is why it is absent from the text below.
  size.LoadFromJSON(TJson::parse(R"({"width":500,"maximized":false,"top":"x"})"));
  EXPECT_EQ(size.SaveToJSON().dump(), R"({"width":500,"height":400,"left":5,"top":6,"monitors":2})");

  TConfig config;
  TWindowSize& created = config.GetWindowSize("TFormMain");
  EXPECT_EQ(created.SaveToJSON().dump(), R"({"left":-1,"top":-1})");
  EXPECT_EQ(created.Monitors, 1);
  // The reference leads into the stored entry, so the change is found again under the same name
  // without any call to store it.
  created.Left = 7;
  EXPECT_EQ(config.GetWindowSize("TFormMain").Left, 7);
  EXPECT_EQ(config.GetWindowSize("tformmain").Left, -1);  // names keep their letter case
}

TEST(Config, MethodDefaults) {
  TConfig config;
  EXPECT_EQ(config.GetMethodDefault("replace"), nullptr);
  config.SetMethodDefault(
      "replace", TJson::parse(R"({"active":true,"search":"a","description":"d","condition":"c","case":true})"));
  config.SetMethodDefault("trim", TJson::parse(R"({"chars":" "})"));
  ASSERT_NE(config.GetMethodDefault("replace"), nullptr);
  // "active", "description" and "condition" are dropped, since only a method's own options are
  // kept as its defaults. The remaining members keep their order.
  EXPECT_EQ(config.GetMethodDefault("replace")->dump(), R"({"search":"a","case":true})");
  config.SetMethodDefault("replace", TJson::parse(R"({"search":"b"})"));
  // The second call replaces the entry as a whole: "case" from the first one is gone and not
  // merged in.
  EXPECT_EQ(config.GetMethodDefault("replace")->dump(), R"({"search":"b"})");

  // A load replaces every entry and skips members that are no objects.
  config.MethodDefaults.LoadFromJSON(TJson::parse(R"({"case":{"mode":1},"odd":3})"));
  EXPECT_EQ(config.MethodDefaults.Count(), 1u);
  EXPECT_EQ(config.MethodDefaults.SaveToJSON().dump(), R"({"case":{"mode":1}})");
}

TEST_F(ConfigFile, SettingsLocation) {
  TConfig config;
  EXPECT_TRUE(config.IsPortable());
  EXPECT_TRUE(config.CanChangeSettingsLocation());
  const std::string data = GetAppFilePath(TAppFileKind::DataFolder);

  config.SetSettingsLocation(0);
  EXPECT_FALSE(config.IsPortable());
  // The fallback of -5 tells a stored 0 from a value that is missing or was never written.
  EXPECT_EQ(TIniFile((exe_ / "globalsettings").string()).ReadInteger("globalsettings", "location", -5), 0);
  // IsPortable already follows the new setting, but the data folder stays the cached one, so the
  // files of this run are not split between two places.
  EXPECT_EQ(GetAppFilePath(TAppFileKind::DataFolder), data);  // this run keeps its folder

  fs::remove(exe_ / "globalsettings");
  // The location is kept in "globalsettings", and without that file there is no choice to offer.
  EXPECT_FALSE(config.CanChangeSettingsLocation());
}

}  // namespace
}  // namespace qorv
