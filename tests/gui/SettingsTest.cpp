/*
 * Drives the settings, language and about dialogs through their real controls and checks what
 * arrives in Config(), in the files and in the recorded service calls. A dialog reads Config()
 * when it is constructed, so a test sets the stored values first, then changes controls and clicks
 * a button. Answers to yes/no questions are queued before the click that asks them. Config(), the
 * data folder path and the list of languages outlive a single dialog, so tests that go through
 * several cases reset them in between.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <filesystem>

#include "GuiTestSupport.h"
#include "gui/app/Colors.h"
#include "settings/Config.h"
#include "platform/IniFile.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AboutU.h"
#include "gui/dialogs/SelectLanguageU.h"
#include "gui/dialogs/SettingsU.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/LinkLabel.h"
#include "support/MoFileWriter.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public GuiTest {
 protected:
  fs::path ProgramFolder() { return GetAppFilePath(TAppFileKind::ProgramFolder); }
  // A language is offered when its .mo file lies in the Lang folder. Without pairs the file holds
  // no translations, which is enough to get the language listed.
  void WriteMo(const std::string& code, const test::TMoPairs& pairs = {}) {
    fs::create_directories(ProgramFolder() / "Lang");
    test::WriteFileBytes(ProgramFolder() / "Lang" / (code + ".mo"), test::MoFile(pairs));
  }
  // A "globalsettings" beside the program: the data folder may move.
  void AllowLocationChange() {
    TIniFile ini(GetAppFilePath(TAppFileKind::GlobalSettingsFile));
    // Location 0 is the personal folder and 1 the program folder; GetDataFolder() takes the same
    // numbers.
    ini.WriteInteger("globalsettings", "location", 0);
    ini.UpdateFile();
  }
  // Static, because the case tables call it from lambdas that capture nothing. It returns void as
  // ASSERT_GE requires, and the check keeps an index of -1 from silently clearing the selection.
  static void Select(QComboBox* combo, const QVariant& data) {
    const int index = combo->findData(data);
    ASSERT_GE(index, 0) << data.toString().toStdString();
    combo->setCurrentIndex(index);
  }
  // Compares the whole command line, program path and one word, so a start with further arguments
  // would not be counted.
  int Starts(const QString& word) {
    int n = 0;
    for (const auto& call : services.Calls)
      if (call.Kind == "start" && call.Text == QString::fromStdString(GetExeFileName()) + " " + word) ++n;
    return n;
  }
};

TEST_F(SettingsTest, OpensOnProgramWithFivePagesAndTheirHelp) {
  TSettings dialog;
  // Stops here on a wrong number, because the pages are addressed by index below.
  ASSERT_EQ(dialog.pages->count(), 5);
  EXPECT_EQ(dialog.pages->currentIndex(), 1);
  EXPECT_EQ(dialog.pages->tabText(1), "Program");
  // The help keyword depends on where the control sits: two pages have their own, while the indent
  // size leads to the general settings help.
  EXPECT_EQ(TAppGuiHelper::FindHelpKeyword(dialog, dialog.chkShowGrid), "settings_program");
  EXPECT_EQ(TAppGuiHelper::FindHelpKeyword(dialog, dialog.cbLanguage), "settings_environment");
  EXPECT_EQ(TAppGuiHelper::FindHelpKeyword(dialog, dialog.edtTabIndentSize), "settings");
}

// What OK stores and which notices it shows, one change at a time from the defaults.
TEST_F(SettingsTest, OkStoresTheControlsWithItsNotices) {
  // The files must exist before a dialog is created, or Select() would not find the languages in
  // the box.
  WriteMo("de");
  WriteMo("en");
  // The change is made in the open dialog and the check runs after OK. The infos must match
  // exactly and in order, so an empty list means that the change stays silent.
  struct Case {
    const char* what;
    std::function<void(TSettings&)> change;
    std::function<void()> check;
    QStringList infos;
  } cases[] = {
      {"another language: a notice, no switch now",
       [](TSettings& d) { Select(d.cbLanguage, "de"); },
       [] {
         EXPECT_EQ(Config().Language, "de");
         // The choice is stored, but the running program keeps its language until the restart that
         // the notice speaks of.
         EXPECT_EQ(CurrentLanguage(), "");
       },
       {"Language change is applied when the program has been restarted."}},
      {"the same language", [](TSettings& d) { Select(d.cbLanguage, "en"); }, [] { EXPECT_EQ(Config().Language, "en"); },
       {}},
      {"empty colour mode to Auto: silent", [](TSettings&) {}, [] { EXPECT_EQ(Config().ColorMode, ""); }, {}},
      {"colour mode to Dark, at once",
       [](TSettings& d) { Select(d.cbColorMode, "dark"); },
       [] {
         // Unlike the language, the colour mode is applied as soon as OK is clicked: the setting,
         // the global mode and the active colours all change.
         EXPECT_EQ(Config().ColorMode, "dark");
         EXPECT_EQ(AppColorMode, kColorModeDark);
         EXPECT_TRUE(AppColors().IsDarkMode);
       },
       {}},
      {"Ask", [](TSettings& d) { Select(d.cbAddFilesAtEnd, 100); },
       [] { EXPECT_EQ(Config().AddFilesAfterBatch, 100); }, {}},
      {"item limit not a number", [](TSettings& d) { d.edtItemLimit->setText("lots"); },
       [] { EXPECT_EQ(Config().ListLimit, 25000); }, {}},
      {"item limit out of range", [](TSettings& d) { d.edtItemLimit->setText("9999999999"); },
       [] { EXPECT_EQ(Config().ListLimit, 25000); }, {}},
      {"item limit", [](TSettings& d) { d.edtItemLimit->setText("80000"); },
       [] { EXPECT_EQ(Config().ListLimit, 80000); }, {}},
      {"empty GPS population keeps the value", [](TSettings& d) { d.edtGpsPopulationMinimum->setText(""); },
       [] { EXPECT_EQ(Config().GpsPopulationMin, 1000); }, {}},
      {"word separators keep their leading blank", [](TSettings& d) { d.edtWordSeparator->setText(" -_ "); },
       [] { EXPECT_EQ(Config().WordSeparator(), " -_ "); }, {}},
      {"super compact remembers compact", [](TSettings& d) { Select(d.cbMenuSizing, "supercompact"); },
       [] {
         // Two fields work together: the chosen size, and the size remembered beside it, which
         // here is compact.
         EXPECT_EQ(Config().MenuSizing, "supercompact");
         EXPECT_EQ(Config().MenuSizing2, "compact");
       },
       {}},
      {"method description and image date", [](TSettings& d) {
         Select(d.cbMethodDescription, 2);
         Select(d.cbEXIFFieldForImageDate, 6);
       },
       [] {
         // The numbers selected above are the data of the combo entries: 2 is stored as Never and
         // 6 as CreateDate.
         EXPECT_EQ(Config().MethodDescription, TMethodDescriptionMode::Never);
         EXPECT_EQ(Config().ImageDateField, TImageDateField::CreateDate);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the defaults, so a value stored by the one before cannot help it.
    // That is why a rejected item limit, such as 9999999999, which is too large for a 32-bit
    // integer, shows up as the default 25000.
    Config() = TConfig();
    // A stored "en" makes an unchanged language box mean no change; otherwise the language notice
    // could turn up in other cases.
    Config().Language = "en";
    // The notices are collected from this list after OK, so calls from an earlier case must be
    // gone.
    services.Calls.clear();
    TSettings dialog;
    const QString before = dialog.chkShowGrid->text();
    c.change(dialog);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    c.check();
    QStringList infos;
    for (const auto& call : services.Calls) {
      if (call.Kind == "info") infos << call.Text;
      EXPECT_NE(call.Kind, "error") << call.Text.toStdString();
    }
    EXPECT_EQ(infos, c.infos);
    // A caption that stays the same shows that the open dialog was not translated again, also when
    // another language was chosen.
    EXPECT_EQ(dialog.chkShowGrid->text(), before);
    EXPECT_TRUE(fs::exists(GetAppFilePath(TAppFileKind::SettingsFile)));
  }
}

TEST_F(SettingsTest, AddFilesAtEndShowsAskAndNoneForUnknownValues) {
  // 100 and 3 are known choices. 7 and -1 are not in the box, and both are shown as None.
  const std::pair<int, QString> cases[] = {{100, "Ask"}, {3, "Items without errors"}, {7, "None"}, {-1, "None"}};
  for (const auto& [stored, shown] : cases) {
    Config().AddFilesAfterBatch = stored;
    TSettings dialog;
    EXPECT_EQ(dialog.cbAddFilesAtEnd->currentText(), shown) << stored;
    dialog.btnOK->click();
    // OK writes back what the box shows, so an unknown number becomes 0 even if the user touched
    // nothing: 7 is stored as 0, and 3 stays 3.
    EXPECT_EQ(Config().AddFilesAfterBatch, stored == 100 || stored == 3 ? stored : 0) << stored;
  }
}

TEST_F(SettingsTest, LocationButtonsOnlyWhereTheLocationMayChange) {
  {
    TSettings dialog;
    EXPECT_TRUE(dialog.rbPersonalFolder->isHidden());
    EXPECT_TRUE(dialog.rbProgramFolder->isHidden());
    dialog.btnOK->click();
    // Where the location is fixed, OK must not create the global settings file, since its presence
    // is what allows a change.
    EXPECT_FALSE(fs::exists(GetAppFilePath(TAppFileKind::GlobalSettingsFile)));
  }
  AllowLocationChange();
  TSettings dialog;
  EXPECT_FALSE(dialog.rbPersonalFolder->isHidden());
  EXPECT_TRUE(dialog.rbPersonalFolder->isChecked());
  // Both folders are created first, so the button has an existing folder to open in either case.
  for (int location : {0, 1}) fs::create_directories(GetDataFolder(location));
  dialog.btnOpenSettingsFolder->click();
  EXPECT_EQ(services.Last("document"), QString::fromStdString(GetDataFolder(0)));
  dialog.rbProgramFolder->setChecked(true);
  dialog.btnOpenSettingsFolder->click();
  // The button follows the radio button as it stands now, before OK has stored anything.
  EXPECT_EQ(services.Last("document"), QString::fromStdString(GetDataFolder(1)));
}

TEST_F(SettingsTest, MovingTheDataFolderWithYesCopiesIt) {
  AllowLocationChange();
  // Read while location 0 is in use and kept for the whole test. The path ends with its separator,
  // as the last path check relies on.
  const std::string oldFolder = GetAppFilePath(TAppFileKind::DataFolder);
  test::WriteFileBytes(fs::path(oldFolder) / "methods.qorv", "{}");
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy);
    // The folder path is cached. Without clearing it, the second round would go on with the path
    // left by the first.
    ClearCachedDataFolder();
    Config().SetSettingsLocation(0);
    // The target is emptied so that files found there afterwards were put there in this round.
    fs::remove_all(GetDataFolder(1));
    services.Answers.push_back(copy);
    TSettings dialog;
    dialog.rbProgramFolder->setChecked(true);
    dialog.btnOK->click();
    // The calls are not cleared between the rounds, so the count runs on: 1 after the first, 2
    // after the second, one question each.
    EXPECT_EQ(services.Count("yesno"), copy ? 2 : 1);
    EXPECT_TRUE(Config().IsPortable());
    const std::string used = GetAppFilePath(TAppFileKind::DataFolder);
    // The new location is stored in both rounds. After No the running program still uses the old
    // folder, and nothing is copied; after Yes it uses the new one right away.
    EXPECT_EQ(used, copy ? GetDataFolder(1) : oldFolder);
    EXPECT_EQ(fs::exists(fs::path(GetDataFolder(1)) / "methods.qorv"), copy);
    EXPECT_EQ(fs::exists(fs::path(GetDataFolder(1)) / "config.json"), copy);
  }
  // Back to the personal folder: the question again, and the next paths use it.
  services.Answers.push_back(true);
  TSettings dialog;
  EXPECT_TRUE(dialog.rbProgramFolder->isChecked());
  dialog.rbPersonalFolder->setChecked(true);
  dialog.btnOK->click();
  // The test does not clear the cached path here, so the dialog itself must have made the next
  // lookup use the personal folder.
  EXPECT_EQ(GetAppFilePath(TAppFileKind::SettingsFile), oldFolder + "config.json");
  EXPECT_FALSE(Config().IsPortable());
}

TEST_F(SettingsTest, RegistrationsStartTheProgramOnlyForChanges) {
  {
    TSettings dialog;
    // OK without a change must start nothing, even though both registration boxes are on the page.
    dialog.btnOK->click();
  }
  EXPECT_EQ(services.Count("start"), 0);
  TSettings dialog;
  dialog.chkExplorerContextMenu->setChecked(true);
  // Toggled and not set, because its first state may be either. The expected word below is
  // therefore chosen from the state it ends in.
  dialog.chkQorvFileAssociation->toggle();
  dialog.btnOK->click();
  EXPECT_EQ(Starts("registercontextmenu"), 1);
  EXPECT_EQ(Starts(dialog.chkQorvFileAssociation->isChecked() ? "addfileassociation" : "removefileassociation"), 1);
  EXPECT_EQ(services.Count("start"), 2);
}

TEST_F(SettingsTest, DefaultThenCancelLeavesTheFileAsItWas) {
  // Values that differ from the defaults, saved to the file, so that both the reset of the
  // controls and an unwanted write would be noticed.
  Config().ListGrid = true;
  Config().ListLimit = 500;
  Config().SetWordSeparator("_");
  Config().Save();
  const fs::path file = GetAppFilePath(TAppFileKind::SettingsFile);
  const std::string before = test::ReadFileBytes(file);
  TSettings dialog;
  EXPECT_EQ(dialog.edtItemLimit->text(), "500");
  services.Answers.push_back(true);
  dialog.btnSetDefault->click();
  // After a Yes the defaults are in the controls only. Config() and the file still hold the old
  // values, which is what lets Cancel undo the reset.
  EXPECT_FALSE(dialog.chkShowGrid->isChecked());
  EXPECT_EQ(dialog.edtItemLimit->text(), "25000");
  EXPECT_EQ(dialog.edtWordSeparator->text().toStdString(), TConfig::kDefaultWordSeparator);
  dialog.btnCancel->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Compared byte by byte, so a rewrite with any other content would be noticed as well.
  EXPECT_EQ(test::ReadFileBytes(file), before);
  EXPECT_TRUE(Config().ListGrid);
  EXPECT_EQ(Config().ListLimit, 500);
}

TEST_F(SettingsTest, ClearSettingsStartsTheHelperAndKeepsTheFilesUnwritten) {
  {
    // The helper fails to start in this block: the error is shown, saving at exit stays on and the
    // dialog is not accepted, as nothing was cleared.
    services.StartError = "cannot start";
    services.Answers.push_back(true);
    TSettings dialog;
    dialog.btnClearSettings->click();
    EXPECT_EQ(services.Last("error"), "Error\n\ncannot start");
    EXPECT_TRUE(SaveSettingsAtExit());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
  services.StartError.clear();
  TQorvMain window;
  window.show();
  services.Answers.push_back(true);
  TSettings dialog(&window);
  dialog.btnClearSettings->click();
  // Two, because the failed start in the block above was recorded too.
  EXPECT_EQ(Starts("clearsettings"), 2);
  // Saving is switched off once the helper runs; otherwise the closing program would write back
  // the files that are to be cleared.
  EXPECT_FALSE(SaveSettingsAtExit());
  // The window is not closed inside the click. The close waits in the event loop, so the window is
  // still visible until the events are processed.
  EXPECT_TRUE(window.isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  // Closing the main window would be the moment to write these two files; neither may exist now.
  EXPECT_FALSE(fs::exists(GetAppFilePath(TAppFileKind::SettingsFile)));
  EXPECT_FALSE(fs::exists(GetAppFilePath(TAppFileKind::LastMethodsFile)));
}

TEST_F(SettingsTest, LanguageDialogPreselectsAndSwitches) {
  // The stored language is selected if it is listed, otherwise English if that is listed,
  // otherwise nothing: "xx" gives English with de and en, but an empty box with de and fr.
  struct Case {
    std::vector<std::string> files;
    std::string stored;
    QString selected;
  } cases[] = {
      {{}, "de", ""},
      {{"de", "en", "fr"}, "fr", "French"},
      {{"de", "en"}, "xx", "English"},
      {{"de", "fr"}, "xx", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fs::remove_all(ProgramFolder() / "Lang");
    for (const std::string& code : c.files) WriteMo(code);
    // The list of languages is kept once read, so it is dropped after each change to the folder;
    // otherwise the dialog would show the files of the case before.
    lang::testing::ForgetLanguages();
    Config().Language = c.stored;
    TSelectLanguage dialog;
    EXPECT_EQ(dialog.cbLanguage->count(), static_cast<int>(c.files.size()));
    EXPECT_EQ(dialog.cbLanguage->currentText(), c.selected);
  }
  // Nothing listed: OK closes with OK and changes nothing.
  fs::remove_all(ProgramFolder() / "Lang");
  lang::testing::ForgetLanguages();
  {
    TSelectLanguage dialog;
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // "xx" is left over from the last case and stays, as there was no language to choose.
    EXPECT_EQ(Config().Language, "xx");
    EXPECT_FALSE(fs::exists(GetAppFilePath(TAppFileKind::SettingsFile)));
  }
  // The byte 4 separates the context from the source text in a gettext key. The literals are split
  // because a hex escape takes in every hex digit that follows: the C of "Close" and the e of "en"
  // would become part of it. C3 9F is the sharp s in UTF-8.
  WriteMo("de", {{"tabout.btnclose.caption\x04" "Close", "Schlie\xC3\x9F" "en"},
                 {"tselectlanguage.btncancel.caption\x04" "Cancel", "Abbrechen"}});
  lang::testing::ForgetLanguages();
  {
    TSelectLanguage dialog;
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(CurrentLanguage(), "");
  }
  // Created before the switch and kept open, so its button shows whether existing windows are
  // translated too.
  TAbout about;
  EXPECT_EQ(about.btnClose->text(), "Close");
  TSelectLanguage dialog;
  Select(dialog.cbLanguage, "de");
  dialog.btnOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(CurrentLanguage(), "de");
  EXPECT_EQ(Config().Language, "de");
  // Unlike the settings dialog, this one switches at once: the open about window and the dialog's
  // own Cancel button both change their text.
  EXPECT_EQ(about.btnClose->text(), "Schlie\xC3\x9F" "en");
  EXPECT_EQ(dialog.btnCancel->text(), "Abbrechen");
  // Fresh values first, so the language read back below comes from the file.
  Config() = TConfig();
  Config().Load();
  EXPECT_EQ(Config().Language, "de");
}

TEST_F(SettingsTest, AboutNamesTheVersionAndOpensBothLinks) {
  {
    TAbout about;
    EXPECT_EQ(about.lblProgramName->text(), "Qorvane 4.11.00");
    emit about.lblWebsiteLink->clicked();
    emit about.lblForumLink->clicked();
    // Each link opens one address and nothing else is recorded, so the two calls can be compared
    // by position.
    EXPECT_EQ(services.Calls.size(), 2u);
    EXPECT_EQ(services.Calls[0].Text, TAppGuiHelper::HelpUrl("about").toString());
    EXPECT_EQ(services.Calls[1].Text, QString::fromUtf8(ProgramWebAddress) + "/forum_show");
  }
  AllowLocationChange();
  Config().SetSettingsLocation(1);
  TAbout about;
  // With the program folder as location, the version shown gets a "p" at its end.
  EXPECT_EQ(about.lblProgramName->text(), "Qorvane 4.11.00p");
}

}  // namespace
}  // namespace qorv
