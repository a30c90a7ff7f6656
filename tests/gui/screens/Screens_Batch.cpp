// The batch's screens: the pre-renaming confirmation, the progress dialog while it runs and with its result, the
// error prompt, the last-result frame and the undo window with a row of each status.
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <fmt/format.h>
#include <filesystem>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "platform/Stuff_AppFiles.h"
#include "items/Undo.h"
#include "gui/app/GuiServices.h"
#include "gui/dialogs/PreRenaming.h"
#include "gui/dialogs/Progress.h"
#include "gui/dialogs/ProgressError.h"
#include "gui/dialogs/UndoBatchForm.h"
#include "gui/frames/BatchResultFrame.h"
#include "gui/frames/ItemPreview.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/TQorvMain.h"
#include "settings/Config.h"
#include "gui/app/QorvApplication.h"
#include "gui/app/GuiHelper.h"
#include "support/TestSupport.h"
#include "../FindControl.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

const std::string kFolder = "/home/ana/Pictures/2023 Lisbon/";

// Items of a batch as the runner leaves them: most renamed, two failed.
void FillItems(TBatchList& list) {
  // Sample paths, not files on this machine: added as they are.
  for (int i = 0; i < 12; ++i) list.Add(std::make_unique<TRenInfo>(fmt::format("{}IMG_{:04}.JPG", kFolder, 412 + i), true));
  for (int i = 0; i < list.GetCount(); ++i) {
    TRenInfo& item = list.GetItem(i);
    item.NewPath = std::string(item.Path());
    item.NewName = fmt::format("2023-05-14 Lisbon {:03}.jpg", i + 1);
    item.SetErrorCode(100);
  }
  list.GetItem(3).SetErrorCode(105);
  list.GetItem(7).SetErrorCode(102);
}

// A batch of 12 that ran Done items; it ended when Ended, stopped when it ended before all were done.
std::unique_ptr<TProgress> Progress(bool ended, int done = 12) {
  auto progress = std::make_unique<TProgress>();
  TBatchList list;
  FillItems(list);
  progress->Start(list.GetCount());
  for (int i = 0; i < (ended ? done : 5); ++i) progress->ItemDone(list.GetItem(i));
  if (ended) {
    progress->ShowBatchResult(list.GetCount() - done);
    progress->cbAddFiles->setCurrentIndex(2);
  } else {
    progress->retranslate();  // the counts as the next refresh shows them
  }
  return progress;
}

// The revert's closing message is not part of the window's picture.
class TSilentServices : public TQtGuiServices {
 public:
  void ShowInfo(QWidget*, const QString&) override {}
  void ShowError(QWidget*, const QString&) override {}
};

}  // namespace

QORV_SCREEN("pre-renaming") {
  auto dialog = std::make_unique<TPreRenaming>(12);
  dialog->AddRow("Methods:", "3");
  dialog->AddRow("Items:", "12");
  dialog->AddRow("Batch mode:", "Move");
  dialog->AddRow("Output folder:", "/home/ana/Pictures/sorted/<Img Year>");
  return dialog;
}

QORV_SCREEN("progress-running") { return Progress(false); }

QORV_SCREEN("progress-result") { return Progress(true); }

QORV_SCREEN("progress-stopped") { return Progress(true, 5); }

QORV_SCREEN("progress-errors") {
  auto progress = Progress(true);
  progress->btnSeeErrorsClick();
  return progress;
}

QORV_SCREEN("progress-error-prompt") {
  TBatchList list;
  FillItems(list);
  return std::make_unique<TProgressError>(list, 2);
}

// The frame of a batch of three that left Ended; undone afterwards when Undone.
std::unique_ptr<TBatchResultFrame> ResultFrame(TBatchEnd end, bool undone = false) {
  const TPathList all = {kFolder + "a.jpg", kFolder + "b.jpg", kFolder + "c.jpg"};
  auto frame = std::make_unique<TBatchResultFrame>(TPathList{all[0], all[1]}, TPathList{all[2]}, all, TPathList{}, end);
  if (undone) frame->BatchUndone({end.UndoFileName});  // a file not on this machine: wholly undone
  frame->resize(900, 90);
  return frame;
}

QORV_SCREEN("batch-result-frame") { return ResultFrame({0, "/nowhere/1700000000.json"}); }

QORV_SCREEN("batch-result-frame-stopped") { return ResultFrame({9, "/nowhere/1700000000.json"}); }

QORV_SCREEN("batch-result-frame-undone") { return ResultFrame({0, "/nowhere/1700000000.json"}, true); }

// The window as it opens: the jobs listed, none chosen.
QORV_SCREEN("undo-window-start") {
  std::filesystem::remove_all(GetAppFilePath(TAppFileKind::UndoListsFolder));
  for (const char* name : {"IMG_0412.JPG", "IMG_0413.JPG"}) {
    TUndoList list;
    list.Add(kFolder + name, kFolder + "2023-05-14 Lisbon.jpg");
    list.SaveToFile(MakeUndoFileName());
  }
  return std::make_unique<TUndoBatchForm>();
}

// A job whose pairs stand in each state the window tells apart, over files made for it.
QORV_SCREEN("undo-window") {
  namespace fs = std::filesystem;
  // The jobs of this screen only, in both colour modes.
  fs::remove_all(GetAppFilePath(TAppFileKind::UndoListsFolder));
  const fs::path folder = test::NewTempDir("undo-screen");
  auto file = [&](const std::string& name) {
    test::WriteFileBytes(folder / name, name);
    return (folder / name).string();
  };
  TUndoList rename;
  rename.Add((folder / "IMG_0412.JPG").string(), file("2023-05-14 Lisbon 001.jpg"));        // OK
  rename.Add((folder / "IMG_0413.JPG").string(), (folder / "gone.jpg").string());          // renamed back
  rename.Add(file("IMG_0414.JPG"), file("2023-05-14 Lisbon 003.jpg"));                      // original back
  rename.Add((folder / "IMG_0415.JPG").string(), file("2023-05-14 Lisbon 004.jpg"));        // reverted below
  rename.Add((folder / "IMG_0416.JPG").string(), file("2023-05-14 Lisbon 005.jpg"));        // cannot revert
  file("IMG_0416.JPG");
  rename.SaveToFile(MakeUndoFileName());
  TUndoList copy;
  copy.BatchMode = TBatchMode::Copy;
  copy.Add((folder / "deleted.jpg").string(), file("copy of deleted.jpg"));
  const std::string replaced = file("replaced.jpg"), replacedCopy = file("copy of replaced.jpg");
  copy.Add(replaced, replacedCopy, IdentityAt(replacedCopy), TargetIdentityAt(replaced));
  fs::remove(replaced);
  file("replaced.jpg");  // another file under the original's name
  copy.SaveToFile(MakeUndoFileName());
  auto form = std::make_unique<TUndoBatchForm>();
  form->listUndoJobs->setCurrentRow(1);
  QAbstractItemModel& rows = *form->listUndoFiles->model();
  for (int row : {0, 1, 2}) rows.setData(rows.index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
  TSilentServices silent;
  const TScopedGuiServices scope(silent);
  form->btnUndoListClick();
  return form;
}

// The window after a batch: the unchecked items left, the last result below them, the preview page open.
QORV_SCREEN("main-after-batch") {
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 2560, 1440), 1}; });
  SetSaveSettingsAtExit(false);
  Config() = TConfig();
  Config().Language = LanguageInForce();
  Config().HelpGettingStarted = false;
  TQorvMainOptions options;
  options.QueryExifTool = false;
  auto window = std::make_unique<TQorvMain>(options);
  SetScreenLayoutProbe({});
  Control<QAction>(*window, "AutoRefresh").setChecked(false);
  FillItems(window->FilesList());
  window->ListHelper().RefreshGrid();
  const TPathList all = {kFolder + "a.jpg", kFolder + "b.jpg", kFolder + "c.jpg"};
  window->Preview().ShowBatchResultFrame({all[0], all[1]}, {all[2]}, all, {}, {0, "/nowhere/1700000000.json"});
  window->ShowLeftPanelPage(3);
  Control<TItemsGrid>(*window, "lstItems").setCurrentIndex(Control<TItemsGrid>(*window, "lstItems").model()->index(2, 1));
  window->Preview().ItemPreview().SetItem(&window->FilesList().GetItem(2));
  return window;
}

QORV_SCREEN("undo-window-copy") {
  auto form = std::make_unique<TUndoBatchForm>();
  form->listUndoJobs->setCurrentRow(0);
  return form;
}

}  // namespace qorv::screens
