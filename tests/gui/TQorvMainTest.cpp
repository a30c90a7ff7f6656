/*
 * Drives the main window with real Qt widgets and checks what a user would see: start and close,
 * command-line arguments, the item list, its menus and keys, the status bar and the layout. Tests
 * take widgets by object name with Control<>, act on them, then read back the window's lists,
 * Config() or the recorded service calls. Config(), the screen probe and the save-at-exit switch
 * are shared by the whole process, so a test sets what it depends on before it builds its window.
 * Dialogs go to the fake services: a test queues Answers or sets OnDialog first, triggers the
 * command, then counts the calls.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>
#include <cmath>
#include <filesystem>
#include <map>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "base/Regex.h"
#include "items/RenInfo.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/Colors.h"
#include "gui/main/ItemsListHelper.h"
#include "platform/Process.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/InsertTagWndU.h"
#include "gui/main/AddPresenter.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/FolderTree.h"

namespace qorv {
namespace {

using TQorvMainTest = GuiTest;

// No ExifTool query: CI has ExifTool, and the tests need none of its answers.
TQorvMainOptions Offline(QStringList args = {}) {
  TQorvMainOptions options;
  options.Args = std::move(args);
  options.QueryExifTool = false;
  return options;
}

TEST_F(TQorvMainTest, OpensAndClosesOffscreen) {
  TQorvMain window(Offline());
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.objectName(), "QorvMain");
  EXPECT_EQ(window.windowTitle().toStdString(), ProgramTitle);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
}

// The folder panel reads the file system only once its page shows, then opens at the nearest existing folder of
// the saved one.
TEST_F(TQorvMainTest, FolderPanelIsBuiltWhenItsPageFirstShows) {
  // Of the saved path dir/kept/gone/deeper only dir/kept exists, so the panel has to climb two
  // levels to reach a folder it can open.
  const std::filesystem::path dir = test::NewTempDir("panel");
  std::filesystem::create_directories(dir / "kept");
  Config().FolderPanelPath = (dir / "kept" / "gone" / "deeper").string();
  TQorvMain window(Offline());
  window.show();
  QApplication::processEvents();
  // The accessor and the search among the window's children are both asked, so a tree that was
  // built but not yet handed out would also be noticed.
  EXPECT_EQ(window.Adder().FolderTree(), nullptr);
  EXPECT_EQ(window.findChild<TFolderTree*>(), nullptr);
  window.ShowLeftPanelPage(2);
  ASSERT_NE(window.Adder().FolderTree(), nullptr);
  EXPECT_EQ(window.Adder().FolderTree()->CurrentPath(), (dir / "kept").string());
  // Leaving the page and coming back must find the tree already built. A second build would leave
  // two trees among the window's children.
  window.ShowLeftPanelPage(0);
  window.ShowLeftPanelPage(2);
  EXPECT_EQ(window.findChildren<TFolderTree*>().size(), 1);
}

// The download, ZIP and digest libraries, and all they pull in, are opened at their first use, never at start.
TEST(QorvaneStart, LoadsNoDownloadZipOrDigestLibrary) {
  // Receives the printed list. With LD_TRACE_LOADED_OBJECTS set, the loader prints the libraries
  // and ends before the program's own code runs, so no display is needed.
  std::string loaded;
  // The dynamic loader only lists what the program would load.
  ASSERT_TRUE(RunProcess("/usr/bin/env", {"LD_TRACE_LOADED_OBJECTS=1", QORV_BUILD_DIR "/Qorvane"},
                         std::chrono::seconds(60), loaded)
                  .Succeeded());
  // Proves that the list is real. With an empty output the searches below would find nothing and
  // pass without having tested anything.
  EXPECT_NE(loaded.find("libQt6Widgets.so"), std::string::npos) << loaded;
  // "libldap" stands without ".so" because its file name can carry a version between the name and
  // the suffix.
  for (const char* library :
       {"libcurl.so", "libssl.so", "libgnutls.so", "libnghttp2.so", "libldap", "libzip.so", "libcrypto.so", "libbz2.so"})
    EXPECT_EQ(loaded.find(library), std::string::npos) << library;
}

TEST_F(TQorvMainTest, NarrowedToFourFifthsOfTheDesktop) {
  // The probe replaces the real screen, so the width does not depend on the machine: 1280 * 4 / 5
  // = 1024.
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 1280, 1024), 1}; });
  TQorvMain window(Offline());
  EXPECT_EQ(window.width(), 1024);
}

TEST_F(TQorvMainTest, CloseSavesSettingsUnlessARestartAskedNotTo) {
  const std::filesystem::path settings = GetAppFilePath(TAppFileKind::SettingsFile);
  {
    // The switch belongs to the process, not to the window, so it has to be set before close() and
    // turned on again for the second half.
    SetSaveSettingsAtExit(false);
    TQorvMain window(Offline());
    window.show();
    window.close();
    // Checked while the window still exists, so the result is that of close() alone and not of the
    // destructor.
    EXPECT_FALSE(std::filesystem::exists(settings));
  }
  SetSaveSettingsAtExit(true);
  TQorvMain window(Offline());
  window.show();
  window.move(30, 40);
  window.close();
  ASSERT_TRUE(std::filesystem::exists(settings));
  // Empties the settings in memory. Without this the 30 could be the value the closing window left
  // there, and the test would not show that it reached the file.
  Config() = TConfig();
  Config().Load();
  EXPECT_EQ(Config().GetWindowSize("QorvMain").Left, 30);
}

// Every form calls its retranslate() at creation and again after each language switch, while it lives.
TEST_F(TQorvMainTest, RetranslateRunsAtCreationAndOnEachSwitch) {
  int calls = 0;
  {
    QObject form;
    // Registering already calls the function once, so a form needs no separate first call. The
    // form passed in also sets how long the registration lasts.
    OnLanguageChanged(&form, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Both switches name the same language and both count: 1 call at registration plus 2 switches
    // gives 3. A switch is not skipped because the language stays the same.
    SetGuiLanguage("en");
    SetGuiLanguage("en");
    EXPECT_EQ(calls, 3);
  }
  // The form is gone, so its function must have been dropped with it. The count stays at 3.
  SetGuiLanguage("en");
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace qorv

namespace qorv {
namespace {

// A folder with a preset in capitals and two files.
struct TStartFiles {
  // Dir has to stay the first member: members are initialised in the order of declaration, and the
  // three paths below are built from it.
  std::filesystem::path Dir = test::NewTempDir("start");
  std::string Preset = (Dir / "SET.QORV").string();
  std::string FileA = (Dir / "a.txt").string();
  std::string FileB = (Dir / "b.txt").string();
  TStartFiles() {
    test::WriteFileBytes(FileA, "a");
    test::WriteFileBytes(FileB, "b");
    // One method, Move and "/out" all differ from what a new window has, so a test can tell a
    // loaded preset from one that was passed over.
    TBatchJob job;
    job.Methods.push_back(TBatchMethodPersist::CreateMethod("replace"));
    job.Rule = std::make_shared<TNameCollisionRuleFail>();
    job.BatchMode = TBatchMode::Move;
    job.OutputFolder = "/out";
    TBatchMethodPersist::SaveToFile(Preset, job);
  }
};

// The current folder for the lifetime of the object.
struct TScopedCurrentDir {
  // Initialised before the constructor's body changes the folder, so it holds the old one. The
  // destructor goes back to it even when a failed ASSERT leaves the test early.
  QString previous = QDir::currentPath();
  explicit TScopedCurrentDir(const std::filesystem::path& dir) { QDir::setCurrent(QString::fromStdString(dir.string())); }
  ~TScopedCurrentDir() { QDir::setCurrent(previous); }
};

TEST_F(TQorvMainTest, FirstArgumentInCapitalsIsAPresetAndTheRestAreItems) {
  TStartFiles files;
  TScopedCurrentDir cwd(files.Dir);
  // Three kinds of argument at once: a preset by its full path, a file by a name relative to the
  // current folder, and a file that does not exist.
  TQorvMain window(Offline({QString::fromStdString(files.Preset), "b.txt", "missing.txt"}));
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.Methods().MethodList().Count(), 1);
  EXPECT_EQ(window.Methods().BatchMode(), TBatchMode::Move);
  EXPECT_EQ(Control<QLineEdit>(window, "edtOutputFolder").text(), "/out");
  // One item out of three arguments: the preset went to the method list and "missing.txt" was left
  // out. The error count at the end shows that this happens without a message.
  ASSERT_EQ(window.FilesList().GetCount(), 1);
  EXPECT_EQ(window.FilesList().GetItem(0).Filename(), files.FileB);  // taken from the current folder
  // A preset opened from the command line also goes to the front of the recent ones.
  ASSERT_FALSE(Config().RecentMethods.empty());
  EXPECT_EQ(Config().RecentMethods.front(), files.Preset);
  EXPECT_EQ(services.Count("error"), 0);
}

TEST_F(TQorvMainTest, APresetAfterTheFirstArgumentIsAnItem) {
  TStartFiles files;
  // The same preset as above, now in second place. It must be listed like "a.txt" and leave the
  // methods and the batch mode as they were, hence 0 methods, Rename and 2 items.
  TQorvMain window(Offline({QString::fromStdString(files.FileA), QString::fromStdString(files.Preset)}));
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.Methods().MethodList().Count(), 0);
  EXPECT_EQ(window.Methods().BatchMode(), TBatchMode::Rename);
  EXPECT_EQ(window.FilesList().GetCount(), 2);
}

// Files given on the command line come in the order the file dialog gives the same files: natural order.
TEST_F(TQorvMainTest, CommandLineAndFileDialogAddInOneOrder) {
  const std::filesystem::path dir = test::NewTempDir("order");
  // Neither this order nor plain byte order passes. By bytes "f10.txt" comes before "f2.txt",
  // since '1' is less than '2', while natural order compares the numbers 10 and 2.
  const std::vector<std::string> shellOrder = {"f10.txt", "F1.txt", "f2.txt"};
  QStringList paths;
  for (const std::string& name : shellOrder) {
    test::WriteFileBytes(dir / name, name);
    paths << QString::fromStdString((dir / name).string());
  }
  // Cuts the paths down to file names, in list order, so that they can be compared without the
  // temporary folder.
  auto listed = [](const TQorvMain& window) {
    std::vector<std::string> names;
    for (const TRenInfo* item : window.FilesList().Items())
      names.push_back(std::filesystem::path(item->Filename()).filename());
    return names;
  };
  const std::vector<std::string> natural = {"F1.txt", "f2.txt", "f10.txt"};

  TQorvMain fromCommandLine(Offline(paths));
  fromCommandLine.show();
  QApplication::processEvents();
  EXPECT_EQ(listed(fromCommandLine), natural);

  TQorvMain fromDialog(Offline());
  // The answer has to be queued before the click, because the file dialog is asked for during the
  // call.
  services.Answers.push_back(paths);
  fromDialog.Adder().mniAddFilesClick();
  EXPECT_EQ(listed(fromDialog), natural);
}

TEST_F(TQorvMainTest, WidthIsFourFifthsOfTheDesktopButNeverBelowTheMinimum) {
  // Four fifths of 1400 is 1120, above the minimum, so the fraction decides. The unnamed window is
  // gone at the end of the statement, before the next probe is set.
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 1400, 900), 1}; });
  EXPECT_EQ(TQorvMain(Offline()).width(), 1120);
  // Four fifths of 1000 would be 800, so the minimum of 960 takes over.
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 1000, 700), 1}; });
  EXPECT_EQ(TQorvMain(Offline()).width(), 960);
  // Here the fraction does not decide: four fifths of 3840 would be 3072, and even of half that
  // width 1536, both well above 1237.
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 3840, 2160), 2}; });
  EXPECT_EQ(TQorvMain(Offline()).width(), 1237);
}

TEST_F(TQorvMainTest, ClosingWritesSettingsAndMethodListEvenWhenNothingChanged) {
  const std::string settings = GetAppFilePath(TAppFileKind::SettingsFile);
  const std::string methods = GetAppFilePath(TAppFileKind::LastMethodsFile);
  {
    // This window lives in its own block so that it is closed and destroyed before the next start
    // reads the files.
    TQorvMain window(Offline());
    window.show();
    window.close();
  }
  EXPECT_TRUE(std::filesystem::exists(settings));
  EXPECT_TRUE(std::filesystem::exists(methods));
  // The next start reads that method list back.
  TQorvMain window(Offline());
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(services.Count("error"), 0);
}

// A broken settings file is set aside, and the window says where, once.
TEST_F(TQorvMainTest, UnreadableSettingsDoNotStopTheWindow) {
  const std::string settings = GetAppFilePath(TAppFileKind::SettingsFile);
  // JSON that breaks off after a key, so parsing has to fail. The same bytes are looked for again
  // in the file set aside.
  test::WriteFileBytes(settings, "{ \"language\": ");
  // Stands for a value that was loaded earlier. The broken file supplies none, so the menu
  // position must still be this one afterwards.
  Config().MenuPosition = "top";
  TQorvMain window(Offline());
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.ListMenuInList());  // what was loaded before the failure stays
  EXPECT_EQ(services.Count("error"), 0);
  ASSERT_EQ(services.Count("info"), 1);
  const QString said = services.Calls.back().Text;
  EXPECT_TRUE(said.contains(QString::fromStdString("\"" + settings + ".bad\""))) << said.toStdString();
  // The file is moved aside as it was, not rewritten, so the user can still repair it by hand.
  EXPECT_EQ(test::ReadFileBytes(settings + ".bad"), "{ \"language\": ");

  // A second start no longer meets the broken file. The count covers both windows, so 1 means that
  // this one added no message.
  TQorvMain again(Offline());
  again.show();
  QApplication::processEvents();
  EXPECT_EQ(services.Count("info"), 1) << "said once";
}

// The program reads the settings before Qt starts; its window applies those, and reads the file itself only when
// nobody has, or when an import of old settings has rewritten it since.
TEST_F(TQorvMainTest, SettingsJustReadAreAppliedWithoutReadingThemAgain) {
  const std::string settings = GetAppFilePath(TAppFileKind::SettingsFile);
  test::WriteFileBytes(settings, R"({"main.list.grid":true})");
  LoadConfig();
  // File and memory now disagree: LoadConfig() took true, the file says false. The grid lines
  // therefore tell which of the two a window used.
  test::WriteFileBytes(settings, R"({"main.list.grid":false})");
  // The order matters. The window that reads the file itself puts false into Config(), so running
  // it first would leave nothing of the true that the other one expects.
  for (const bool read : {true, false}) {
    TQorvMainOptions options = Offline();
    options.SettingsRead = read;
    TQorvMain window(options);
    EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").showGrid(), read) << read;
  }
}

// Items without disk, each announced as it goes in.
void AddItems(TBatchList& list, const std::vector<std::string>& paths, bool folders) {
  // The second argument of TRenInfo says "is a file", the reverse of the parameter here. Each item
  // is handed over to the list, which owns it from then on.
  for (const std::string& path : paths) list.Add(std::make_unique<TRenInfo>(path, !folders));
}

// Gives each test a window that has already been shown and has processed its events, so work done
// at the first showing is not mixed up with what the test does. The items are mere paths under
// "/p/" with no files behind them, which is enough for sorting, marking and removing, and makes
// opening one fail in a known way.
class TQorvMainListTest : public GuiTest {
 protected:
  TQorvMainListTest() {
    window.show();
    QApplication::processEvents();
  }
  // Fills the file list whatever mode the window is in. Folders go in through AddItems() on
  // FoldersList() instead.
  void AddFiles(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(std::string("/p/") + name);
    AddItems(window.FilesList(), paths, false);
  }
  // Joins the names of the list on show into one string in list order, so one comparison checks
  // both content and order. A space follows each name, so expected strings end in one: "a.txt
  // b.txt ".
  std::string Names() const {
    std::string result;
    for (const TRenInfo* item : window.ShownList().Items())
      result += std::string(item->Name()) + item->Extension().data() + " ";
    return result;
  }
  // Built after the base class and destroyed before it, so the fake services are there for the
  // window's whole life.
  TQorvMain window{Offline()};
};

TEST_F(TQorvMainListTest, CopyModeRefusesTheFolderList) {
  // Index 2 is Copy. Setting the index from code does not emit the signal Qt sends for a user's
  // choice, so the handler is called by hand afterwards.
  Control<QComboBox>(window, "cbBatchMode").setCurrentIndex(2);
  window.Methods().cbBatchModeSelect();
  ASSERT_EQ(window.Methods().BatchMode(), TBatchMode::Copy);
  EXPECT_EQ(Control<QPushButton>(window, "btnFileMode").text(), "Copy Files");
  EXPECT_TRUE(Control<QLineEdit>(window, "edtOutputFolder").isVisible());
  // Copy needs a target, so the output folder and the new path column appear together. Going back
  // to Rename below removes both, and IndexOfKind() then gives a negative index.
  EXPECT_GE(Config().FileColumns.IndexOfKind(TColumnKind::NewPath), 0);
  // Refused with a message, and the window stays in file mode.
  Control<QPushButton>(window, "btnFolderMode").click();
  EXPECT_EQ(services.Count("info"), 1);
  EXPECT_TRUE(window.IsFileMode());
  // Compares addresses: the list on show has to be the file list itself, not one with equal
  // content.
  EXPECT_EQ(&window.ShownList(), &window.FilesList());
  Control<QComboBox>(window, "cbBatchMode").setCurrentIndex(0);
  window.Methods().cbBatchModeSelect();
  EXPECT_FALSE(Control<QLineEdit>(window, "edtOutputFolder").isVisible());
  EXPECT_LT(Config().FileColumns.IndexOfKind(TColumnKind::NewPath), 0);
}

TEST_F(TQorvMainListTest, EachModeKeepsItsItems) {
  AddFiles({"a.txt"});
  window.SetItemMode(false);
  AddItems(window.FoldersList(), {"/p/f1", "/p/f2"}, true);
  // One grid serves both lists. Its row count goes 2, 1, 2 with the mode, while neither list loses
  // an item.
  EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").model()->rowCount(), 2);
  window.SetItemMode(true);
  EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").model()->rowCount(), 1);
  window.SetItemMode(false);
  EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").model()->rowCount(), 2);
  EXPECT_EQ(window.FoldersList().GetCount(), 2);
  // Copy is refused while folders are shown.
  Control<QComboBox>(window, "cbBatchMode").setCurrentIndex(2);
  window.Methods().cbBatchModeSelect();
  EXPECT_EQ(services.Count("info"), 1);
  EXPECT_EQ(window.Methods().BatchMode(), TBatchMode::Rename);
  // The box has to jump back as well, or it would show Copy while the window goes on renaming.
  EXPECT_EQ(Control<QComboBox>(window, "cbBatchMode").currentIndex(), 0);
}

TEST_F(TQorvMainListTest, RandomizingOneItemStillRunsTheTest) {
  AddFiles({"a.txt"});
  // With the automatic run switched off, a rise in RunCount() can only come from the command
  // itself.
  Control<QAction>(window, "AutoRefresh").setChecked(false);
  const int runs = window.Preview().RunCount();
  // One item cannot change its place, so the order proves nothing here. The test run must still
  // take place, as it would for a longer list.
  window.Lists().RandomizeSorting();
  EXPECT_EQ(Names(), "a.txt ");
  EXPECT_EQ(window.Preview().RunCount(), runs + 1);
}

TEST_F(TQorvMainListTest, RemoveByPattern) {
  AddFiles({"abc.txt", "xABx.jpg", "zz.txt", "noext", "ab"});
  // Without a wildcard the text may stand anywhere in the name: "abc.txt", "xABx.jpg" and "ab" go.
  window.Lists().RemoveByPattern("b", false);  // contained, any letter case
  EXPECT_EQ(Names(), "zz.txt noext ");
  AddFiles({"Ab1.txt", "ab2.txt"});
  // A regular expression keeps letter case, so "ab2.txt" goes and "Ab1.txt" stays.
  window.Lists().RemoveByPattern("^ab", true);  // as typed
  EXPECT_EQ(Names(), "zz.txt noext Ab1.txt ");
  window.Lists().RemoveByPattern("*.", false);  // a name without "." gets one: "noext."
  EXPECT_EQ(Names(), "zz.txt Ab1.txt ");
  // An unclosed group is no valid expression. It is reported by an exception, and the list still
  // has its 2 rows.
  EXPECT_THROW(window.Lists().RemoveByPattern("(", true), ERegexError);
  EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").model()->rowCount(), 2);
}

// The pattern commands ask the tag window, titled with the command, then act on its answer.
TEST_F(TQorvMainListTest, PatternCommandsAskTheTagWindow) {
  AddFiles({"abc.txt", "xy.txt", "Ab.jpg"});
  QString title, prefilled;
  bool regexOffered = false;
  QString answer;
  bool answerRegex = false;
  // Plays the user in the tag window: notes how it was opened, types the answer and accepts. The
  // variables are captured by reference, so each step sets its answer before it triggers a
  // command.
  services.OnDialog = [&](QDialog& dialog) {
    // A cast to a reference throws when another dialog opens, so the wrong window cannot pass for
    // this one.
    auto& w = dynamic_cast<TInsertTagWnd&>(dialog);
    title = w.windowTitle();
    prefilled = w.edtPattern->text();
    // isHidden() reports that the box itself was hidden. isVisible() would also be false merely
    // because the dialog is not on screen.
    regexOffered = !w.chkUseRegularExpressions->isHidden();
    w.edtPattern->setText(answer);
    w.chkUseRegularExpressions->setChecked(answerRegex);
    w.accept();
    return w.result();
  };
  auto trigger = [&](const char* name) { Control<QMenu>(window, "PopupList").findChild<QAction*>(name)->trigger(); };

  answer = "^a";
  answerRegex = true;
  trigger("mniUnmarkByPattern");
  EXPECT_EQ(title, "Unmark by pattern...");
  EXPECT_TRUE(regexOffered);
  EXPECT_FALSE(window.FilesList().GetItem(0).FMarked);
  EXPECT_TRUE(window.FilesList().GetItem(1).FMarked);
  EXPECT_TRUE(window.FilesList().GetItem(2).FMarked);  // a regular expression as typed

  // answerRegex is still true here, so the hidden box gets ticked too. The tag is sorted by
  // nonetheless: ".jpg" before ".txt".
  answer = "<Ext>";
  trigger("mniSortByPattern");
  EXPECT_FALSE(regexOffered);
  EXPECT_EQ(Names(), "Ab.jpg abc.txt xy.txt ");

  answer = "y";
  answerRegex = false;
  trigger("mniRemoveByPattern");
  EXPECT_EQ(Names(), "Ab.jpg abc.txt ");

  Control<TItemsGrid>(window, "lstItems").setFocus();
  // Row 1 is "abc.txt" after the sorting and removing above. F2 works on the current row, so this
  // has to come before the key.
  Control<TItemsGrid>(window, "lstItems").setCurrentIndex(Control<TItemsGrid>(window, "lstItems").model()->index(1, 1));
  window.FilesList().GetItem(1).NewName = "new.txt";
  // F2 offers the present new name for editing, then works out the answer for that item: <Name> is
  // "abc", which gives "abc-1".
  answer = "<Name>-1";
  QTest::keyClick(&Control<TItemsGrid>(window, "lstItems"), Qt::Key_F2);
  EXPECT_EQ(prefilled, "new.txt");
  EXPECT_FALSE(regexOffered);
  EXPECT_EQ(window.FilesList().GetItem(1).NewNameOverride, "abc-1");
}

TEST_F(TQorvMainListTest, MarkByPatternAndStatusBar) {
  AddFiles({"a.txt", "b.jpg", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt", "i.txt", "j.txt"});
  // The first flag unmarks instead of marking, the second takes the names that do not match. New
  // items start out marked, so the count remains 10.
  window.Lists().MarkByPattern(false, true, "*.txt", false);  // mark the ones not matching: only b.jpg stays marked
  EXPECT_EQ(window.FilesList().GetMarkedCount(), 10);   // marking never unmarks
  // Unmarks "a.txt" and "b.jpg", which leaves 10 - 2 = 8. Sets in brackets work although this is
  // not a regular expression.
  window.Lists().MarkByPattern(true, false, "[ab].*", false);
  EXPECT_EQ(window.FilesList().GetMarkedCount(), 8);
  window.FilesList().GetItem(2).SetErrorCode(105);
  window.FilesList().GetItem(3).SetErrorCode(115);  // counts as OK
  window.FilesList().GetItem(0).SetErrorCode(105);  // unchecked: not counted
  // Codes set on an item do not reach the labels by themselves in this test, so the bar is updated
  // by hand. Of three codes one counts: item 2 is marked and 105 is an error.
  window.UpdateStatusBar();
  EXPECT_EQ(Control<QLabel>(window, "lblStatusItemCount").text(), "   8 (10) items");
  EXPECT_EQ(Control<QLabel>(window, "lblStatusErrors").text(), "1 error");
  EXPECT_EQ(Control<QLabel>(window, "lblStatusStatus").text(), "Status: Errors found");
  EXPECT_EQ(Control<QLabel>(window, "lblStatusStatus").palette().color(QPalette::WindowText), AppColors().StatusColorError);
  EXPECT_EQ(Control<QLabel>(window, "lblStatusErrors").palette().color(QPalette::WindowText), AppColors().StatusColorError);
  window.FilesList().GetItem(2).SetErrorCode(100);
  window.ListHelper().SetMarked(true, false);
  // Item 0 is marked again and its 105 would count now, so it is reset too. Item 3 keeps 115 and
  // the status is still OK.
  window.FilesList().GetItem(0).SetErrorCode(100);
  window.UpdateStatusBar();
  // With every item marked the total in brackets is dropped.
  EXPECT_EQ(Control<QLabel>(window, "lblStatusItemCount").text(), "   10 items");
  EXPECT_EQ(Control<QLabel>(window, "lblStatusStatus").text(), "Status: OK");
  EXPECT_NE(Control<QLabel>(window, "lblStatusStatus").palette().color(QPalette::WindowText), AppColors().StatusColorError);
}

TEST_F(TQorvMainListTest, ColumnMenuChecksShownColumnsOnly) {
  // A reference, so the column that the menu adds further down shows up here without asking again.
  TColumnList& shown = Config().FileColumns;
  shown.Delete(static_cast<std::size_t>(shown.IndexOfKind(TColumnKind::Path)));
  window.ListHelper().RebuildGridColumns();
  window.Lists().PopupColumnsPopup();
  window.Lists().PopupColumnsPopup();  // rebuilt, not added twice
  std::map<QString, bool> entries;
  // Counted apart from the map, because the map would merge two entries with the same text and
  // hide a column that was added twice.
  int count = 0;
  for (QAction* action : Control<QMenu>(window, "PopupColumns").actions())
    if (action->property("columnEntry").toBool() && !action->isSeparator()) {
      entries[action->text()] = action->isChecked();
      ++count;
    }
  EXPECT_EQ(count, static_cast<int>(TColumnList::CreateDefault(false).Count()));
  EXPECT_TRUE(entries["Filename"]);
  EXPECT_FALSE(entries["Path"]);
  EXPECT_FALSE(entries["Size"]);
  for (QAction* action : Control<QMenu>(window, "PopupColumns").actions())
    if (action->text() == "Path") action->trigger();
  // A column switched on again goes to the end, not back to its old place. The grid has one column
  // more than the list, hence the + 1 below.
  EXPECT_EQ(shown.IndexOfKind(TColumnKind::Path), static_cast<int>(shown.Count()) - 1);
  EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").model()->columnCount(), static_cast<int>(shown.Count()) + 1);
}

TEST_F(TQorvMainListTest, SavingTheFolderListWritesFolderPaths) {
  window.SetItemMode(false);
  // The second path ends in a slash, and the saved line does not.
  AddItems(window.FoldersList(), {"/p/f1", "/p/f2/"}, true);
  const std::filesystem::path file = test::NewTempDir("save") / "list.txt";
  services.Answers.push_back(QString::fromStdString(file.string()));
  window.Lists().ListSaveClick();
  EXPECT_EQ(test::ReadFileBytes(file), "/p/f1\n/p/f2\n");
  EXPECT_EQ(services.Count("yesno"), 0);
  // An existing file is asked about; No keeps it.
  AddItems(window.FoldersList(), {"/p/f3"}, true);
  // Two questions follow, so two answers are queued in the order they are asked: first the file
  // name, then No to overwriting.
  services.Answers.push_back(QString::fromStdString(file.string()));
  services.Answers.push_back(false);
  window.Lists().ListSaveClick();
  EXPECT_EQ(services.Count("yesno"), 1);
  EXPECT_EQ(test::ReadFileBytes(file), "/p/f1\n/p/f2\n");
}

TEST_F(TQorvMainListTest, MenuBandStaysAcrossTheTopInAutoAtEveryWidth) {
  Config().MenuPosition = "auto";
  // 960 is the smallest width the window takes, 2600 a very wide one. The band must not move into
  // the list at either end.
  for (int width : {960, 2600}) {
    window.resize(width, 700);
    QApplication::processEvents();
    EXPECT_FALSE(window.ListMenuInList()) << width;
  }
  Config().MenuPosition = "list";
  window.ApplyLayoutMode();
  EXPECT_TRUE(window.ListMenuInList());
  Config().MenuPosition = "top";
  window.ApplyLayoutMode();
  EXPECT_FALSE(window.ListMenuInList());
}

TEST_F(TQorvMainListTest, MenuSizesComeBack) {
  // Measures the button anew at each call, as each size changes it.
  auto height = [&] { return window.findChild<QToolButton*>("tbmniAddFiles")->height(); };
  window.SetMenuSizing("normal");
  const int normal = height();
  window.SetMenuSizing("compact");
  // Compact is nine tenths of normal, rounded: a height of 25 would give 22.5 and so 23.
  EXPECT_EQ(height(), static_cast<int>(std::lround(normal * 0.9)));
  window.SetMenuSizing("supercompact");
  EXPECT_TRUE(Control<QWidget>(window, "pnlSmallMenu").isVisible());
  EXPECT_FALSE(Control<QScrollArea>(window, "pnlListMenuScrollBox").isVisible());
  // The last size before the small menu is remembered apart from the present one.
  EXPECT_EQ(Config().MenuSizing2, "compact");
  window.SetMenuSizing("normal");
  // The exact first height must return. Scaling from the present height instead of the normal one
  // would drift with each change.
  EXPECT_EQ(height(), normal);
  EXPECT_FALSE(Control<QWidget>(window, "pnlSmallMenu").isVisible());
}

TEST_F(TQorvMainListTest, OptionsMenuHoldsOneEntryPerToggle) {
  // Counts the visible entries with this text. The '&' that marks a shortcut letter is taken out
  // first, or "Auto test" might not match.
  auto count = [&](const QString& text) {
    int n = 0;
    for (QAction* action : Control<QMenu>(window, "PopupSmallMenuOptions").actions()) n += action->isVisible() && QString(action->text()).remove('&') == text;
    return n;
  };
  // On, off and on again: an entry added anew at each switch would show as a count above 1 by the
  // second or third round. "Test names" is offered just while the automatic run is off.
  for (bool on : {true, false, true}) {
    Control<QAction>(window, "AutoRefresh").setChecked(on);
    Control<QAction>(window, "mniPairRenaming").trigger();
    EXPECT_EQ(count("Auto test"), 1);
    EXPECT_EQ(count("Pair renaming"), 1);
    EXPECT_EQ(Control<QAction>(window, "mniTestNames").isVisible(), !on);
    EXPECT_EQ(Control<QToolButton>(window, "tbmniTestNames").isHidden(), on);
    EXPECT_EQ(Control<QAction>(window, "mniPairRenaming").isChecked(), Config().PairRename);
  }
}

TEST_F(TQorvMainListTest, GridLinesAndStripesFollowTheSettings) {
  Config().ListGrid = true;
  Config().ListStripes = true;
  window.ApplySettings();
  EXPECT_TRUE(Control<TItemsGrid>(window, "lstItems").showGrid());
  EXPECT_TRUE(Control<TItemsGrid>(window, "lstItems").alternatingRowColors());
  EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").palette().color(QPalette::AlternateBase), QColor(245, 245, 245));
  // Switched off again as well, because a grid that had the lines and stripes from the start would
  // pass the first half alone.
  Config().ListGrid = false;
  Config().ListStripes = false;
  window.ApplySettings();
  EXPECT_FALSE(Control<TItemsGrid>(window, "lstItems").showGrid());
  EXPECT_FALSE(Control<TItemsGrid>(window, "lstItems").alternatingRowColors());
}

// The grid's menu and keys act on the current row and the selection.
TEST_F(TQorvMainListTest, GridMenuAndKeys) {
  AddFiles({"a.txt", "b.txt", "c.txt"});
  window.ListHelper().RefreshGrid();
  auto entry = [&](const char* name) { return Control<QMenu>(window, "PopupList").findChild<QAction*>(name); };
  // Opening the menu sets which entries are enabled. There is no current row yet, so those that
  // need one are off.
  window.Lists().PopupListPopup();
  EXPECT_FALSE(entry("Button2")->isEnabled());
  EXPECT_FALSE(Control<QAction>(window, "mniListUp").isEnabled());
  Control<TItemsGrid>(window, "lstItems").setFocus();
  Control<TItemsGrid>(window, "lstItems").setCurrentIndex(Control<TItemsGrid>(window, "lstItems").model()->index(1, 1));
  window.Lists().PopupListPopup();
  EXPECT_TRUE(entry("Button2")->isEnabled());
  EXPECT_TRUE(Control<QAction>(window, "mniListUp").isEnabled());
  EXPECT_TRUE(entry("mniOverrideNewName")->isEnabled());
  EXPECT_EQ(Control<QMenu>(window, "mniSortByColumn").actions().size(), static_cast<qsizetype>(Config().FileColumns.Count()));
  // The current row has to travel with the moved item: the keys below go on acting on "b.txt",
  // which is now at the top.
  Control<QAction>(window, "mniListUp").trigger();
  EXPECT_EQ(Names(), "b.txt a.txt c.txt ");
  QTest::keyClick(&Control<TItemsGrid>(window, "lstItems"), Qt::Key_Return);
  EXPECT_TRUE(services.Last("error").contains("\"/p/b.txt\"")) << services.Last("error").toStdString();  // not there
  // Space unmarks "b.txt", so 2 of 3 remain marked.
  QTest::keyClick(&Control<TItemsGrid>(window, "lstItems"), Qt::Key_Space);
  EXPECT_EQ(Control<QLabel>(window, "lblStatusItemCount").text(), "   2 (3) items");
  QTest::keyClick(&Control<TItemsGrid>(window, "lstItems"), Qt::Key_Delete);
  EXPECT_EQ(Names(), "a.txt c.txt ");
  // Delete took "b.txt", and the two items left are both marked, so inverting leaves none.
  entry("mniInverseMarks")->trigger();
  EXPECT_EQ(window.FilesList().GetMarkedCount(), 0);
  entry("Clear1")->trigger();
  EXPECT_EQ(window.FilesList().GetCount(), 0);
  EXPECT_FALSE(Control<QAction>(window, "mniListUp").isEnabled());

  // Emptied by a way other than the menu's: the arrows follow all the same.
  AddFiles({"d.txt"});
  window.ListHelper().RefreshGrid();
  Control<TItemsGrid>(window, "lstItems").setCurrentIndex(Control<TItemsGrid>(window, "lstItems").model()->index(0, 1));
  // Makes sure that the arrows were on before the list is emptied, or finding them off afterwards
  // would prove nothing.
  ASSERT_TRUE(Control<QAction>(window, "mniListBottom").isEnabled());
  window.ListHelper().ClearItems();
  for (const char* name : {"mniListTop", "mniListUp", "mniListDown", "mniListBottom"})
    EXPECT_FALSE(Control<QAction>(window, name).isEnabled()) << name;
}

TEST_F(TQorvMainListTest, F9StartsTheBatchOnlyWithoutModifiers) {
  // The fake services answer the confirmation with Cancel: each start shows it and runs nothing.
  window.show();
  // Qt delivers shortcuts to the active window, which a window shown offscreen need not be by
  // itself.
  QApplication::setActiveWindow(&window);
  QTest::keyClick(&window, Qt::Key_F9, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_F9, Qt::ShiftModifier);
  EXPECT_EQ(services.Count("dialog"), 0);
  QTest::keyClick(&window, Qt::Key_F9);
  EXPECT_EQ(services.Count("dialog"), 1);
  Control<TItemsGrid>(window, "lstItems").setFocus();
  // The grid handles keys of its own, so F9 is tried with the focus there too. The count must rise
  // by exactly one.
  QTest::keyClick(&Control<TItemsGrid>(window, "lstItems"), Qt::Key_F9);
  EXPECT_EQ(services.Count("dialog"), 2);
  EXPECT_EQ(services.Last("dialog"), "PreRenaming");
}

}  // namespace
}  // namespace qorv
