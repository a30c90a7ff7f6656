/*
 * Checks where the program looks for its files: the data folder chosen by "globalsettings", the
 * shipped resources beside the program or in a share folder, and the temporary folders. The paths
 * hang on state of the whole process, namely environment variables, the program folder and a
 * cached data folder, so the fixture points these at new temporary folders and resets the program
 * folder afterwards. A test that changes the location in mid-run must clear the cache or reset the
 * folders before the change shows. The rest covers version texts and CopyFolder, which works on a
 * source tree of its own.
 */
#include "platform/Stuff_AppFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/Errors.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::TScopedEnv;
using test::ReadFileBytes;
using test::WriteFileBytes;

// GetAppFilePath returns folders with a closing slash, which fs::path::string() does not add here,
// so the expected values get theirs from this helper.
std::string Slash(const fs::path& folder) { return folder.string() + "/"; }

// A program folder and a per-user config folder of their own, so that nothing touches the built programs' folder.
class AppFiles : public testing::Test {
 protected:
  void SetUp() override { UseNewFolders(); }
  // The program folder set by UseNewFolders outlives the fixture object, so without this the tests
  // that follow would still look in this test's folder.
  void TearDown() override { appfiles::testing::ResetAppFolders(""); }

  // Tests call this again to start afresh in mid-test. The reset also has to forget the cached
  // data folder, or the second case of a loop would get the folder of the first.
  void UseNewFolders() {
    exe_ = NewTempDir("exe");
    config_ = NewTempDir("config");
    // emplace destroys the earlier TScopedEnv before it builds the new one, so two settings of the
    // same variable never overlap when the folders are renewed.
    configEnv_.emplace("XDG_CONFIG_HOME", config_.string());
    appfiles::testing::ResetAppFolders(exe_.string());
  }

  void WriteLocation(const std::string& value) {
    WriteFileBytes(exe_ / "globalsettings", "[globalsettings]\nlocation=" + value + "\n");
  }
  std::string PerUser() const { return Slash(config_) + "Pemdrake/Qorvane 4/Data/"; }
  std::string Portable() const { return Slash(exe_) + "QvdData/"; }

  fs::path exe_, config_;
  std::optional<TScopedEnv> configEnv_;
};

TEST_F(AppFiles, LocationChoosesTheDataFolder) {
  struct Case {
    std::optional<std::string> location;  // nullopt: no "globalsettings" file
    bool portable;
  };
  // Only the number 1 means portable. A missing file, another number, a negative one, text that is
  // no number and an empty value all lead to the per-user folder.
  for (const Case& c : {Case{std::nullopt, false}, Case{"0", false}, Case{"2", false}, Case{"-1", false},
                        Case{"abc", false}, Case{"", false}, Case{"1", true}}) {
    SCOPED_TRACE(c.location.value_or("(no file)"));
    UseNewFolders();
    if (c.location) WriteLocation(*c.location);
    const std::string expected = c.portable ? Portable() : PerUser();
    EXPECT_EQ(GetAppFilePath(TAppFileKind::DataFolder), expected);
    // Asking for the path also makes the folder. The two checks after this one see to it that the
    // other candidate is not made along the way.
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(fs::exists(Portable()), c.portable);
    EXPECT_EQ(fs::exists(PerUser()), !c.portable);
  }
}

TEST_F(AppFiles, PathOfEachKind) {
  const std::string exe = Slash(exe_), data = PerUser();
  const std::pair<TAppFileKind, std::string> cases[] = {
      {TAppFileKind::DataFolder, data},
      {TAppFileKind::UndoListsFolder, data + "UndoLists/"},
      {TAppFileKind::LangFolder, exe + "Lang/"},
      {TAppFileKind::GlobalSettingsFile, exe + "globalsettings"},
      {TAppFileKind::PresetsFolder, exe + "BatchMethods/"},
      {TAppFileKind::LastMethodsFile, data + "methods.qorv"},
      {TAppFileKind::UpdateStateFile, data + "update"},
      {TAppFileKind::WriteableFieldsFile, exe + "writeable.txt"},
      {TAppFileKind::ProgramFolder, exe},
      {TAppFileKind::SettingsFile, data + "config.json"},
      {TAppFileKind::IconFile, exe + "Qorvane.svg"},
  };
  for (const auto& [kind, expected] : cases) {
    EXPECT_EQ(GetAppFilePath(kind), expected) << static_cast<int>(kind);
  }
  try {
    GetAppFilePath(static_cast<TAppFileKind>(200));
    // Reached only if the call returns, so a path handed out for an unknown kind fails the test
    // instead of passing unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown file type");
  }
}

TEST_F(AppFiles, OnlyTheGlobalSettingsFileNeedsNoDataFolder) {
  WriteLocation("1");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::GlobalSettingsFile), Slash(exe_) + "globalsettings");
  // Location 1 would put the data folder beside the program, but the per-user place is looked at
  // too: the call may have made neither.
  EXPECT_TRUE(fs::is_empty(config_));
  EXPECT_FALSE(fs::exists(Portable()));

  for (TAppFileKind kind : {TAppFileKind::UndoListsFolder, TAppFileKind::LangFolder, TAppFileKind::ProgramFolder,
                            TAppFileKind::SettingsFile}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Each round has to see the folder being made, so the one from the round before is removed and
    // the reset drops the cached path. With the path still cached, the call could answer without
    // making the folder again. LangFolder and ProgramFolder are in the list although their own
    // paths do not lie in the data folder.
    fs::remove_all(Portable());
    appfiles::testing::ResetAppFolders(exe_.string());
    GetAppFilePath(kind);
    EXPECT_TRUE(fs::is_directory(Portable()));
  }
}

TEST_F(AppFiles, CachedDataFolderOutlivesALocationChangeUntilCleared) {
  WriteLocation("0");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::UndoListsFolder), PerUser() + "UndoLists/");
  WriteLocation("1");
  // The file says 1 by now, yet a kind that was not asked for before is still built on the folder
  // found under 0. Files of one run thus stay together until the cache is cleared.
  EXPECT_EQ(GetAppFilePath(TAppFileKind::SettingsFile), PerUser() + "config.json");
  ClearCachedDataFolder();
  EXPECT_EQ(GetAppFilePath(TAppFileKind::SettingsFile), Portable() + "config.json");
}

TEST_F(AppFiles, DataFolderThatCannotBeCreatedRaises) {
  // A plain file in the place of the first folder makes creation fail for root as well, which
  // taking away write permission would not.
  WriteFileBytes(config_ / "Pemdrake", "a file where a folder belongs");
  EXPECT_THROW(GetAppFilePath(TAppFileKind::DataFolder), Exception);
}

TEST_F(AppFiles, PerUserFolderFallsBackToHomeConfig) {
  const fs::path home = NewTempDir("home");
  const TScopedEnv homeEnv("HOME", home.string());
  const std::string expected = Slash(home) + ".config/Pemdrake/Qorvane 4/Data/";
  // Unset, empty and relative values all count as no value, as the XDG rules accept absolute paths
  // only. The inner TScopedEnv replaces the fixture's value for one round.
  for (const std::optional<std::string>& config : {std::optional<std::string>(), std::optional<std::string>(""),
                                                   std::optional<std::string>("relative/config")}) {
    const TScopedEnv configEnv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(GetDataFolder(0), expected) << config.value_or("(unset)");
  }
}

TEST_F(AppFiles, ResourcesBesideTheProgramElseInShare) {
  // <root>/bin holds the program; an installed program keeps its resources in <root>/share/qorvane.
  const fs::path root = NewTempDir("prefix"), bin = root / "bin", share = root / "share" / "qorvane";
  fs::create_directories(bin);
  appfiles::testing::ResetAppFolders(bin.string());
  WriteLocation("0");  // the data folder must not depend on where the resources are

  EXPECT_EQ(GetAppFilePath(TAppFileKind::LangFolder), Slash(bin) + "Lang/");  // neither: beside the program

  fs::create_directories(share / "Lang");
  WriteFileBytes(share / "globalsettings", "");
  WriteFileBytes(share / "writeable.txt", "");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::LangFolder), Slash(share) + "Lang/");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::GlobalSettingsFile), Slash(share) + "globalsettings");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::WriteableFieldsFile), Slash(share) + "writeable.txt");
  // Each resource is looked for on its own: Lang was found in share, but there is no BatchMethods
  // there, so the answer falls back to the place beside the program.
  EXPECT_EQ(GetAppFilePath(TAppFileKind::PresetsFolder), Slash(bin) + "BatchMethods/");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::UserGuideFolder), Slash(bin) + "doc/");
  // The guide of an installed program lies with the other documentation, not with the program's files.
  fs::create_directories(root / "share" / "doc" / "qorvane");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::UserGuideFolder), Slash(root / "share" / "doc" / "qorvane"));
  // So do the icons, in the desktop's theme.
  EXPECT_EQ(GetAppFilePath(TAppFileKind::IconThemeFolder), Slash(bin) + "icons/hicolor/");
  fs::create_directories(root / "share" / "icons" / "hicolor");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::IconThemeFolder), Slash(root / "share" / "icons" / "hicolor"));
  // What the user saves never goes beside the program, wherever the shipped files are.
  EXPECT_EQ(GetAppFilePath(TAppFileKind::UserPresetsFolder), GetDataFolder(0) + "BatchMethods/");

  fs::create_directories(bin / "Lang");
  // Lang now exists in both places and the one beside the program wins. No reset came in between,
  // so the places of resources are looked up again on each call, unlike the data folder.
  EXPECT_EQ(GetAppFilePath(TAppFileKind::LangFolder), Slash(bin) + "Lang/");
  EXPECT_EQ(GetAppFilePath(TAppFileKind::ProgramFolder), Slash(bin));
}

TEST_F(AppFiles, PresetChoicesAreTheRecentOnesThenTheShippedOnes) {
  const fs::path shipped = exe_ / "BatchMethods";
  fs::create_directories(shipped / "sub.qorv");  // a folder, whatever its name
  // Digits in names compare as numbers, so b9 comes before b10, where plain text order would put
  // b10 first. notes.txt is left out for its extension.
  for (const char* name : {"b10.qorv", "b9.qorv", "a.qorv", "notes.txt"}) WriteFileBytes(shipped / name, "{}");
  const std::string a = Slash(shipped) + "a.qorv";
  // The file is never written: a recent entry is listed without a check that it exists.
  const std::string mine = (NewTempDir("user") / "mine.qorv").string();
  EXPECT_EQ(PresetChoices({}),
            (std::vector<std::string>{a, Slash(shipped) + "b9.qorv", Slash(shipped) + "b10.qorv"}));
  // A shipped list the user chose lately stands once, where the recent files put it.
  EXPECT_EQ(PresetChoices({mine, a}),
            (std::vector<std::string>{mine, a, Slash(shipped) + "b9.qorv", Slash(shipped) + "b10.qorv"}));
  fs::remove_all(shipped);
  EXPECT_EQ(PresetChoices({mine}), std::vector<std::string>{mine});
}

TEST_F(AppFiles, InstalledMeansUnderUsrOrNotWritable) {
  // The fixture's program folder is a writable temporary one, so it does not count as installed.
  // In the loop, the two /usr paths count by their place and need not exist, while the missing
  // folder counts because nothing can be written there.
  EXPECT_FALSE(IsProgramInProgramFiles());
  for (const std::string& folder : {std::string("/usr/bin"), std::string("/usr/local/lib/qorvane"), (exe_ / "missing").string()}) {
    appfiles::testing::ResetAppFolders(folder);
    EXPECT_TRUE(IsProgramInProgramFiles()) << folder;
  }
}

TEST(AppFilesVersion, FormatVersionNumber) {
  // The number is read as major * 1000000 plus two digits each for the further parts: 12345678
  // gives 12 and 34, and the long form adds 56. The last two digits are cut off and not rounded,
  // so 3999999 stays 3.99 or 3.99.99.
  const std::pair<int, const char*> cases[] = {
      {4110000, "4.11"}, {12345678, "12.34"}, {10000000, "10.00"}, {1000000, "1.00"}, {3999999, "3.99"},
  };
  for (const auto& [version, expected] : cases) EXPECT_EQ(FormatVersionNumber(version), expected) << version;
  // Below 1000000 the major part would be 0, which raises instead of giving "0.99".
  for (int version : {0, 999999}) EXPECT_THROW(FormatVersionNumber(version), EConvertError) << version;
  const std::pair<int, const char*> longCases[] = {{4110000, "4.11.00"}, {12345678, "12.34.56"}, {3999999, "3.99.99"}};
  for (const auto& [version, expected] : longCases) EXPECT_EQ(FormatVersionNumberLong(version), expected) << version;
}

TEST(AppFilesTemp, TempFolderFromTheEnvironment) {
  // All three variables are cleared first and then set from the weakest to the strongest, so each
  // step shows the new one winning over those already set: TMPDIR before TEMP before TMP before
  // /tmp.
  const TScopedEnv tmpdir("TMPDIR", std::nullopt), temp("TEMP", std::nullopt), tmp("TMP", std::nullopt);
  EXPECT_EQ(GetTempFolder(), "/tmp/");
  const TScopedEnv tmpSet("TMP", "/c");
  EXPECT_EQ(GetTempFolder(), "/c/");
  const TScopedEnv tempSet("TEMP", "/b/");
  EXPECT_EQ(GetTempFolder(), "/b/");
  // An empty TMPDIR is passed over as if it were unset, and the search goes on to TEMP.
  const TScopedEnv tmpdirEmpty("TMPDIR", "");
  EXPECT_EQ(GetTempFolder(), "/b/");
  const TScopedEnv tmpdirSet("TMPDIR", "/a");
  EXPECT_EQ(GetTempFolder(), "/a/");
}

TEST(AppFilesTemp, PrivateTempFolderIsOwnAndSurvivesAChildsExit) {
  const std::string folder = GetPrivateTempFolder();
  // The folder is made once per process; a second call must return the same path and not a new
  // folder.
  EXPECT_EQ(folder, GetPrivateTempFolder());
  EXPECT_TRUE(folder.starts_with(GetTempFolder())) << folder;
  struct stat st{};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A forked child runs the exit handlers too; it must not take its parent's folder with it.
  test::RunInChild([] { std::exit(0); });
  EXPECT_TRUE(fs::is_directory(folder));
}

class AppFilesCopyFolder : public testing::Test {
 protected:
  void SetUp() override {
    source_ = NewTempDir("source");
    // Neither "new" nor "deeper" exists, so CopyFolder has to make the whole chain of destination
    // folders.
    dest_ = NewTempDir("dest") / "new" / "deeper";
    WriteFileBytes(source_ / "config.json", "new settings");
    WriteFileBytes(source_ / "UndoLists" / "undo1.json", "undo");
    WriteFileBytes(source_ / ".hidden", "hidden file");
    WriteFileBytes(source_ / ".git" / "config", "hidden folder");
    WriteFileBytes(source_ / "UndoLists" / ".lock", "hidden in a subfolder");
    // Following the link would copy the contents of UndoLists a second time under "linked".
    fs::create_symlink(source_ / "UndoLists", source_ / "linked");
    ASSERT_EQ(mkfifo((source_ / "pipe").c_str(), 0600), 0);  // must not block the copy
    // Whole seconds compare equal even where a file system stores no finer times. At 3650 days
    // back, the time cannot be mistaken for that of a fresh copy. The times are set after the
    // writing, which would renew them.
    old_ = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24 * 3650));
    fs::last_write_time(source_ / "config.json", old_);
    fs::last_write_time(source_ / "UndoLists" / "undo1.json", old_);
  }

  fs::path source_, dest_;
  fs::file_time_type old_;
};

TEST_F(AppFilesCopyFolder, CopiesVisibleTreeAndKeepsTimes) {
  // The old text is longer than the new one, so a copy that wrote over it without cutting it short
  // would leave a tail. other.txt has no counterpart in the source and shows that the copy merges
  // and deletes nothing.
  WriteFileBytes(dest_ / "config.json", "old settings that are longer");
  WriteFileBytes(dest_ / "other.txt", "stays");
  CopyFolder(source_.string(), dest_.string(), false);

  EXPECT_EQ(ReadFileBytes(dest_ / "config.json"), "new settings");
  EXPECT_EQ(ReadFileBytes(dest_ / "UndoLists" / "undo1.json"), "undo");
  EXPECT_EQ(ReadFileBytes(dest_ / "other.txt"), "stays");
  EXPECT_EQ(fs::last_write_time(dest_ / "config.json"), old_);
  EXPECT_EQ(fs::last_write_time(dest_ / "UndoLists" / "undo1.json"), old_);
  for (const char* skipped : {".hidden", ".git", "UndoLists/.lock", "linked", "pipe"}) {
    // symlink_status looks at the entry itself. Plain exists() follows links and would miss a
    // copied link whose target is absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dest_ / skipped))) << skipped;
  }
  int entries = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dest_)) {
    EXPECT_NE(entry.path().filename().string().rfind(".qorvcopy", 0), 0u) << "temporary copy left behind";
    ++entries;
  }
  EXPECT_EQ(entries, 4);  // config.json, other.txt, UndoLists, UndoLists/undo1.json
}

TEST_F(AppFilesCopyFolder, ResetTimesGivesFreshTimes) {
  CopyFolder(source_.string() + "/", dest_.string() + "/", true);
  EXPECT_EQ(ReadFileBytes(dest_ / "config.json"), "new settings");
  // A kept time would equal old_, while a fresh one lies about ten years later, so one year is a
  // wide margin on both sides.
  EXPECT_GT(fs::last_write_time(dest_ / "config.json"), old_ + std::chrono::hours(24 * 365));
}

TEST_F(AppFilesCopyFolder, DestinationInsideSourceIsNotCopiedIntoItself) {
  // The new folder "backup" appears within the tree being walked; a walk that took it for part of
  // the source would nest copies in it.
  CopyFolder(source_.string(), (source_ / "backup").string(), false);
  EXPECT_EQ(ReadFileBytes(source_ / "backup" / "config.json"), "new settings");
  EXPECT_EQ(ReadFileBytes(source_ / "backup" / "UndoLists" / "undo1.json"), "undo");
  EXPECT_FALSE(fs::exists(source_ / "backup" / "backup"));
}

}  // namespace
}  // namespace qorv
