/*
 * Drives the ways paths enter the main window's two lists, files and folders: direct calls to the
 * adder, drag and drop, and the add-folders command, and checks the two dialogs that choose
 * folders. A shared fixture opens a real window, and handlers placed in the services object answer
 * the dialogs that adding brings up. Several tests shrink the time-slice, debounce or progress
 * delays to zero, so that a timer queued before a synchronous add runs in the middle of it. The
 * overrides and scripted answers must therefore be set before the add that they are meant to
 * affect.
 */
#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include <filesystem>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "items/RenInfo.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/AddFolderChoice.h"
#include "gui/dialogs/ProgressAdd.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/FolderTree.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

TQorvMainOptions Offline() {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  return options;
}

// The window is a member, so it is fully built before the constructor body runs. It is shown there
// because a child of a hidden window never counts as visible, and the banner checks depend on
// visibility.
class AddItemsTest : public GuiTest {
 protected:
  AddItemsTest() {
    window.show();
    QApplication::processEvents();
  }
  // N paths under /n/ that need not exist: adding does not look at the disk.
  static std::vector<std::string> Paths(int n, const std::string& stem = "f") {
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) paths.push_back("/n/" + stem + std::to_string(i) + ".txt");
    return paths;
  }
  // Reads the list on display, so the result follows the item mode: file paths in file mode,
  // folder paths after a switch to folders. Tests that need one list whatever the mode ask
  // FilesList() or FoldersList() directly.
  std::vector<std::string> Listed() const {
    std::vector<std::string> paths;
    for (const TRenInfo* item : window.ShownList().Items()) paths.push_back(item->Filename());
    return paths;
  }
  // Counts through the grid's model rather than the list, so a list that changed without telling
  // its view would show up as a difference.
  int Rows() const { return Control<TItemsGrid>(window, "lstItems").model()->rowCount(); }
  // Null when the window has no such dialog. A closed one is still found until its deferred
  // deletion has run, so non-null does not mean visible.
  TProgressAdd* Progress() const { return window.findChild<TProgressAdd*>(); }
  // The choice dialog's answer for the next folders.
  void ChooseFolders(bool addRoot, bool addSub) {
    // Captures by value because the handler runs after this function has returned. The cast to a
    // reference throws if some other dialog opens, so a wrong dialog cannot pass unnoticed.
    services.OnDialog = [=](QDialog& dialog) {
      auto& choice = dynamic_cast<TfrmAddFolderChoice&>(dialog);
      choice.rbAddFolders->setChecked(true);
      choice.chkAddRootFolders->setChecked(addRoot);
      choice.chkAddSubfolders->setChecked(addSub);
      return int(QDialog::Accepted);
    };
  }
  TQorvMain window{Offline()};
};

TEST_F(AddItemsTest, ProgressFromElevenPathsAndTheLimitCountsEveryPath) {
  // Ten paths are the most that go in without a progress dialog being created; the eleven of the
  // next add are the first to create one.
  window.Adder().AddItems(Paths(10));
  EXPECT_EQ(Rows(), 10);
  EXPECT_EQ(Progress(), nullptr);
  window.Adder().AddItems(Paths(11, "g"));
  EXPECT_EQ(Rows(), 21);
  ASSERT_NE(Progress(), nullptr);  // closed, released once events run
  EXPECT_FALSE(Progress()->isVisible());
  QTest::qWait(0);
  // A deferred delete normally waits for control to return to an event loop, and the test body
  // runs outside one, so the event is delivered explicitly.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Progress(), nullptr);

  window.FilesList().Clear();
  // Fills the list directly instead of through the adder, which brings it close to the limit
  // without any limit check on the way.
  for (const std::string& path : Paths(24'990, "x")) window.FilesList().Add(std::make_unique<TRenInfo>(path, true));
  Config().ListLimit = 25'000;
  std::vector<std::string> eleven = Paths(10, "y");
  eleven.push_back("");  // empty paths count against the limit too
  // 24'990 + 11 = 25'001, one over the limit. The add is refused as a whole: the ten paths that
  // would have fitted stay out too. No answer is queued, so the question counts as declined and
  // the limit stays.
  window.Adder().AddItems(eleven);
  EXPECT_EQ(window.FilesList().GetCount(), 24'990);
  EXPECT_EQ(services.Last("yesno"),
            "Cannot add files.\n\nYou cannot load more than 25000 items into the list. The limit is the setting "
            "Settings > Renaming > Item limit.\n\nRaise the limit to 25001 and add the items?");
  EXPECT_EQ(Config().ListLimit, 25'000);

  // Yes raises the limit just so far that the paths fit, keeps it, and adds them.
  services.Answers.push_back(true);
  // All eleven paths count for the new limit of 25'001, but the empty one makes no item, so the
  // list ends at 24'990 + 10 = 25'000.
  window.Adder().AddItems(eleven);
  EXPECT_EQ(window.FilesList().GetCount(), 25'000);
  EXPECT_EQ(services.Count("yesno"), 2);
  EXPECT_EQ(Config().ListLimit, 25'001);
  // Spoils the value in memory first, so that 25'001 can come back from Load() only if the adder
  // had saved it.
  Config().ListLimit = 25'000;
  Config().Load();
  EXPECT_EQ(Config().ListLimit, 25'001);
}

// The banner stands over every empty list, however it got empty, unless the user turned it off.
TEST_F(AddItemsTest, GettingStartedShowsWheneverTheListIsEmpty) {
  const QWidget& banner = Control<QWidget>(window, "pnlHelpGettingStarted");
  EXPECT_TRUE(banner.isVisible());
  window.Adder().AddItems(Paths(2));
  EXPECT_FALSE(banner.isVisible());
  window.Lists().ClearList();
  EXPECT_TRUE(banner.isVisible());
  window.Adder().AddItems(Paths(2));
  // Newly added items arrive marked, so removing the marked ones empties the list here.
  window.ListHelper().RemoveMarked();
  EXPECT_TRUE(banner.isVisible());
  window.Adder().AddItems(Paths(1));
  window.SetItemMode(false);  // the folders' list is empty
  EXPECT_TRUE(banner.isVisible());
  window.SetItemMode(true);
  EXPECT_FALSE(banner.isVisible());
  // The setting changes while the list holds an item; the clearing that follows would otherwise
  // bring the banner back.
  Config().HelpGettingStarted = false;
  window.Lists().ClearList();
  EXPECT_FALSE(banner.isVisible());
}

TEST_F(AddItemsTest, DuplicatesAndBadNamesAreCountedAndTheRestAdded) {
  window.Adder().AddItems({"/n/a.txt"});
  // Of the seven paths, b.txt, c.txt and A.txt go in: names differing in case are different files.
  // The second a.txt is the duplicate. Of the three others left out, one is reported as an error
  // and two are dropped without a message.
  window.Adder().AddItems({"/n/b.txt", "/n/a.txt", "/n/bad\xff.txt", "", "/n/link.LNK", "/n/c.txt", "/n/A.txt"});
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/n/a.txt", "/n/b.txt", "/n/c.txt", "/n/A.txt"}));
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(services.Last("info"), "1 of the items is already in the list");
  EXPECT_EQ(services.Count("error"), 1);
  EXPECT_TRUE(services.Last("error").startsWith("1 of the items was not added"));
  EXPECT_EQ(window.FilesList().GetItem(0).FOwnerList, &window.FilesList());
  // The explicit length of 11 keeps the zero byte inside the string; without it the path would end
  // there and become "/n/a". The valid path beside it is still added.
  window.Adder().AddItems({"/n/d.txt", std::string("/n/a\0-b.txt", 11)});
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(services.Last("error"), "1 of the items was not added: its path holds a zero byte.");
}

TEST_F(AddItemsTest, CancelLeavesTheListAsBefore) {
  window.Adder().AddItems({"/n/keep.txt"});
  // With a zero interval the add lets events through as it works. Otherwise 200 paths could be
  // finished before the queued click on Cancel had a chance to run.
  TTimeSlice::SetIntervalOverride(0);
  QTimer::singleShot(0, &window, [this] { Progress()->btnCancel->click(); });
  window.Adder().AddItems(Paths(200));
  // Items of the cancelled add that were already in are taken out again, while the one from before
  // it stays.
  EXPECT_EQ(Listed(), std::vector<std::string>{"/n/keep.txt"});
  EXPECT_EQ(Rows(), 1);
  EXPECT_FALSE(Progress() && Progress()->isVisible());
  // The next add starts afresh.
  window.Adder().AddItems({"/n/next.txt"});
  EXPECT_EQ(Rows(), 2);
}

TEST_F(AddItemsTest, APreviewScheduledBeforeAnAddWaitsForItAndItsOwnRunTakesItsPlace) {
  Control<QAction>(window, "AutoRefresh").setChecked(true);
  window.Adder().AddItems({"/n/keep.txt"});
  TDebounceTimer::SetIntervalOverride(0);
  TTimeSlice::SetIntervalOverride(0);
  // Scheduled but not yet run: both intervals are zero, so this preview falls due as soon as the
  // add below lets events through. The counters are read before that, to tell its run from the
  // add's own.
  window.Preview().SchedulePreview();
  const int runs = window.Preview().RunCount();
  const int rowPasses = window.Preview().RowsInViewCount();
  window.Adder().AddItems(Paths(200));
  EXPECT_EQ(window.Preview().RunCount(), runs + 1) << "only the add's own run, over the whole list";
  EXPECT_EQ(window.Preview().RowsInViewCount(), rowPasses);
  // Gives a leftover timer time to fire; a scheduled preview that had merely been postponed would
  // raise the count to runs + 2.
  QTest::qWait(20);
  EXPECT_EQ(window.Preview().RunCount(), runs + 1) << "the add's run took the scheduled one's place";
  // Index 200 is the last item, since keep.txt takes index 0. Its new name shows that the run
  // reached the end of the list.
  EXPECT_EQ(window.FilesList().GetItem(200).NewName, "f199.txt");
}

TEST_F(AddItemsTest, AddedItemsCarryTheirFileFactsAndMetadataAndMissingPathsStay) {
  const fs::path dir = test::NewTempDir("facts");
  test::WriteFileBytes(dir / "note.txt", "12345");
  // The least PNG the reader takes: its header chunk says 40 x 30.
  const std::string header("\0\0\0\x0dIHDR\0\0\0\x28\0\0\0\x1e\x08\x02\0\0\0CRC!", 25);
  // The lengths 25 and 12 are passed because the chunks contain zero bytes, at which a plain
  // literal would be cut off. The header is 4 + 4 + 13 + 4 bytes: length, type, data and checksum.
  test::WriteFileBytes(dir / "pic.png", "\x89PNG\r\n\x1a\n" + header + std::string("\0\0\0\0IENDCRC!", 12));
  std::vector<std::string> paths = {(dir / "note.txt").string(), (dir / "gone.txt").string(),
                                    (dir / "pic.png").string()};
  // Ten more missing paths make 13 in all, which takes the add past the ten that go without a
  // progress dialog.
  for (int i = 0; i < 10; ++i) paths.push_back((dir / ("more" + std::to_string(i) + ".txt")).string());
  window.Adder().AddItems(paths);
  ASSERT_EQ(Rows(), 13);
  const TRenInfo& note = window.FilesList().GetItem(0);
  EXPECT_EQ(note.Size, 5);
  EXPECT_NE(note.ModifiedDate, 0);
  // Counts what is on the disk, note.txt and pic.png, not the 13 items listed from that folder.
  EXPECT_EQ(note.FilesInDir, 2);
  EXPECT_EQ(window.FilesList().GetItem(1).Size, 0) << "a path where nothing is stays, to fail in the batch";
  EXPECT_EQ(window.FilesList().GetItem(2).Media().Width, 40);
  EXPECT_EQ(window.FilesList().GetItem(2).Media().Height, 30);
}

TEST_F(AddItemsTest, ProgressShowsOnlyOnceTheWorkHasTakenASecond) {
  TTimeSlice::SetIntervalOverride(0);
  bool seen = false;
  // The dialog of an earlier add may still wait for its deletion.
  const auto watch = [&] {
    QTimer::singleShot(0, &window, [&] {
      // Looks at all the dialogs, since a search for one could return the hidden dialog of the
      // earlier add.
      for (const TProgressAdd* progress : window.findChildren<TProgressAdd*>()) seen = seen || progress->isVisible();
    });
  };
  watch();
  window.Adder().AddItems(Paths(200));
  EXPECT_FALSE(seen) << "a quick add shows nothing";
  // The delay is static and so shared with later tests; it is put back right after the add, before
  // any check.
  const int delay = TProgressAdd::ShowAfterMs;
  TProgressAdd::ShowAfterMs = 0;
  // The timer fires once, so the second add needs a new one.
  watch();
  window.Adder().AddItems(Paths(200, "g"));
  TProgressAdd::ShowAfterMs = delay;
  EXPECT_TRUE(seen);
  EXPECT_EQ(Rows(), 400);
}

TEST_F(AddItemsTest, DropAddsFilesAndOffersFoldersThroughTheChoice) {
  const fs::path dir = test::NewTempDir("drop");
  test::WriteFileBytes(dir / "b10.txt", "x");
  test::WriteFileBytes(dir / "b9.txt", "x");
  test::WriteFileBytes(dir / "short.lnk", "x");
  fs::create_directories(dir / "Photos" / "inner");
  // Needs a file system that tells upper from lower case; elsewhere this would be the folder made
  // one line earlier.
  fs::create_directories(dir / "photos");
  ChooseFolders(true, false);
  auto* mime = new QMimeData;
  QList<QUrl> urls;
  // The order is deliberately not the sorted one, and the list mixes files, folders, a shortcut
  // and a name that does not exist.
  for (const char* name : {"b10.txt", "short.lnk", "Photos", "b9.txt", "gone.txt", "photos"})
    urls << QUrl::fromLocalFile(QString::fromStdString((dir / name).string()));
  mime->setUrls(urls);
  // Qt delivers a drop only to the widget that took the drag's entry.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  delete mime;

  // A drop leaves out short.lnk and the missing gone.txt, whereas AddItems keeps a path where
  // nothing is.
  EXPECT_EQ(window.FilesList().GetCount(), 2);
  // Numbers compare by value, so b9 comes before b10; a plain text comparison would put b10 first.
  EXPECT_EQ(window.FilesList().GetItem(0).Filename(), (dir / "b9.txt").string()) << "natural order";
  // Both folders are settled by one dialog, and the window then shows the folders although files
  // were added as well.
  EXPECT_EQ(services.Count("dialog"), 1);
  EXPECT_FALSE(window.IsFileMode());
  ASSERT_EQ(window.FoldersList().GetCount(), 2) << "Photos and photos are two folders";

  // Subfolders instead of the chosen folder; the choice is stored on every close.
  window.FoldersList().Clear();
  ChooseFolders(false, true);
  window.Adder().AddFilesAndFolders({}, {(dir / "Photos").string()});
  EXPECT_EQ(Listed(), std::vector<std::string>{(dir / "Photos" / "inner").string()});
  EXPECT_EQ(Config().AddFolderChoiceFiles, "folders");
  EXPECT_FALSE(Config().AddFolderChoiceAddRootFolders);
}

// The drop's one look at the disk goes with each file through the sort into its item; names outside ASCII arrive
// as they are on the disk.
TEST_F(AddItemsTest, DroppedFilesKeepTheirOwnFactsInNaturalOrder) {
  const fs::path dir = test::NewTempDir("dropfacts");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"n10.txt", "123"}, {"caf\xC3\xA9 2.txt", "12"}, {"n9.txt", "1"}};
  QList<QUrl> urls;
  for (const auto& [name, bytes] : files) {
    test::WriteFileBytes(dir / name, bytes);
    urls << QUrl::fromLocalFile(QString::fromUtf8((dir / name).string()));
  }
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  ASSERT_EQ(Listed(), (std::vector<std::string>{(dir / files[1].first).string(), (dir / "n9.txt").string(),
                                                (dir / "n10.txt").string()}));
  // Dropped order has sizes 3, 2, 1 and sorted order 2, 1, 3, so facts left at their dropped
  // positions would be caught.
  EXPECT_EQ(window.FilesList().GetItem(0).Size, 2);
  EXPECT_EQ(window.FilesList().GetItem(1).Size, 1);
  EXPECT_EQ(window.FilesList().GetItem(2).Size, 3);
  EXPECT_EQ(window.FilesList().GetItem(2).FOwnerList, &window.FilesList());
}

// A long drop is read in blocks: files on either side of a block's end, among paths where nothing is, come out in
// natural order, each with the size of its own file.
TEST_F(AddItemsTest, LongDropKeepsEachFileWithItsFactsAcrossBlocks) {
  const fs::path dir = test::NewTempDir("longdrop");
  std::vector<std::string> paths;
  // Blocks of 16384, more of them than are read at once.
  constexpr int kPaths = 5 * 16384 + 16;
  for (int i = 0; i < kPaths; ++i) paths.push_back((dir / ("gone" + std::to_string(i) + ".txt")).string());
  // Index 16383 ends the first block, 65'536 starts the fifth and 81'935 is the very last path. In
  // path order the files come as r3, r4, r2, r1, so the sort has to move them across blocks.
  const std::vector<std::pair<int, int>> files = {{kPaths - 1, 1}, {4 * 16384, 2}, {5, 3}, {16383, 4}};  // index, size
  for (const auto& [index, size] : files) {
    paths[static_cast<std::size_t>(index)] = (dir / ("r" + std::to_string(size) + ".txt")).string();
    test::WriteFileBytes(paths[static_cast<std::size_t>(index)], std::string(static_cast<std::size_t>(size), 'x'));
  }
  window.Adder().AddDroppedPaths(paths, true);
  ASSERT_EQ(window.FilesList().GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(window.FilesList().GetItem(i).Filename(), (dir / ("r" + std::to_string(i + 1) + ".txt")).string());
    EXPECT_EQ(window.FilesList().GetItem(i).Size, i + 1);
  }
}

TEST_F(AddItemsTest, FilesOfFoldersFollowTheMaskAndOnlyFilesOpenNoChoice) {
  const fs::path dir = test::NewTempDir("mask");
  for (const char* name : {"a.jpg", "b.png", "c.txt", "sub/d.jpg"}) {
    fs::create_directories((dir / name).parent_path());
    test::WriteFileBytes(dir / name, "x");
  }
  window.Adder().AddFilesAndFolders({(dir / "c.txt").string()}, {});
  EXPECT_EQ(services.Count("dialog"), 0);
  services.OnDialog = [](QDialog& dialog) {
    auto& choice = dynamic_cast<TfrmAddFolderChoice&>(dialog);
    choice.rbAddFiles->setChecked(true);
    choice.chkIncludeSubfolders->setChecked(true);
    choice.edtMask->setText("*.jpg;*.png");
    return int(QDialog::Accepted);
  };
  window.Adder().AddFilesAndFolders({}, {dir.string()});
  // c.txt from the first add, plus a.jpg, b.png and sub/d.jpg from the folder.
  EXPECT_EQ(window.FilesList().GetCount(), 4);
  // c.txt does not match the mask, so it is not offered again and no duplicate message appears.
  EXPECT_EQ(services.Count("info"), 0);
}

TEST_F(AddItemsTest, AddFoldersCommandInFolderModeWithSubfoldersAddsOnlyTheSubfolders) {
  const fs::path dir = test::NewTempDir("cmd");
  fs::create_directories(dir / "top" / "s1");
  fs::create_directories(dir / "top" / "s2");
  window.SetItemMode(false);
  services.OnDialog = [&](QDialog& dialog) {
    auto& browser = dynamic_cast<TAddDir&>(dialog);
    // Asks isHidden() because isVisible() would also be false for any widget of a dialog that is
    // not on screen.
    EXPECT_TRUE(browser.edtMask->isHidden());
    browser.treeFolders->OpenAt((dir / "top").string());
    browser.chkIncludeSubFolders->setChecked(true);
    return int(QDialog::Accepted);
  };
  Control<QAction>(window, "mniAddFolders").trigger();
  EXPECT_EQ(Listed(), (std::vector<std::string>{(dir / "top" / "s1").string(), (dir / "top" / "s2").string()}));
  EXPECT_EQ(Config().AddDirPath, (dir / "top").string());
}

using AddDialogsTest = GuiTest;

TEST_F(AddDialogsTest, ChoiceRulesAndItsSettingsSurviveCancel) {
  Config().AddFolderChoiceFiles = "folders";
  Config().AddFolderChoiceAddRootFolders = false;
  Config().AddFolderChoiceAddSubfolders = false;
  {
    // The inner scope destroys the dialog before the settings are checked.
    TfrmAddFolderChoice choice;
    EXPECT_TRUE(choice.rbAddFolders->isChecked());
    EXPECT_TRUE(choice.chkAddRootFolders->isChecked()) << "neither box ticked opens with the root folders";
    EXPECT_FALSE(choice.edtMask->isEnabled());
    choice.chkAddRootFolders->setChecked(false);
    choice.btnOK->click();
    EXPECT_EQ(services.Last("error"), "You must enable either \"Add root folders\" or \"Add subfolders\"");
    // The refused OK leaves the dialog unfinished, with its result still 0.
    EXPECT_EQ(choice.result(), 0);
    choice.chkAddSubfolders->setChecked(true);
    choice.rbAddFiles->setChecked(true);
    EXPECT_FALSE(choice.chkAddSubfolders->isEnabled());
    EXPECT_TRUE(choice.chkAddSubfolders->isChecked()) << "the ticks stay for the next time";
    choice.edtRegEx->setText("x");
    EXPECT_TRUE(choice.chkNotMatching->isEnabled());
    choice.edtRegEx->clear();
    EXPECT_FALSE(choice.chkNotMatching->isEnabled());
    choice.reject();
  }
  // The dialog was rejected, yet the choice of files and the subfolder tick were stored.
  EXPECT_EQ(Config().AddFolderChoiceFiles, "files");
  EXPECT_TRUE(Config().AddFolderChoiceAddSubfolders);
}

TEST_F(AddDialogsTest, AddDirOkRuleAndSelectors) {
  const fs::path dir = test::NewTempDir("adddir");
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  {
    TAddDir browser;
    browser.edtRegExMatch->clear();
    EXPECT_FALSE(browser.chkNotMatching->isEnabled());
    browser.treeFolders->OpenAt((dir / "a").string());
    EXPECT_TRUE(browser.btnOK->isEnabled());
    // The list already holds the folder that is selected in the tree; GetSelectedFolders adds to
    // what it is given.
    std::vector<std::string> folders{(dir / "a").string()};
    browser.GetSelectedFolders(folders);
    EXPECT_EQ(folders.size(), 1u) << "a folder already listed is not added twice";
  }
  // The view makes a node current when it takes the focus, without selecting it: that is no choice, and closing
  // stores nothing for it.
  Config().AddDirPath.clear();
  {
    TAddDir browser;
    QFileSystemModel& model = browser.treeFolders->FileSystem();
    // NoUpdate moves the current node and leaves the selection empty, as taking the focus does.
    // The path check below confirms that a current node exists, so the disabled buttons come from
    // the missing selection.
    browser.treeFolders->selectionModel()->setCurrentIndex(model.index(QString::fromStdString(dir.string())),
                                                           QItemSelectionModel::NoUpdate);
    EXPECT_FALSE(browser.treeFolders->CurrentPath().empty());
    EXPECT_FALSE(browser.btnOK->isEnabled());
    EXPECT_FALSE(browser.btnNewFolder->isEnabled());
  }
  EXPECT_EQ(Config().AddDirPath, "");
  // A cancelled selector gives ""; an accepted one its folder, which the next add-folder dialog opens at.
  EXPECT_EQ(TAddDir::SelectOutputFolder(nullptr, (dir / "a").string()), "");
  services.OnDialog = [](QDialog& dialog) {
    auto& selector = dynamic_cast<TAddDir&>(dialog);
    EXPECT_EQ(selector.windowTitle(), "Select folder");
    EXPECT_TRUE(selector.chkIncludeSubFolders->isHidden());
    EXPECT_TRUE(selector.edtMask->isHidden());
    return int(QDialog::Accepted);
  };
  // The handler picks nothing itself, so the folder returned is the one the selector was opened
  // at.
  EXPECT_EQ(TAddDir::SelectOutputFolder(nullptr, (dir / "b").string()), (dir / "b").string());
  EXPECT_EQ(Config().AddDirPath, (dir / "b").string());
}

}  // namespace
}  // namespace qorv
