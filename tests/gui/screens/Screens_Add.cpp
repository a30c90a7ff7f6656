// The adding dialogs: the add-folder browser and the folder selector, the add-folder choice, the add progress,
// and the main window's folder panel, each over a small sample tree in the sandbox.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <filesystem>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/AddFolderChoice.h"
#include "gui/dialogs/CSVImport.h"
#include "gui/dialogs/CSVImportData.h"
#include "gui/dialogs/ProgressAdd.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/FolderTree.h"
#include "Screens.h"
#include "support/TestSupport.h"

namespace qorv::screens {

namespace {

// The tree is made once per run, and later calls return the same path, so the light and dark
// passes and all the screens here share it. The folder returned is one of four under Pictures, the
// number that WaitForTree looks for.
std::string SampleFolder() {
  static const std::filesystem::path root = [] {
    const std::filesystem::path home = test::NewTempDir("home");
    for (const char* folder : {"Pictures/2023 Lisbon", "Pictures/2023 Porto", "Pictures/2024 Madeira",
                               "Pictures/scans", "Documents", "Music"})
      std::filesystem::create_directories(home / folder);
    return home / "Pictures" / "2023 Porto";
  }();
  return root.string();
}

// The tree fills from a worker; the picture waits for the levels down to the sample folder.
void WaitForTree(TFolderTree& tree) {
  QElapsedTimer waited;
  waited.start();
  // The limit keeps a tree that never fills from hanging the tool; after 1.5 seconds the picture
  // is taken with whatever has loaded.
  while (waited.elapsed() < 1500) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Both conditions are needed: the current path alone can be right while its sibling folders
    // are still missing from the picture.
    if (tree.CurrentPath() == SampleFolder() && tree.FileSystem().rowCount(tree.currentIndex().parent()) >= 4) break;
  }
  // Scrolling comes last, because rows that arrive above the current one would push it away from
  // the centre.
  tree.scrollTo(tree.currentIndex(), QAbstractItemView::PositionAtCenter);
}

std::unique_ptr<QWidget> AddDir(bool selector) {
  Config().AddDirPath = SampleFolder();
  Config().AddDirMask = "*.jpg;*.cr2";
  std::unique_ptr<TAddDir> dialog = selector ? TAddDir::CreateFolderSelector(nullptr) : std::make_unique<TAddDir>();
  dialog->treeFolders->OpenAt(SampleFolder());
  // The size is set before the wait, since WaitForTree ends by centring a row, which depends on
  // the height of the tree.
  dialog->resize(460, 520);
  WaitForTree(*dialog->treeFolders);
  return dialog;
}

}  // namespace

QORV_SCREEN("adddir") { return AddDir(false); }
QORV_SCREEN("adddir-selector") { return AddDir(true); }

QORV_SCREEN("addfolderchoice") {
  Config().AddFolderChoiceRegex = "IMG_\\d+";
  auto dialog = std::make_unique<TfrmAddFolderChoice>();
  dialog->adjustSize();
  return dialog;
}

QORV_SCREEN("progressadd") {
  auto dialog = std::make_unique<TProgressAdd>();
  dialog->setWindowModality(Qt::NonModal);
  dialog->ProgressBar1->setRange(0, 100);
  dialog->ProgressBar1->setValue(35);
  dialog->adjustSize();
  return dialog;
}

QORV_SCREEN("csvimport") {
  const std::filesystem::path folder = SampleFolder();
  // The rows below differ on purpose: 0412, 0413 and 0415 have a file here, 0414 has none, and the
  // fourth row has an empty first field.
  for (const char* name : {"IMG_0412.JPG", "IMG_0413.JPG", "IMG_0415.CR2"}) test::WriteFileBytes(folder / name, "x");
  test::WriteFileBytes(folder / "names.csv",
                       "IMG_0412.JPG;Porto bridge.jpg\nIMG_0413.JPG;Porto river.jpg\nIMG_0414.JPG;Porto tram.jpg\n"
                       ";orphan.jpg\nIMG_0415.CR2;Porto bridge.cr2\n");
  auto dialog = std::make_unique<TfrmCSVImport>();
  // The first line of names.csv is already data, so it must not be taken for a header.
  dialog->chkFirstLineHeader->setChecked(false);
  dialog->edtBaseFolder->setText(QString::fromStdString(folder.string()));
  dialog->edtFilename->setText(QString::fromStdString((folder / "names.csv").string()));
  dialog->LoadFile();
  return dialog;
}

QORV_SCREEN("csvimportdata") {
  const std::filesystem::path folder = SampleFolder();
  test::WriteFileBytes(folder / "data.csv", "Place;Day;Camera\nBridge;14;X100\nRiver;14;X100\nTram;15;Phone\n");
  // Static, so that the list outlives this function: the dialog built over it is shown only after
  // the return.
  static TBatchList items;
  auto dialog = std::make_unique<TfrmCSVImportData>(items);
  // Place;Day;Camera is the header here, which leaves three rows of data.
  dialog->chkFirstLineHeader->setChecked(true);
  dialog->edtFilename->setText(QString::fromStdString((folder / "data.csv").string()));
  dialog->LoadFile();
  return dialog;
}

QORV_SCREEN("main-folderpanel") {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  auto window = std::make_unique<TQorvMain>(options);
  window->resize(1100, 640);
  window->ShowLeftPanelPage(2);
  window->Adder().FolderTree()->OpenAt(SampleFolder());
  // Shown before the tool does so, to have the window laid out at its size when WaitForTree
  // centres the row.
  window->show();
  WaitForTree(*window->Adder().FolderTree());
  return window;
}

}  // namespace qorv::screens
