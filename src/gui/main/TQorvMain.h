#pragma once
// The main window of the GUI program: the two item lists and the grid that shows one of them, the menu band, the
// left pages and the status bar, and the wiring between them. The work is done by presenters it owns: the methods
// with the batch options, the preview with the batch run, adding items, and the list commands. The window and its
// menu band make the controls and hand each presenter the ones it drives; each asks the window for the rest through
// TMainHost. Its own members are split by theme: TQorvMain.cpp (life cycle, modes),
// TQorvMain_Layout.cpp (layout, colours, status bar), TQorvMain_Tools.cpp (settings, language, about, update check),
// TQorvMain_ToolDialogs.cpp (the tool dialogs' commands) and TQorvMain_Keys.cpp (keyboard shortcuts).

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "items/BatchList.h"
#include "base/Stuff_Text.h"
#include "items/Json.h"
#include "engine/BatchMethodFilePersist.h"
#include "engine/BatchRunContext.h"
#include "gui/main/AddPresenter.h"
#include "gui/main/ListPresenter.h"
#include "gui/main/MainHost.h"
#include "gui/main/MethodsPresenter.h"
#include "gui/main/PreviewPresenter.h"

class QAction;
class QButtonGroup;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;

namespace qorv {

class TColumnList;
class TItemsGrid;
class TItemsListHelper;
class TResourceString;
class TUpdateCheck;
class TUpdateNotice;

struct TQorvMainOptions {
  // The command-line arguments that Qt left, offered as items at the first showing.
  QStringList Args;
  // Asks ExifTool what it reads and writes, on a worker started at creation.
  bool QueryExifTool = true;
  // The program has just read the settings file: creation applies the settings without reading it again.
  bool SettingsRead = false;
};

class TQorvMain : public QMainWindow, private TMainHost {
  Q_OBJECT
 public:
  explicit TQorvMain(TQorvMainOptions options = {}, QWidget* parent = nullptr);
  ~TQorvMain() override;

  void retranslate();

  // ---- life cycle (TQorvMain.cpp)
  // Reloads the settings (an unreadable file keeps what is loaded) and applies them to the window.
  void ApplySettings() { ApplySettings(true); }
  // Returns once ExifTool's capabilities are known; whatever reads items calls it first.
  void WaitForExifTool() override;
  // Whether the shown list is the list of files.
  bool IsFileMode() const override { return fileMode_; }

  // ---- the presenters it owns
  TMethodsPresenter& Methods() const { return *methods_; }
  TPreviewPresenter& Preview() const { return *preview_; }
  TAddPresenter& Adder() const { return *adder_; }
  TListPresenter& Lists() const { return *lists_; }
  // Restarts the preview's debounce while "Auto test" is on.
  void SchedulePreview() override;

  // ---- lists and modes (TQorvMain.cpp)
  TBatchList& FilesList() { return filesList_; }
  const TBatchList& FilesList() const { return filesList_; }
  TBatchList& FoldersList() { return foldersList_; }
  TBatchList& ShownList() override { return *currentList_; }
  const TBatchList& ShownList() const { return *currentList_; }
  // The grid's presenter of the shown list.
  TItemsListHelper& ListHelper() override { return *itemsHelper_; }

  void SetItemMode(bool fileMode) override;
  void UpdateModeCaptions() override;
  void UpdatePathColumnForMode();
  // The column set that the shown list uses.
  TColumnList& CurrentColumns() const override;

  // ---- tool commands and the update check (TQorvMain_Tools.cpp)
  // Settings: after OK the settings are applied and every item read again.
  void mniSettingsClick();
  void mniAboutClick();
  void mniUndoBatchClick();
  // The "Refresh" command, also run after a dialog that changed item data: every item of the shown list analysed
  // again, then a test run.
  void ReadItemsAgain() override;
  // At the first showing; the check's end runs on the GUI thread inside TUpdateCheck.
  void StartUpdateCheck();
  void ShowUpdateNotice();

  // ---- layout (TQorvMain_Layout.cpp)
  void ApplyLayoutMode();
  void ApplyColorMode();
  void UpdateStatusBar() override;
  void ShowRunStatus(const QString& text) override;
  // The getting-started banner shows over an empty list unless the user turned it off.
  void UpdateGettingStarted();
  void ShowLeftPanelPage(int page);
  // Whether the menu band sits inside Panel3, above the list.
  bool ListMenuInList() const;
  void SetMenuSizing(const std::string& sizing);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // The settings, the window's placement and the method list are saved, each step on its own.
  void closeEvent(QCloseEvent* event) override;
  // Files and folders dragged in from outside.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The left pages' sizes and contents: see FitMinimumHeight.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // TQorvMain_Layout.cpp
  void BuildLayout();
  void BuildActions();
  void BuildLeftPanel();
  void BuildListPanel();
  void BuildSmallMenus();
  void UpdateAutoTestState();
  void UpdatePairRenamingState() override;
  void Caption(QObject* target, const TResourceString& text) override;
  void AddItems(const std::vector<std::string>& paths) override { adder_->AddItems(paths); }
  void ItemsReverted(const std::vector<TUndoItem>& reverted) override;
  void BatchModeChanged() override;

  void ApplySettings(bool reload);
  void FormShow();
  // Asks ExifTool what it reads and writes, on a worker, once per window.
  void StartExifToolQuery();
  // TQorvMain_Tools.cpp: creation step of the language; the Tools and Help entries.
  void SetLanguageAtCreation();
  void BuildToolCommands();
  void TakeArguments();
  void ConnectCommands();
  // TQorvMain_ToolDialogs.cpp: GPS values, command line, metadata batch write and the CSV export.
  void ConnectToolDialogs();
  void ApplyStartButtonPlace();
  // The window is never lower than its shown left page needs at the page's width: in a long language or on a
  // narrow left side the rows of quick-add buttons and the method bar would else lie over what follows them.
  void FitMinimumHeight();
  // TQorvMain_Keys.cpp: the window's shortcuts, once every command exists.
  void BuildShortcuts();

  TBatchList filesList_;
  TBatchList foldersList_;
  TBatchList* currentList_ = &filesList_;
  bool fileMode_ = true;
  TItemsListHelper* itemsHelper_ = nullptr;

  // ---- components, by their names (which the tests and the screens tool use)
  TUpdateNotice* pnlUpgrade = nullptr;
  QAction* mniCheckNewVersion = nullptr;
  QAction* mniForum = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* pnlLeft = nullptr;
  QSplitter* splitMain = nullptr;
  QStackedWidget* pnlLeftPages = nullptr;
  QButtonGroup* leftPageButtons_ = nullptr;
  // The left pages, each below its title.
  QWidget* pnlMethodsOuter = nullptr;
  QWidget* FileInfoPanel = nullptr;
  QWidget* pnlFolderPanel = nullptr;
  QWidget* PreviewPanel = nullptr;
  TItemsGrid* lstItems = nullptr;
  QPushButton* btnFileMode = nullptr;
  QPushButton* btnFolderMode = nullptr;
  QWidget* pnlHelpGettingStarted = nullptr;
  QLabel* lblStatusItemCount = nullptr;
  QLabel* lblStatusErrors = nullptr;
  QLabel* lblStatusStatus = nullptr;
  QAction* mniAddFiles = nullptr;
  QAction* mniAddFolders = nullptr;
  QAction* mniImport = nullptr;
  QAction* mniLoadList = nullptr;
  QAction* mniSaveList = nullptr;
  QAction* mniClearList = nullptr;
  QAction* mniListTop = nullptr;
  QAction* mniListUp = nullptr;
  QAction* mniListDown = nullptr;
  QAction* mniListBottom = nullptr;
  QAction* mniPairRenaming = nullptr;
  QAction* mniSettings = nullptr;
  QAction* AutoRefresh = nullptr;
  QAction* mniTestNames = nullptr;
  QAction* mniColumns = nullptr;
  QAction* mniGPSValues = nullptr;

  TQorvMainOptions options_;
  bool minimumFitPending_ = false;
  // The presenters go before the widgets they drive (members before the base's children), in reverse order.
  std::unique_ptr<TMethodsPresenter> methods_;
  std::unique_ptr<TPreviewPresenter> preview_;
  std::unique_ptr<TAddPresenter> adder_;
  std::unique_ptr<TListPresenter> lists_;
  class TMenuBand* menuBand_ = nullptr;
  TUpdateCheck* updateCheck_ = nullptr;
  bool shown_ = false;
  std::future<void> exifToolQuery_;
  bool exifToolAsked_ = false;
  std::vector<std::pair<QObject*, const TResourceString*>> captions_;
  std::vector<QLabel*> panelTitles_;
  QVBoxLayout* topHost_ = nullptr;
  QVBoxLayout* listHost_ = nullptr;

};

}  // namespace qorv
