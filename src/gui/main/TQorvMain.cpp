// The main window's life cycle (creation, first showing, closing, settings).
#include "gui/main/TQorvMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/Config.h"
#include "core/ExifToolUtil.h"
#include "core/Paths.h"
#include "core/Stuff_AppFiles.h"
#include "core/Stuff_Text.h"
#include "core/Utf8.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"
#include "gui/main/MainTexts.h"
#include "gui/main/ToolDialogs.h"

namespace qorv {

const TResourceString rsMsgBatchModeNotForFolders("lang.msg_info_batchmodenotsupportedforfolders",
                                                  "The selected batch mode is not supported for use with folders.");

namespace {

constexpr int kDesignedWidth = 1237;
constexpr int kDesignedHeight = 772;
constexpr int kMinWidth = 878;
constexpr int kMinHeight = 465;

}  // namespace

TQorvMain::TQorvMain(TQorvMainOptions options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  setObjectName("QorvMain");
  TAppGuiHelper::SetHelpKeyword(*this, "gettingstarted");
  TAppGuiHelper::InstallHelpKey(*this);
  setMinimumSize(kMinWidth, kMinHeight);
  // ExifTool's answer is only needed once items are read, so a slow Perl start does not hold up the first paint.
  if (options_.QueryExifTool) exifToolQuery_ = std::async(std::launch::async, [] { TExifToolUtil().QueryCapabilities(); });
  BuildLayout();
  // Under 1098 pixels of desktop the minimum width wins over the 80 %.
  int width = kDesignedWidth;
  const int desktop = CurrentScreenLayout().VirtualDesktop.width();
  if (desktop > 0 && width > 0.8 * desktop) width = std::max(kMinWidth, static_cast<int>(std::lround(0.8 * desktop)));
  resize(width, kDesignedHeight);

  ItemsHelper = new TItemsListHelper(*lstItems);
  ItemsHelper->OnChanged = [this] { preview_->RefreshRows(false, false, 0, -1); };
  ItemsHelper->OnCheckboxChanged = [this] {
    if (Config().IncNrSkipUnchecked) SchedulePreview();
    UpdateStatusBar();
  };
  BuildPopups();
  methods_ = new TMethodsPresenter(*this, *this);
  preview_ = new TPreviewPresenter(*this, *this, *methods_);

  SetLanguageAtCreation();
  OnLanguageChanged(this, [this] { retranslate(); });
  BuildSmallMenus();
  OfferImportOldSettings(this);
  ApplySettings();
  TAppGuiHelper::RestoreFormPlacement(*this);

  methods_->BindBatchOptions();

  SetItemMode(!Config().FolderMode);

  int left = Config().LeftPanelWidth;
  if (left > 0.8 * this->width()) left = 360;
  splitMain->setSizes({left, std::max(1, this->width() - left)});

  if (Config().MethodsFolder.empty() || !std::filesystem::is_directory(Config().MethodsFolder))
    Config().MethodsFolder = GetAppFilePath(TAppFileKind::PresetsFolder);

  ConnectCommands();
  ConnectAddCommands();
  BuildToolCommands();
  UpdateSelectionCommands();
  AutoPlaceListMenu();
}

TQorvMain::~TQorvMain() {
  WaitForExifTool();
  // The lists go before the grid and its model: the model must stop observing them first.
  ItemsHelper->OnChanged = nullptr;
  ItemsHelper->Model().SetItems(nullptr);
  // The presenters hold the method panels and side frames: they go while those widgets still live.
  delete preview_;
  delete methods_;
}

void TQorvMain::WaitForExifTool() {
  if (exifToolQuery_.valid()) exifToolQuery_.get();
}

void TQorvMain::ConnectCommands() {
  connect(AutoRefresh, &QAction::toggled, this, Guarded([this](bool on) {
            UpdateAutoTestState();
            if (on) preview_->RunBatch(true);
          }));
  connect(mniTestNames, &QAction::triggered, this, Guarded([this] { preview_->RunBatch(true); }));
  connect(mniPairRenaming, &QAction::triggered, this, Guarded([this](bool on) {
            Config().PairRename = on;
            UpdatePairRenamingState();
            SchedulePreview();
          }));
  connect(btnFileMode, &QPushButton::clicked, this, Guarded([this] { SetItemMode(true); }));
  connect(btnFolderMode, &QPushButton::clicked, this, Guarded([this] { SetItemMode(false); }));
  connect(mniListTop, &QAction::triggered, this, Guarded([this] { ItemsHelper->MoveSelectedToTop(); }));
  connect(mniListUp, &QAction::triggered, this, Guarded([this] { ItemsHelper->MoveSelectedUp(1); }));
  connect(mniListDown, &QAction::triggered, this, Guarded([this] { ItemsHelper->MoveSelectedDown(1); }));
  connect(mniListBottom, &QAction::triggered, this, Guarded([this] { ItemsHelper->MoveSelectedToBottom(); }));
  connect(mniSaveList, &QAction::triggered, this, Guarded([this] { ListSaveClick(); }));
  connect(mniClearList, &QAction::triggered, this, Guarded([this] { ClearList(); }));
  connect(mniColumns, &QAction::triggered, this, Guarded([this] { mniMoreColumnsClick(); }));
  connect(lstItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          Guarded([this] { UpdateSelectionCommands(); }));
  connect(lstItems->selectionModel(), &QItemSelectionModel::currentChanged, this,
          Guarded([this] { UpdateSelectionCommands(); }));
  connect(lstItems, &TItemsGrid::openRequested, this, Guarded([this] { ItemsHelper->OpenCurrentItem(); }));
  connect(lstItems, &TItemsGrid::removeRequested, this, Guarded([this] {
            ItemsHelper->RemoveSelected();
            UpdateSelectionCommands();
          }));
  connect(imgSmallMenuCollapse, &QToolButton::clicked, this, Guarded([this] { SetMenuSizing("supercompact"); }));
  connect(imgSmallMenuExpand, &QToolButton::clicked, this, Guarded([this] {
            if (!Config().MenuSizing2.empty()) SetMenuSizing(Config().MenuSizing2);
          }));
  ConnectToolDialogs();
}

void TQorvMain::ApplySettings() {
  LoadConfig();
  ApplyColorMode();
  lstItems->setShowGrid(Config().ListGrid);
  Control<QWidget>(*this, "pnlMethodsAdd").setVisible(Config().MethodQuickAdd);
  pnlHelpGettingStarted->setVisible(Config().HelpGettingStarted && FilesList.GetCount() == 0 &&
                                    FoldersList.GetCount() == 0);
  ApplyStartButtonPlace();
  ApplyLayoutMode();
  // The reload may have replaced the column sets.
  if (ItemsHelper->Items()) ItemsHelper->SetColumns(&CurrentColumns());
  UpdateModeCaptions();
}

void TQorvMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  try {
    FormShow();
  } catch (...) {
    ShowCurrentException();
  }
}

void TQorvMain::FormShow() {
  const std::string lastMethods = GetAppFilePath(TAppFileKind::LastMethodsFile);
  if (std::filesystem::exists(lastMethods)) methods_->LoadMethodsFile(lastMethods, false);
  TakeArguments();
  StartUpdateCheck();
  UpdateModeCaptions();
  AutoPlaceListMenu();
}

void TQorvMain::TakeArguments() {
  QStringList args = options_.Args;
  if (args.isEmpty()) return;
  if (args.front().toLower().endsWith(".qorv")) {
    methods_->LoadMethodsFile(args.front().toStdString(), true);
    args.pop_front();
  }
  if (args.isEmpty()) return;
  const QString base = QDir::currentPath() + "/";
  std::vector<std::string> files, folders;
  for (const QString& arg : args) {
    const std::string path = (arg.contains('/') ? arg : base + arg).toStdString();
    if (std::filesystem::is_regular_file(path))
      files.push_back(path);
    else if (std::filesystem::is_directory(path))
      folders.push_back(path);
  }
  AddFilesAndFolders(files, folders);
}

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
      Config().FolderMode = !FileMode;
    });
    step([this] { methods_->StoreMethodDefaults(); });
    step([] { Config().Save(); });
    step([this] { methods_->SaveMethodsFile(GetAppFilePath(TAppFileKind::LastMethodsFile), false); });
  }
  event->accept();
}

void TQorvMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (pnlListMenu) AutoPlaceListMenu();
}

void TQorvMain::BatchModeChanged() {
  UpdateModeCaptions();
  preview_->RefreshRows(false, false, 0, -1);
}

void TQorvMain::SchedulePreview() { preview_->SchedulePreview(); }

}  // namespace qorv
