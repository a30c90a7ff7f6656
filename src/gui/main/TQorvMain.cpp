// The main window's life cycle (creation, first showing, closing, settings).
#include "gui/main/TQorvMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "settings/Config.h"
#include "items/ExifToolUtil.h"
#include "base/Paths.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/app/GuiTexts.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"
#include "gui/main/MainTexts.h"
#include "gui/main/MenuBand.h"
#include "gui/main/ToolDialogs.h"

namespace qorv {

// Builds the main window, joins its presenters together and carries the user's settings from start
// to exit. The constructor makes the layout, then the list helper, then the presenters, later ones
// taking earlier ones by reference, so their order is fixed. The first showing brings back the
// last methods and takes the command line; closing writes settings and methods out again.
// fileMode_ and currentList_ change together in SetItemMode and decide which item list and column
// set the grid shows. Changes to the items or modes end at preview_, which runs or schedules the
// test run.
const TResourceString rsMsgBatchModeNotForFolders("lang.msg_info_batchmodenotsupportedforfolders",
                                                  "The selected batch mode is not supported for use with folders.");

namespace {

const TResourceString rsMsgBrokenSettingsKept(
    "lang.msg_info_brokensettingskept",
    "The settings file could not be read. It was kept as \"%1\", and the settings start from their defaults.");

// Whole captions per batch mode (in the order of TBatchMode) and kind, since languages order verb and noun apart.
const TResourceString rsModeCaptions[3][2] = {
    {{"tqorvmain.btnfilemode.caption", "Rename Files"}, {"tqorvmain.btnfoldermode.caption", "Rename Folders"}},
    {{"tqorvmain.btnfilemode.move", "Move Files"}, {"tqorvmain.btnfoldermode.move", "Move Folders"}},
    {{"tqorvmain.btnfilemode.copy", "Copy Files"}, {"tqorvmain.btnfoldermode.copy", "Copy Folders"}},
};

constexpr int kDesignedWidth = 1237;
constexpr int kDesignedHeight = 772;
// The menu band's groups fit one row and the left side its commands and a few method headers.
constexpr int kMinWidth = 960;
// This is only the floor: FitMinimumHeight raises the window's minimum when the current left page
// needs more.
constexpr int kMinHeight = 600;

// The checked state follows the font, so SetItemMode can also take back the check that a refused
// click has set.
void SetBold(QPushButton& button, bool bold) {
  QFont font = button.font();
  font.setBold(bold);
  button.setFont(font);
  button.setChecked(bold);
}

}  // namespace

TQorvMain::TQorvMain(TQorvMainOptions options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  setObjectName("QorvMain");
  TAppGuiHelper::SetHelpKeyword(*this, "gettingstarted");
  TAppGuiHelper::InstallHelpKey(*this);
  setMinimumSize(kMinWidth, kMinHeight);
  // Before any widget: each fills its texts when it is made, so a start in a language shows what a switch to it
  // shows.
  SetLanguageAtCreation();
  // The settings dialog changes what the analysis reads; the items added after it follow.
  for (TBatchList* list : {&filesList_, &foldersList_}) list->AnalysisSettings = [] { return Config().ItemAnalysis(); };
  // Everything below takes its widgets from here: the grid, the menu band, the left pages.
  BuildLayout();
  // Under 1200 pixels of desktop the minimum width wins over the 80 %.
  int width = kDesignedWidth;
  const int desktop = CurrentScreenLayout().VirtualDesktop.width();
  // A desktop 1400 wide gives 1120; one 1600 wide would allow 1280, so the designed 1237 stays. A
  // width of 0 leaves the designed width as well.
  if (desktop > 0 && width > 0.8 * desktop) width = std::max(kMinWidth, static_cast<int>(std::lround(0.8 * desktop)));
  resize(width, kDesignedHeight);

  itemsHelper_ = new TItemsListHelper(*lstItems);
  // The callback uses preview_, which is made further down, so no change of the items may reach it
  // before then. The range 0 to -1 means up to the last item; the test runs at once while "Auto
  // test" is on, otherwise only the status bar is counted again.
  itemsHelper_->SetOnChanged([this] {
    UpdateGettingStarted();
    preview_->RefreshRows(false, false, 0, -1);
  });
  itemsHelper_->SetOnCheckboxChanged([this] {
    if (Config().IncNrSkipUnchecked) SchedulePreview();
    UpdateStatusBar();
  });
  TMainHost& host = *this;
  const TBandWidgets& band = menuBand_->Widgets();
  methods_ = std::make_unique<TMethodsPresenter>(*this, host, *pnlMethodsOuter, band.Options);
  const TPreviewWidgets previewWidgets{.StartBatch = band.StartBatch,
                                       .GPSValues = mniGPSValues,
                                       .ListPanel = listHost_,
                                       .LeftPages = pnlLeftPages,
                                       .DetailsPage = FileInfoPanel,
                                       .PreviewPage = PreviewPanel};
  // Takes the methods presenter by reference, as each run asks it for the current job.
  preview_ = std::make_unique<TPreviewPresenter>(*this, host, *methods_, previewWidgets);
  const TListWidgets listWidgets{.ListTop = mniListTop,
                                 .ListUp = mniListUp,
                                 .ListDown = mniListDown,
                                 .ListBottom = mniListBottom,
                                 .SaveList = mniSaveList,
                                 .ClearList = mniClearList,
                                 .Columns = mniColumns};
  lists_ = std::make_unique<TListPresenter>(*this, host, *preview_, listWidgets);

  OnLanguageChanged(this, [this] { retranslate(); });
  BuildSmallMenus();
  // Only an import changes the settings file after the program has read it.
  const bool imported = OfferImportOldSettings(this);
  // With neither an import nor unread settings, the settings already in memory are applied as they
  // are.
  ApplySettings(imported || !options_.SettingsRead);
  TAppGuiHelper::RestoreFormPlacement(*this);

  // Needs the settings loaded above; until this has run, the presenter's CollisionRule is null.
  methods_->BindBatchOptions();

  // Gives the grid its first list. The window is not visible yet, so a batch mode of Copy does not
  // refuse folders here.
  SetItemMode(!Config().FolderMode);

  int left = Config().LeftPanelWidth;
  // A width stored from a wider window could squeeze out the list: in a window 1000 wide, a stored
  // 900 is over the limit of 800 and becomes 360.
  if (left > 0.8 * this->width()) left = 360;
  splitMain->setSizes({left, std::max(1, this->width() - left)});

  // A stored folder that no longer exists gives way to the user's presets folder.
  if (Config().MethodsFolder.empty() || !std::filesystem::is_directory(Config().MethodsFolder))
    Config().MethodsFolder = GetAppFilePath(TAppFileKind::UserPresetsFolder);

  ConnectCommands();
  setAcceptDrops(true);
  const TAddWidgets addWidgets{.AddFiles = mniAddFiles,
                               .AddFolders = mniAddFolders,
                               .LoadList = mniLoadList,
                               .Import = mniImport,
                               .ImportMenu = band.ImportMenu,
                               .ImportButtons = {band.ImportButton, band.SmallMenuImport},
                               .LeftPages = pnlLeftPages,
                               .FolderPage = pnlFolderPanel};
  // Must exist before the window is first shown, since FormShow hands it the paths of the command
  // line.
  adder_ = std::make_unique<TAddPresenter>(*this, host, *methods_, *preview_, addWidgets);
  retranslate();
  BuildToolCommands();
  BuildShortcuts();
  lists_->UpdateSelectionCommands();
  // The filter hears when a page is shown, resized or laid out anew, which is when the window's
  // minimum height may need to change.
  for (int i = 0; i < pnlLeftPages->count(); ++i) pnlLeftPages->widget(i)->installEventFilter(this);
}

// Turns a burst of layout events into one FitMinimumHeight: while minimumFitPending_ is set,
// further events queue nothing. The events themselves go on as usual, and objects that are not
// left pages have no index and are passed over.
bool TQorvMain::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool changes = type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show;
  if (changes && !minimumFitPending_ && pnlLeftPages->indexOf(qobject_cast<QWidget*>(watched)) >= 0) {
    // After the layouts have settled: while the window is laid out, a page's size may not be its last one.
    minimumFitPending_ = true;
    // The flag is cleared before the fit, so that layout events the new minimum height causes can
    // queue another one.
    QMetaObject::invokeMethod(this, Guarded([this] {
                                minimumFitPending_ = false;
                                FitMinimumHeight();
                              }),
                              Qt::QueuedConnection);
  }
  return QMainWindow::eventFilter(watched, event);
}

// The minimum is what the window has around the page plus what the page needs. With a window of
// 772, a page of 500 and a need of 450 it is 772 - 500 + 450 = 722; a need of 300 would give 572,
// so 600 holds.
void TQorvMain::FitMinimumHeight() {
  QWidget* page = pnlLeftPages->currentWidget();
  // With no visible page to measure, the previous minimum stays.
  if (!isVisible() || !page || !page->isVisible() || !page->layout()) return;
  const QLayout& layout = *page->layout();
  // A page with wrapping content needs more height the narrower it is, so it is asked for its
  // present width.
  const int needs =
      layout.hasHeightForWidth() ? layout.totalMinimumHeightForWidth(page->width()) : layout.totalMinimumSize().height();
  setMinimumHeight(std::max(kMinHeight, height() - page->height() + needs));
}

TQorvMain::~TQorvMain() {
  if (exifToolQuery_.valid()) exifToolQuery_.get();
  // The lists go before the grid and its model: the model must stop observing them first.
  itemsHelper_->SetOnChanged(nullptr);
  // With the callback already cleared, taking the list away does not call preview_->RefreshRows
  // while the window is being torn down.
  itemsHelper_->Model().SetItems(nullptr);
}

// Starts the query at most once, however often it is called; with QueryExifTool off it never
// starts.
void TQorvMain::StartExifToolQuery() {
  if (!options_.QueryExifTool || exifToolAsked_) return;
  exifToolAsked_ = true;
  // The library may choose to defer the call; the query then runs on the thread that first calls
  // get().
  exifToolQuery_ = std::async(std::launch::async | std::launch::deferred, [] { TExifToolUtil().QueryCapabilities(); });
}

// Also starts the query if no paint has done so yet. get() empties the future, so a second call
// returns at once; an exception from the query comes out here.
void TQorvMain::WaitForExifTool() {
  StartExifToolQuery();
  if (exifToolQuery_.valid()) exifToolQuery_.get();
}

void TQorvMain::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // ExifTool's answer is only needed once items are read: asked once the window is on the screen, its slow Perl
  // start takes nothing from the start of the window.
  if (!exifToolAsked_) QTimer::singleShot(0, this, [this] { StartExifToolQuery(); });
}

void TQorvMain::ConnectCommands() {
  // toggled also fires when code changes the action. Turning it on runs the test at once, turning
  // it off drops a scheduled one.
  connect(AutoRefresh, &QAction::toggled, this, Guarded([this](bool on) {
            UpdateAutoTestState();
            preview_->SetAutoTest(on);
          }));
  // Works with "Auto test" off too; RunBatch ignores the call while another run is busy.
  connect(mniTestNames, &QAction::triggered, this, Guarded([this] { preview_->RunBatch(true); }));
  // triggered, unlike toggled, does not fire on setChecked, so code that sets the action's state
  // does not come back here.
  connect(mniPairRenaming, &QAction::triggered, this, Guarded([this](bool on) {
            Config().PairRename = on;
            UpdatePairRenamingState();
            SchedulePreview();
          }));
  connect(btnFileMode, &QPushButton::clicked, this, Guarded([this] { SetItemMode(true); }));
  connect(btnFolderMode, &QPushButton::clicked, this, Guarded([this] { SetItemMode(false); }));
  const TBandWidgets& band = menuBand_->Widgets();
  connect(band.SmallMenuCollapse, &QToolButton::clicked, this, Guarded([this] { SetMenuSizing("supercompact"); }));
  // An empty MenuSizing2 means there is no sizing to return to, and the menu stays as it is.
  connect(band.SmallMenuExpand, &QToolButton::clicked, this, Guarded([this] {
            if (!Config().MenuSizing2.empty()) SetMenuSizing(Config().MenuSizing2);
          }));
  ConnectToolDialogs();
}

// Brings the window in line with the settings in memory, read from the file first if reload is
// set. While the grid has no list, its columns are left to SetItemMode.
void TQorvMain::ApplySettings(bool reload) {
  if (reload) LoadConfig();
  ApplyColorMode();
  lstItems->setShowGrid(Config().ListGrid);
  methods_->SetQuickAddVisible(Config().MethodQuickAdd);
  UpdateGettingStarted();
  ApplyStartButtonPlace();
  ApplyLayoutMode();
  // An import of old settings comes after the toggles were first set.
  UpdatePairRenamingState();
  // The reload may have replaced the column sets.
  if (itemsHelper_->Items()) itemsHelper_->SetColumns(&CurrentColumns());
  UpdateModeCaptions();
}

// The constructor gets here through ApplySettings before its SetItemMode, so currentList_ must
// point to a list from the start.
void TQorvMain::UpdateGettingStarted() {
  pnlHelpGettingStarted->setVisible(Config().HelpGettingStarted && currentList_->GetCount() == 0);
}

void TQorvMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  // Set before FormShow, so that a show event during its dialogs does not start it a second time.
  shown_ = true;
  try {
    FormShow();
  } catch (...) {
    // Exceptions must not pass through Qt's event handling. A failure skips the rest of FormShow,
    // but the window stays open.
    ShowCurrentException();
  }
}

void TQorvMain::FormShow() {
  // Said once: the broken file has gone out of the way.
  if (!Config().BrokenFileKeptAs.empty()) {
    GuiServices().ShowInfo(this, Tr(rsMsgBrokenSettingsKept).arg(QString::fromStdString(Config().BrokenFileKeptAs)));
    Config().BrokenFileKeptAs.clear();
  }
  const std::string lastMethods = GetAppFilePath(TAppFileKind::LastMethodsFile);
  if (std::filesystem::exists(lastMethods)) methods_->LoadMethodsFile(lastMethods, false);
  // Comes after the last session's methods, so that a method list named on the command line is the
  // one that remains.
  TakeArguments();
  StartUpdateCheck();
  UpdateModeCaptions();
}

// Only the first argument can be a method list, its ending in any case; the rest are items.
// "Set.QORV a.jpg" loads the list, then adds a.jpg.
void TQorvMain::TakeArguments() {
  QStringList args = options_.Args;
  if (args.isEmpty()) return;
  if (args.front().toLower().endsWith(".qorv")) {
    methods_->LoadMethodsFile(args.front().toStdString(), true);
    args.pop_front();
  }
  if (args.isEmpty()) return;
  const QString base = QDir::currentPath() + "/";
  std::vector<std::string> paths;
  // A bare name gets the current folder in front; an argument with a slash, such as sub/a.jpg, is
  // passed on unchanged.
  for (const QString& arg : args) paths.push_back((arg.contains('/') ? arg : base + arg).toStdString());
  // In the order the file dialog gives, whatever order the shell passed them in.
  adder_->AddDroppedPaths(paths, true);
}

// The window closes whether or not the settings are saved and whether or not a step fails.
void TQorvMain::closeEvent(QCloseEvent* event) {
  if (SaveSettingsAtExit()) {
    // Each step on its own, so that one failure does not cost the others.
    auto step = [](auto fn) {
      try {
        fn();
      } catch (...) {
        ShowCurrentException();
      }
    };
    step([this] { TAppGuiHelper::SaveFormPlacement(*this); });
    step([this] {
      Config().LeftPanelWidth = pnlLeft->width();
      // The constructor reads this back, negated, as the argument of SetItemMode.
      Config().FolderMode = !fileMode_;
    });
    step([this] { methods_->StoreMethodDefaults(); });
    // Must follow the step that puts the panel width and mode into Config, or the file would miss
    // them.
    step([] { Config().Save(); });
    // FormShow loads this file at the next start.
    step([this] { methods_->SaveMethodsFile(GetAppFilePath(TAppFileKind::LastMethodsFile), false); });
  }
  event->accept();
}

void TQorvMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    QMainWindow::dragEnterEvent(event);
}

void TQorvMain::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) {
    QMainWindow::dropEvent(event);
    return;
  }
  // Accepted before the items are added, so a failure while adding does not change the answer to
  // the drag source.
  event->acceptProposedAction();
  const QList<QUrl> urls = event->mimeData()->urls();
  Guarded([&] { adder_->AddDroppedUrls(urls, Config().DragDropSort); })();
}

// The reference goes into Config, so changes to the columns are part of what is saved at exit. It
// follows fileMode_, which must be set before this is called for a new mode.
TColumnList& TQorvMain::CurrentColumns() const {
  return fileMode_ ? Config().FileColumns : Config().FolderColumns;
}

void TQorvMain::SetItemMode(bool fileMode) {
  // Choosing the present mode again does nothing, except at creation, when the grid has no list
  // yet.
  if (fileMode_ == fileMode && itemsHelper_->Items()) return;
  // Reached when the user leaves the files while the batch mode is Copy; the mode, list and
  // columns stay as they were.
  if (fileMode_ && methods_->BatchMode() == TBatchMode::Copy && isVisible()) {
    GuiServices().ShowInfo(this, Tr(rsMsgBatchModeNotForFolders));
    SetBold(*btnFolderMode, false);
    return;
  }
  fileMode_ = fileMode;
  currentList_ = fileMode ? &filesList_ : &foldersList_;
  SetBold(*btnFileMode, fileMode);
  SetBold(*btnFolderMode, !fileMode);
  itemsHelper_->SetColumns(&CurrentColumns());
  // Before the first showing this is left to the UpdateModeCaptions call that ends FormShow.
  if (shown_) UpdatePathColumnForMode();
  itemsHelper_->SetItems(currentList_);
  lists_->UpdateSelectionCommands();
  // With "Auto test" off, SchedulePreview would start no run, and the status bar would keep the
  // other list's counts.
  if (preview_->AutoTest())
    SchedulePreview();
  else
    UpdateStatusBar();
}

void TQorvMain::UpdateModeCaptions() {
  // The enum's value is the index, so a new batch mode needs its own row in rsModeCaptions, or
  // this reads past the end.
  const auto& captions = rsModeCaptions[static_cast<int>(methods_->BatchMode())];
  btnFileMode->setText(Tr(captions[0]));
  btnFolderMode->setText(Tr(captions[1]));
  if (shown_) UpdatePathColumnForMode();
}

// Changes the column set of the present mode only; the other one is brought in line when
// SetItemMode switches to it.
void TQorvMain::UpdatePathColumnForMode() {
  if (methods_->BatchMode() == TBatchMode::Move || methods_->BatchMode() == TBatchMode::Copy)
    CurrentColumns().EnsureNewPathColumn();
  else
    CurrentColumns().RemoveNewPathColumn();
  // The grid does not follow the column set by itself here, so its columns are built again after
  // the change.
  itemsHelper_->RebuildGridColumns();
}

void TQorvMain::BatchModeChanged() {
  UpdateModeCaptions();
  preview_->RefreshRows(false, false, 0, -1);
}

void TQorvMain::SchedulePreview() { preview_->SchedulePreview(); }

}  // namespace qorv
