/*
 * Checks the import of settings, patterns and methods from version 3 of the program. The tests
 * write old files as the old program left them, run TVersionConvert, and compare Config() and the
 * new files. Each part is converted only where its new counterpart is missing, so the order of
 * writing, converting and removing files within a test matters. The last tests go through the main
 * window, which asks before it imports and then has to show the imported values.
 */
#include <filesystem>
#include <string>

#include <QAction>
#include <QLabel>
#include <QTableView>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/VersionConvert.h"
#include "gui/main/TQorvMain.h"
#include "gui/main/ToolDialogs.h"
#include "platform/TextEncoding.h"
#include "platform/XdgFolders.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// UTF-16LE as the old program wrote it; with or without its byte-order mark.
std::string Utf16(const std::string& text, bool bom = true) {
  // The encoder puts the two bytes of the byte-order mark first, so dropping two bytes gives the
  // form without it.
  const std::string bytes = EncodeText(text, TTextEncoding::Utf16LE);
  return bom ? bytes : bytes.substr(2);
}

class VersionConvertTest : public GuiTest {
 protected:
  // Only the folder is made here; until a test calls WriteSettings there are no old settings to
  // find.
  VersionConvertTest() : old_(fs::path(XdgConfigHome()) / "Pemdrake/Qorvane 3/Data") { fs::create_directories(old_); }
  // The lines go under [Qorvane], but they may open further sections themselves, as the tests with
  // [wndset-Main] do. A second call replaces the whole file.
  void WriteSettings(const std::string& lines, bool bom = true) {
    test::WriteFileBytes(old_ / "settings.ini", Utf16("[Qorvane]\r\n" + lines, bom));
  }
  static fs::path NewFile(TAppFileKind kind) { return GetAppFilePath(kind); }

  fs::path old_;
};

// Accepted versions run from 3880000 up to, but not including, 4000000. The text is cut and not
// rounded: 3999999 gives "3.99".
TEST_F(VersionConvertTest, OfferedOnlyForVersion3WithoutNewSettings) {
  const std::pair<const char*, const char*> cases[] = {
      {"ver=3880000\r\n", "3.88"}, {"ver=3999999\r\n", "3.99"}, {"ver=4000000\r\n", nullptr},
      {"ver=3879999\r\n", nullptr}, {"ver=12\r\n", nullptr},      {"other=1\r\n", nullptr},
  };
  std::string version = "x";
  EXPECT_FALSE(TVersionConvert::HasOldVersion(version));  // no old settings
  for (const bool bom : {true, false}) {
    for (const auto& [lines, want] : cases) {
      WriteSettings(lines, bom);
      EXPECT_EQ(TVersionConvert::HasOldVersion(version), want != nullptr) << lines;
      // A refusal has to clear the output as well: 4000000 comes right after "3.99" and must not
      // leave that text behind.
      EXPECT_EQ(version, want ? want : "") << lines;
    }
  }
  WriteSettings("ver=3900000\r\n");
  // The mere presence of a new settings file ends the offer, even one with no values in it.
  test::WriteFileBytes(NewFile(TAppFileKind::SettingsFile), "{}");
  EXPECT_FALSE(TVersionConvert::HasOldVersion(version));
  // A kind without an old file throws instead of giving back some path.
  EXPECT_THROW(TVersionConvert::GetOldFileName(static_cast<TOldFileKind>(2)), Exception);
}

// Each line stands for one rule. The list limit 10000 is raised to 25000, while 50000 further down
// stays as it is. Names are lowered in case, and one that is not known ("weird") becomes
// "compact". The doubled quotes around the word separators keep the leading space and are removed.
TEST_F(VersionConvertTest, SettingsAreConvertedByTheirRules) {
  WriteSettings(
      "ver=3900000\r\nReplaceChar=:\r\nFileListLimit=10000\r\nWordSeparator=\"\" .-\"\"\r\nMenuSizing=SuperCompact\r\n"
      "MenuSizing2=weird\r\nMenuPosition=List\r\nEXIFFieldForImageDate=DateTimeOriginal\r\nPairRename=0\r\n"
      "ScriptEditorTabIndentSize=4\r\nDontAnalyzeVideo=1\r\n[wndset-Main]\r\nShowGrid=1\r\n");
  TVersionConvert::ConvertAll();
  const TConfig& c = Config();
  EXPECT_EQ(c.ReplaceChar, "_");
  EXPECT_EQ(c.ListLimit, 25000);
  EXPECT_EQ(c.WordSeparator(), " .-");
  EXPECT_EQ(c.MenuSizing, "supercompact");
  EXPECT_EQ(c.MenuSizing2, "compact");
  EXPECT_EQ(c.MenuPosition, "list");
  EXPECT_EQ(c.ImageDateField, StrToImageDateField("datetimeoriginal"));
  EXPECT_FALSE(c.PairRename);
  EXPECT_EQ(c.ScriptEditorTabSize, 4);
  EXPECT_TRUE(c.VideoDontAnalyze);
  EXPECT_TRUE(c.ListGrid);
  EXPECT_TRUE(c.CheckForUpdates);  // missing: the old default
  EXPECT_TRUE(fs::exists(NewFile(TAppFileKind::SettingsFile)));

  // Converted once: present settings are left alone.
  Config().ListLimit = 30000;
  // This file differs from the settings in use, so a second conversion would show as 50000 instead
  // of 30000.
  WriteSettings("ver=3900000\r\nFileListLimit=50000\r\nMenuPosition=top\r\n");
  TVersionConvert::ConvertAll();
  EXPECT_EQ(Config().ListLimit, 30000);
  // With the new file gone the conversion runs again and overwrites the 30000 held in memory.
  fs::remove(NewFile(TAppFileKind::SettingsFile));
  TVersionConvert::ConvertSettings();
  EXPECT_EQ(Config().ListLimit, 50000);
  EXPECT_EQ(Config().MenuPosition, "top");
  EXPECT_EQ(Config().ReplaceChar, "_");  // missing: "_"
}

// 8-bit text from the old program is in the system's code page, not UTF-8.
TEST_F(VersionConvertTest, EightBitFilesAreConverted) {
  // The byte A7 becomes C2 A7 and E9 becomes C3 A9 in UTF-8. Taken as UTF-8 unconverted, neither
  // would be valid text. The version has to be found in such a file too.
  test::WriteFileBytes(old_ / "settings.ini", "[Qorvane]\r\nver=3900000\r\nReplaceChar=\xA7\r\nWordSeparator=\xE9-\r\n");
  test::WriteFileBytes(old_ / "paternlist.dat", "caf\xE9\r\n<Name>\r\n");
  std::string version;
  EXPECT_TRUE(TVersionConvert::HasOldVersion(version));
  TVersionConvert::ConvertAll();
  EXPECT_EQ(Config().ReplaceChar, "\xC2\xA7");
  EXPECT_EQ(Config().WordSeparator(), "\xC3\xA9-");
  // The line break at the end of the list adds no empty pattern.
  EXPECT_EQ(Config().Patterns, (std::vector<std::string>{"caf\xC3\xA9", "<Name>"}));
}

// Patterns and methods are decided separately. First the user has patterns but no method list, so
// only the methods are taken; then it is the other way round.
TEST_F(VersionConvertTest, PatternsAndMethodsOnlyWhereNothingIsThere) {
  test::WriteFileBytes(old_ / "paternlist.dat", Utf16("one\r\ntwo\r\n"));
  test::WriteFileBytes(old_ / "methods.ini", Utf16("[methods]\r\ncount=0\r\n"));
  Config().Patterns = {"mine"};
  TVersionConvert::ConvertAll();
  EXPECT_EQ(Config().Patterns, (std::vector<std::string>{"mine"}));
  // The method list is copied byte for byte, with its UTF-16 encoding and byte-order mark.
  EXPECT_EQ(test::ReadFileBytes(NewFile(TAppFileKind::LastMethodsFile)), Utf16("[methods]\r\ncount=0\r\n"));
  EXPECT_FALSE(fs::exists(NewFile(TAppFileKind::SettingsFile)));  // no old settings

  Config().Patterns.clear();
  test::WriteFileBytes(NewFile(TAppFileKind::LastMethodsFile), "{}");
  TVersionConvert::ConvertAll();
  EXPECT_EQ(Config().Patterns, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(test::ReadFileBytes(NewFile(TAppFileKind::LastMethodsFile)), "{}");
}

TEST_F(VersionConvertTest, FailedMethodCopyLeavesNoMethodList) {
  // A folder under the file's name exists but cannot be read, so the copy fails after the file
  // seemed to be there. ConvertAll must not throw, nor leave an empty list that would pass for a
  // real one.
  fs::create_directories(old_ / "methods.ini");  // cannot be read as a file
  TVersionConvert::ConvertAll();
  EXPECT_FALSE(fs::exists(NewFile(TAppFileKind::LastMethodsFile)));
}

TEST_F(VersionConvertTest, PortableOldInstallation) {
  const fs::path program = GetAppFilePath(TAppFileKind::ProgramFolder);
  // location=1 beside the program moves the old data from the user's configuration folder to Data
  // in the program folder. The paths are worked out before that folder exists, so they do not
  // depend on its presence.
  test::WriteFileBytes(program / "globalsettings.ini", Utf16("[globalsettings]\r\nlocation=1\r\n", false));
  EXPECT_EQ(TVersionConvert::GetOldDataFolder(), program.string() + "Data/");
  EXPECT_EQ(TVersionConvert::GetOldFileName(TOldFileKind::UndoListsFolder), program.string() + "Data/UndoLists/");
  fs::create_directories(program / "Data");
  test::WriteFileBytes(program / "Data/settings.ini", Utf16("[Qorvane]\r\nver=3950000\r\n"));
  std::string version;
  EXPECT_TRUE(TVersionConvert::HasOldVersion(version));
  EXPECT_EQ(version, "3.95");
}

// The main window asks at its creation; Yes imports.
TEST_F(VersionConvertTest, MainWindowOffersTheImport) {
  WriteSettings("ver=3880000\r\nFileListLimit=60000\r\n");
  // No answer is queued, which counts as No: the question is recorded and nothing is converted.
  EXPECT_FALSE(OfferImportOldSettings(nullptr));
  EXPECT_EQ(services.Last("yesno"), "Settings from version 3.88 have been found.\n\nDo you want to import these settings?");
  EXPECT_FALSE(fs::exists(NewFile(TAppFileKind::SettingsFile)));
  services.Answers.push_back(true);
  {
    TQorvMainOptions offline;
    offline.QueryExifTool = false;
    // As the program makes it: the settings it had read before the import are not what the window applies.
    offline.SettingsRead = true;
    TQorvMain main(offline);
  }
  // One question came from the direct call and one from the window's constructor.
  EXPECT_EQ(services.Count("yesno"), 2);
  EXPECT_EQ(Config().ListLimit, 60000);
  EXPECT_TRUE(fs::exists(NewFile(TAppFileKind::SettingsFile)));

  // An old file that cannot be read is reported, and the window is made.
  fs::remove(NewFile(TAppFileKind::SettingsFile));
  fs::remove(old_ / "settings.ini");
  // A folder in place of the file makes reading fail. The count of questions stays at 2, since
  // without a readable version there is nothing to offer.
  fs::create_directories(old_ / "settings.ini");
  OfferImportOldSettings(nullptr);
  EXPECT_EQ(services.Count("yesno"), 2);
  EXPECT_TRUE(services.Last("error").startsWith("Error\n\n")) << services.Last("error").toStdString();
}

// The window's toggles and controls show the imported settings, which the runs use, not those read before.
TEST_F(VersionConvertTest, ControlsShowTheImportedSettings) {
  WriteSettings("ver=3880000\r\nPairRename=0\r\nShowMethodButtonBar=0\r\nMenuGroupNames=0\r\n"
                "MenuPosition=List\r\n[wndset-Main]\r\nShowGrid=1\r\n");
  // The setting starts as true, so the false found later can only come from the import.
  ASSERT_TRUE(Config().PairRename);
  services.Answers.push_back(true);
  TQorvMainOptions offline;
  offline.QueryExifTool = false;
  offline.SettingsRead = true;
  TQorvMain main(offline);
  // Confirms that the import took place before the widgets are compared with it.
  ASSERT_FALSE(Config().PairRename);
  EXPECT_FALSE(main.findChild<QAction*>("mniPairRenaming")->isChecked());
  EXPECT_TRUE(main.findChild<QTableView*>("lstItems")->showGrid());
  // The window is never shown, so isVisible would be false for every widget; isVisibleTo tells
  // whether this one would appear with the window.
  EXPECT_FALSE(main.findChild<QWidget*>("pnlMethodsAdd")->isVisibleTo(&main));
  EXPECT_TRUE(main.ListMenuInList());
  for (const char* name : {"lblToolbarAdd", "lblToolbarOptions"})
    EXPECT_FALSE(main.findChild<QLabel*>(name)->isVisibleTo(&main)) << name;
}

}  // namespace
}  // namespace qorv
