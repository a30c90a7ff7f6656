#pragma once
// The main window of the GUI program: the two item lists and the grid that shows one of them, the menu band with
// its groups and compact row, the left pages, the batch panel and the status bar. Its members are split by theme:
// TQorvMain.cpp (life cycle), TQorvMain_Layout.cpp (layout, menus, colours, status bar), TQorvMain_Lists.cpp
// (modes and list commands), TQorvMain_Methods.cpp (methods, presets and the batch options they carry).

#include <QMainWindow>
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
  // Files go to the files list; folders wait for the adding dialogs.
  void AddFilesAndFolders(const std::vector<std::string>& files, const std::vector<std::string>& folders);
  void ClearList();
  void UpdateSelectionCommands();
  void RemoveByPattern(const std::string& pattern, bool isRegex);
  void MarkByPattern(bool unmark, bool notMatching, const std::string& pattern, bool isRegex);
  void SortByPattern(const std::string& pattern);
  void OverrideNewName(const std::string& pattern);
  void RandomizeSorting();
  void ListSaveClick();
  void mniMoreColumnsClick();
  void PopupColumnsPopup();
  void PopupListPopup();
  void ColPopupClick(const TColumn& column);
  // The column set that the shown list uses.
  TColumnList& CurrentColumns() const;

  // ---- preview and batch, until the runner is wired
  void SchedulePreview();
  void RefreshRows(bool forceTest, bool debounce, int first, int last);
  void btnStartBatchClick();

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

 signals:
  // A test run: Force runs it even while "Auto test" is off.
  void testRequested(bool force);
  // A real batch, once confirmed.
  void batchRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  // The settings, the window's placement and the method list are saved, each step on its own.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // F9 starts the batch and F2 in the grid overrides the new name, only without Shift, Ctrl or Alt.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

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
  // TQorvMain_Methods.cpp
  void BuildMethodPanel();
  void PopupMethodPopup();
  int methodsUpdateCount_ = 0;
  void TakeArguments();
  void ConnectCommands();
  void ApplyStartButtonPlace();

  TQorvMainOptions options_;
  bool shown_ = false;
  std::future<void> exifToolQuery_;
  std::vector<std::pair<QObject*, const TResourceString*>> captions_;
  std::vector<QWidget*> menuSizedWidgets_;  // heights follow the menu sizing
  std::vector<QLabel*> groupLabels_;
  std::vector<QLabel*> panelTitles_;
  QVBoxLayout* topHost_ = nullptr;
  QVBoxLayout* listHost_ = nullptr;
  double menuScale_ = 1.111;
};

}  // namespace qorv
