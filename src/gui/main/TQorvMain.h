#pragma once
// The main window of the GUI program: the two item lists and the grid that shows one of them, the menu band with
// its groups and compact row, the left pages, the batch panel and the status bar. Its members are split by theme:
// TQorvMain.cpp (life cycle), TQorvMain_Layout.cpp (layout, menus, colours, status bar), TQorvMain_Lists.cpp
// (modes and list commands), TQorvMain_Methods.cpp (methods, presets and the batch options they carry),
// TQorvMain_Tools.cpp (settings, language, about, update check) and TQorvMain_ToolDialogs.cpp (the tool
// dialogs' commands).

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BatchList.h"
#include "core/Stuff_Text.h"
#include "core/Json.h"
#include "engine/BatchMethodFilePersist.h"
#include "engine/BatchRunContext.h"
#include "gui/dialogs/Progress.h"
#include "gui/main/MethodList.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QCheckBox;

namespace qorv {

class TBatchMethodOutputFolder;
class TBatchResultFrame;
class TDebounceTimer;
class TfrmItemDetails;
class TfrmItemPreview;
class TColumn;
class TColumnList;
class TItemsGrid;
class TItemsListHelper;
class TLinkLabel;
struct TMethodClass;
class TMethodUI;
class TNameCollisionRule;
class TNameCollisionRuleManager;
class TResourceString;
class TUpdateCheck;
class TUpdateNotice;

struct TQorvMainOptions {
  // The command-line arguments that Qt left, offered as items at the first showing.
  QStringList Args;
  // Asks ExifTool what it reads and writes, on a worker started at creation.
  bool QueryExifTool = true;
};

class TQorvMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TQorvMain(TQorvMainOptions options = {}, QWidget* parent = nullptr);
  ~TQorvMain() override;

  void retranslate();

  // ---- life cycle (TQorvMain.cpp)
  // Reloads the settings (an unreadable file keeps what is loaded) and applies them to the window.
  void ApplySettings();
  // Returns once ExifTool's capabilities are known; whatever reads items calls it first.
  void WaitForExifTool();

  // ---- methods and presets (TQorvMain_Methods.cpp)
  TMethodList MethodList;
  std::unique_ptr<TBatchMethodOutputFolder> OutputFolderMethod;
  std::unique_ptr<TNameCollisionRule> CollisionRule;
  std::unique_ptr<TNameCollisionRuleManager> CollisionRuleManager;
  TBatchMode BatchMode = TBatchMode::Rename;
  // Holds the method controls still while it lives; the outermost one updates them at its end.
  class TMethodsUpdate {
   public:
    explicit TMethodsUpdate(TQorvMain& window) : window_(window) { window_.BeginMethodsUpdate(); }
    ~TMethodsUpdate() { window_.EndMethodsUpdate(); }
    TMethodsUpdate(const TMethodsUpdate&) = delete;
    TMethodsUpdate& operator=(const TMethodsUpdate&) = delete;

   private:
    TQorvMain& window_;
  };
  void BeginMethodsUpdate();
  // Raises "Update count cannot be decremented." at 0.
  void EndMethodsUpdate();
  void UpdateMethodControls();
  // A method of the kind with Settings, else its kind's stored default; returns its index.
  int AddNewMethod(const TMethodClass& methodClass, bool expand, const TJson* settings = nullptr);
  // After the expanded method, else at the end.
  int AddMethod(std::unique_ptr<TBatchMethod> method, bool expand);
  // Stores the method's settings as its kind's default first.
  void DeleteMethod(int index);
  void ToggleMethodExpanded(TMethodUI& ui);
  // The method bar's and header menu's commands on the expanded method; each schedules the preview.
  enum class TMethodCommand { Remove, Clear, Top, Up, Down, Bottom, Load };
  void MethodBarItemClick(TMethodCommand command);
  void AddMethodClick(const std::string& methodId);
  void ChangeMethodTo(const std::string& methodId);
  void DuplicateMethod();
  void ChangeDescription();
  void CheckAllMethods(bool active);
  void SaveMethodListClick();
  // All or nothing: a file that cannot be read leaves methods, rule and options as they were.
  void LoadMethodsFile(const std::string& path, bool isUserFile);
  void SaveMethodsFile(const std::string& path, bool isUserFile);
  // The batch as the window shows it: its methods, rule, batch mode and output folder, the shown list's kind and
  // the user's settings. It refers to the window's methods and rule.
  TBatchJob CurrentJob();
  // Path first on the list of recent method lists (at most 20), then the combo refilled.
  void AddRecentFile(const std::string& path);
  void FillPresetsCombo(QString selectName);
  void PresetsComboSelect();
  // The combo's selection as the batch mode; Copy is refused for folders.
  void cbBatchModeSelect();
  void mnNameCollisionRuleChange();
  void tbSmallMenuNameCollisionClick();
  void btnOutputFolderSelectClick();

  QWidget* MethodBar = nullptr;
  QWidget* pnlMethodsAdd = nullptr;
  QScrollArea* pnlMethods = nullptr;
  QComboBox* PresetsCombo = nullptr;
  QMenu* AddMethodPopup = nullptr;
  QMenu* PopupMethod = nullptr;
  QMenu* Changeto1 = nullptr;
  QMenu* AddMethod1 = nullptr;
  QAction* mniAddBatchMethod = nullptr;
  QAction* mniDeleteBatchMethod = nullptr;
  QAction* mniClearBatchMethods = nullptr;
  QAction* mniBatchMethodsTop = nullptr;
  QAction* mniBatchMethodsUp = nullptr;
  QAction* mniBatchMethodsDown = nullptr;
  QAction* mniBatchMethodsBottom = nullptr;
  QAction* mniBatchMethodsLoad = nullptr;
  QAction* mniBatchMethodsSave = nullptr;
  QAction* Top1 = nullptr;
  QAction* Up1 = nullptr;
  QAction* Down1 = nullptr;
  QAction* Bottom1 = nullptr;

  // ---- lists (TQorvMain_Lists.cpp)
  TBatchList FilesList;
  TBatchList FoldersList;
  TBatchList* CurrentList = &FilesList;
  bool FileMode = true;
  TItemsListHelper* ItemsHelper = nullptr;

  void SetItemMode(bool fileMode);
  void UpdateModeCaptions();
  void UpdatePathColumnForMode();
  // ---- adding items (TQorvMain_Add.cpp)
  // The one way in: paths become items of the shown list, within the list limit, with progress and cancel for
  // long lists, then analysed. Paths may be relative; empty ones and ".lnk" files are skipped.
  void AddItems(const std::vector<std::string>& paths);
  // Reads the file facts and metadata of the items First..Last of the shown list.
  void AnalyzeItems(int first, int last);
  // Files are added in file mode; folders are offered through the add-folder choice.
  void AddFilesAndFolders(const std::vector<std::string>& files, const std::vector<std::string>& folders);
  // The files inside Folders that match Mask (";"-separated, "" for all) and Regex (or not, with NotMatching).
  void AddFilesOfFolders(const std::vector<std::string>& folders, bool recursive, const std::string& mask,
                         const std::string& regex, bool notMatching);
  // Folders as items: their subfolders (all levels) when AddSub, then themselves when AddRoot.
  void AddFolderItems(const std::vector<std::string>& folders, bool addRoot, bool addSub);
  void mniAddFilesClick();
  void mniAddFoldersClick();
  void ListLoadClick();
  void mniImportFilesCSVFileClick();
  void mniImportCsvDataClick();
  void mniFolderPanelAddSelectedClick();
  // Dropped or handed-over paths: existing files and folders are added, anything else is ignored.
  void AddDroppedPaths(const std::vector<std::string>& paths, bool sort);
  // The path hand-over's paths: existing files and folders, sorted, added as the window's own; the window comes
  // to the front.
  void HandOverPaths(const std::vector<std::string>& paths);
  class THandOverReceiver* HandOver = nullptr;
  // True while items are being added or analysed (a nested add would change the list under that loop).
  bool Adding() const { return adding_; }
  // Set by the add-progress dialog's Cancel.
  bool AddCancelled = false;
  class TFolderTree* treeAddFolderTree = nullptr;
  void ClearList();
  void UpdateSelectionCommands();
  void RemoveByPattern(const std::string& pattern, bool isRegex);
  void MarkByPattern(bool unmark, bool notMatching, const std::string& pattern, bool isRegex);
  void SortByPattern(const std::string& pattern);
  void OverrideNewName(const std::string& pattern);
  // The list commands that ask for a pattern first (the tag window, titled Caption).
  void mniRemoveByPatternClick(const QString& caption);
  void MarkByPatternClick(bool unmark, bool notMatching, const QString& caption);
  void mniSortByPatternClick(const QString& caption);
  void mniOverrideNewNameClick(const QString& caption);
  void RandomizeSorting();
  void ListSaveClick();
  void mniMoreColumnsClick();
  void PopupColumnsPopup();
  void PopupListPopup();
  void ColPopupClick(const TColumn& column);
  // The column set that the shown list uses.
  TColumnList& CurrentColumns() const;

  // ---- preview, batch and side panels (TQorvMain_Preview.cpp)
  // True only inside RunBatch: a call made meanwhile (a timer, the runner's own events) does nothing.
  bool Busy = false;
  // Runs started, test and real.
  int RunCount = 0;
  // What the script left in the last run, for the JS console.
  TScriptRunResult LastScriptRun;
  // One run of the batch runner over the shown list, in test mode the preview.
  void RunBatch(bool testMode);
  // Restarts the preview's debounce while "Auto test" is on.
  void SchedulePreview();
  // Repaints the rows First..Last (out of range: from the first, to the last item), then runs the test at once or
  // after the debounce when ForceTest or "Auto test" asks for it; otherwise the status bar only.
  void RefreshRows(bool forceTest, bool debounce, int first, int last);
  // "Start renaming", then the real batch (F9, "Start batch").
  void ShowPreRenaming();
  // Every checked item leaves the shown list: they took part in the batch.
  void RemoveMarkedItems();
  void ShowBatchResultFrame(const TPathList& successful, const TPathList& errors, const TPathList& all,
                            const TPathList& unchanged);
  void SetLastResultVisible(bool visible);
  // The selected item to the side panels that are shown.
  void FileInfoTimerTimer();

  TDebounceTimer* StartBatchTimer = nullptr;
  TDebounceTimer* FileInfoTimer = nullptr;
  // The dialog of the last real batch, kept until the next one.
  std::unique_ptr<TProgress> ProgressForm;
  TBatchResultFrame* ResultFrame = nullptr;
  QWidget* pnlLastResult = nullptr;
  TLinkLabel* lblStatusLastResult = nullptr;
  TfrmItemDetails* frmItemDetails = nullptr;
  TfrmItemPreview* frmItemPreview = nullptr;

  // ---- tool commands and the update check (TQorvMain_Tools.cpp)
  // Settings: after OK the batch modes are refilled, the settings applied and every item read again.
  void mniSettingsClick();
  void mniAboutClick();
  void mniUndoBatchClick();
  // The "Refresh" command, also run after a dialog that changed item data: every item of the shown list analysed
  // again, then a test run.
  void ReadItemsAgain();
  // At the first showing; the check's end runs on the GUI thread inside TUpdateCheck.
  void StartUpdateCheck();
  void ShowUpdateNotice();
  TUpdateNotice* pnlUpgrade = nullptr;
  QAction* mniCheckNewVersion = nullptr;
  QAction* mniForum = nullptr;

  // ---- layout (TQorvMain_Layout.cpp)
  void ApplyLayoutMode();
  void AutoPlaceListMenu();
  void ApplyColorMode();
  void UpdateStatusBar();
  void ShowLeftPanelPage(int page);
  // Whether the menu band sits inside Panel3, above the list.
  bool ListMenuInList() const;
  void SetMenuSizing(const std::string& sizing);

  // ---- components, by their names
  QWidget* Panel3 = nullptr;
  QWidget* pnlLeft = nullptr;
  QSplitter* splitMain = nullptr;
  QStackedWidget* pnlLeftPages = nullptr;
  QWidget* pnlListMenu = nullptr;
  QScrollArea* pnlListMenuScrollBox = nullptr;
  QWidget* pnlSmallMenu = nullptr;
  QWidget* pnlBatchMode = nullptr;
  TItemsGrid* lstItems = nullptr;
  QPushButton* btnFileMode = nullptr;
  QPushButton* btnFolderMode = nullptr;
  QPushButton* btnStartBatch = nullptr;
  QComboBox* cbBatchMode = nullptr;
  QLabel* lblBatchMode = nullptr;
  QLabel* lblOutputFolder = nullptr;
  QLineEdit* edtOutputFolder = nullptr;
  QToolButton* btnOutputFolderSelect = nullptr;
  QToolButton* btnOutputFolderTags = nullptr;
  QToolButton* btnOutputFolderPreset = nullptr;
  QComboBox* mnNameCollisionRule = nullptr;
  QLineEdit* mnuNameCollisionRuleSeparator = nullptr;
  QLineEdit* mnuNameCollisionRulePattern = nullptr;
  QLabel* lblNameCollisionRuleSeparator = nullptr;
  QLabel* lblNameCollisionRulePattern = nullptr;
  QWidget* pnlHelpGettingStarted = nullptr;
  QLabel* lblStatusItemCount = nullptr;
  QLabel* lblStatusErrors = nullptr;
  QLabel* lblStatusStatus = nullptr;
  QLabel* lblNoMethodsFound = nullptr;
  QToolButton* imgSmallMenuCollapse = nullptr;
  QToolButton* imgSmallMenuExpand = nullptr;
  QToolButton* tbSmallMenuOptions = nullptr;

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

  QMenu* PopupList = nullptr;
  QMenu* PopupColumns = nullptr;
  QMenu* PopupSmallMenuOptions = nullptr;
  QMenu* mniSortByColumn = nullptr;
  QAction* mniOverrideNewName = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // The settings, the window's placement and the method list are saved, each step on its own.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Files and folders dragged in from outside (TQorvMain_Add.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // TQorvMain_Layout.cpp
  void BuildLayout();
  void BuildActions();
  void BuildMenuBand();
  void BuildLeftPanel();
  void BuildListPanel();
  void BuildPopups();
  void BuildSmallMenus();
  void UpdateMenuBandHeight();
  void UpdateAutoTestState();
  void UpdatePairRenamingState();
  // The text of Target (an action, button, label, menu or check box), set again on every language switch.
  void Caption(QObject* target, const TResourceString& text);

  void FormShow();
  // TQorvMain_Tools.cpp: creation step of the language; the Tools and Help entries of this issue.
  void SetLanguageAtCreation();
  void BuildToolCommands();
  // TQorvMain_Methods.cpp
  void BuildMethodPanel();
  void PopupMethodPopup();
  int methodsUpdateCount_ = 0;
  void TakeArguments();
  void ConnectCommands();
  // TQorvMain_ToolDialogs.cpp: GPS values, command line, metadata batch write and the CSV export.
  void ConnectToolDialogs();
  void ApplyStartButtonPlace();
  // TQorvMain_Preview.cpp
  void SetupPreviewTimers();
  void SetupPreview();

  TQorvMainOptions options_;
  TUpdateCheck* updateCheck_ = nullptr;
  bool shown_ = false;
  std::future<void> exifToolQuery_;
  std::vector<std::pair<QObject*, const TResourceString*>> captions_;
  std::vector<QWidget*> menuSizedWidgets_;  // heights follow the menu sizing
  std::vector<QLabel*> groupLabels_;
  std::vector<QLabel*> panelTitles_;
  QVBoxLayout* topHost_ = nullptr;
  QVBoxLayout* listHost_ = nullptr;
  double menuScale_ = 1.111;

  // TQorvMain_Add.cpp
  void ConnectAddCommands();
  void BuildFolderPanel();
  class TProgressAdd* ShowProgressAdd(const TResourceString& label, int maximum);
  void CloseProgressAdd();
  QPointer<class TProgressAdd> progressAdd_;
  bool adding_ = false;
};

}  // namespace qorv
