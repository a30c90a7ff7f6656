// The main window with sample items, files and folders, in the three menu sizes, narrow, at its minimum size
// and full screen, and the columns dialog.
#include <QApplication>
#include <QListWidget>
#include <fmt/format.h>

#include "settings/Config.h"
#include "base/DateTime.h"
#include "items/RenInfo.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/CustomizeCols.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/TQorvMain.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

// What a preview of a holiday's photos leaves: new names, a pair, a clash, an ignored duplicate, an unchecked item.
void FillFiles(TBatchList& list) {
  std::vector<std::string> paths;
  for (int i = 0; i < 26; ++i) paths.push_back(fmt::format("/home/ana/Pictures/2023 Lisbon/IMG_{:04}.JPG", 412 + i));
  paths.push_back("/home/ana/Pictures/2023 Lisbon/IMG_0415.CR2");
  paths.push_back("/home/ana/Pictures/2023 Lisbon/notes from the trip.txt");
  for (const std::string& path : paths) list.Add(std::make_unique<TRenInfo>(path, true));
  for (int i = 0; i < list.GetCount(); ++i) {
    TRenInfo& item = list.GetItem(i);
    item.Size = 2'400'000 + 37'113 * i;
    item.CreatedDate = item.ModifiedDate = EncodeDateTime(2023, 5, 14, 9, 12 + i, 7 * i % 60, 0);
    item.NewCreatedDate = item.CreatedDate;
    item.NewModifiedDate = item.ModifiedDate;
    item.NewPath = std::string(item.Path());
    item.NewName = fmt::format("2023-05-14 Lisbon {:03}{}", i + 1, item.Extension() == ".CR2" ? ".cr2" : ".jpg");
    item.SetErrorCode(100);
  }
  list.GetItem(3).SetErrorCode(105);
  list.GetItem(3).ErrorMessage = "2023-05-14 Lisbon 004.jpg";
  list.GetItem(26).SetErrorCode(128);
  list.GetItem(9).SetErrorCode(127);
  list.GetItem(14).SetErrorCode(115);
  TRenInfo& notes = list.GetItem(27);
  notes.NewName = "notes from the trip.txt";  // unchanged
  list.GetItem(20).FMarked = false;
}

void FillFolders(TBatchList& list) {
  for (const char* path : {"/home/ana/Pictures/2023 Lisbon", "/home/ana/Pictures/2023 Porto",
                           "/home/ana/Pictures/2024 Madeira", "/home/ana/Pictures/scans"})
    list.Add(std::make_unique<TRenInfo>(path, false));
  const char* const names[] = {"2023-05 Lisbon", "2023-06 Porto", "2024-02 Madeira", "scans"};
  for (int i = 0; i < list.GetCount(); ++i) {
    TRenInfo& item = list.GetItem(i);
    item.NewPath = std::string(item.Path());
    item.NewName = names[i];
    item.SetErrorCode(100);
  }
}

enum class TContent { Files, Folders, Nothing };

// Without a Language, the window speaks the one in force (English unless the tool was given another).
std::unique_ptr<QWidget> MainWindow(TContent content, const char* sizing, int width = 1237, int height = 772,
                                    const char* language = nullptr) {
  const std::string inForce = language ? language : LanguageInForce();
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 2560, 1440), 1}; });
  // Each screen starts from the defaults: nothing is written back when it closes.
  SetSaveSettingsAtExit(false);
  Config() = TConfig();
  // A language is set, so that the window does not ask for one in a real dialog.
  Config().Language = inForce;
  Config().MenuSizing = sizing;
  Config().HelpGettingStarted = content == TContent::Nothing;
  TQorvMainOptions options;
  options.QueryExifTool = false;
  auto window = std::make_unique<TQorvMain>(options);
  SetScreenLayoutProbe({});
  // 0 x 0: the window's minimum size.
  window->resize(width, height);
  if (content == TContent::Files) {
    FillFiles(window->FilesList());
    window->ListHelper().RefreshGrid();
    window->ListHelper().SelectRows(5, 6);
  } else if (content == TContent::Folders) {
    window->SetItemMode(false);
    FillFolders(window->FoldersList());
    window->ListHelper().RefreshGrid();
  }
  window->UpdateStatusBar();
  return window;
}

}  // namespace

QORV_SCREEN("main-files-compact") { return MainWindow(TContent::Files, "compact"); }
QORV_SCREEN("main-files-normal") { return MainWindow(TContent::Files, "normal"); }
QORV_SCREEN("main-files-supercompact") { return MainWindow(TContent::Files, "supercompact"); }
QORV_SCREEN("main-folders-compact") { return MainWindow(TContent::Folders, "compact"); }
QORV_SCREEN("main-folders-normal") { return MainWindow(TContent::Folders, "normal"); }
QORV_SCREEN("main-folders-supercompact") { return MainWindow(TContent::Folders, "supercompact"); }
QORV_SCREEN("main-files-narrow") { return MainWindow(TContent::Files, "compact", 900, 600); }
QORV_SCREEN("main-files-minimum") { return MainWindow(TContent::Files, "compact", 0, 0); }
QORV_SCREEN("main-files-1920") { return MainWindow(TContent::Files, "compact", 1920, 1080); }
QORV_SCREEN("main-files-normal-minimum") { return MainWindow(TContent::Files, "normal", 0, 0); }
QORV_SCREEN("main-files-compact-de") {
  return German([] { return MainWindow(TContent::Files, "compact", 1237, 772, "de"); });
}
QORV_SCREEN("main-empty") { return MainWindow(TContent::Nothing, "compact", 1100, 640); }

QORV_SCREEN("columns-dialog") {
  static TColumnList columns;
  columns = TColumnList::CreateCompact();
  columns.Add(TColumn(TColumnKind::Meta, "EXIF:Model"));
  auto dialog = std::make_unique<TCustomizeCols>(columns, true);
  dialog->lstColumns->setCurrentRow(1);
  return dialog;
}

}  // namespace qorv::screens
