// The main window's tool commands (settings, about, the update check on demand, the forum), the update check of the
// first showing and its notice, and the language at creation.
#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include "settings/Config.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/Updater.h"
#include "gui/dialogs/AboutU.h"
#include "gui/dialogs/SelectLanguageU.h"
#include "gui/dialogs/SettingsU.h"
#include "gui/dialogs/UndoBatchForm.h"
#include "gui/frames/ItemDetails.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ListPresenter.h"
#include "gui/main/MenuBand.h"
#include "gui/main/TQorvMain.h"

namespace qorv {

namespace {

const TResourceString rsCheckNewVersion("tqorvmain.mnichecknewversion.caption", "Check for &new version...");
const TResourceString rsForum("tqorvmain.mniforum.caption", "Visit the online &forum...");

}  // namespace

void TQorvMain::SetLanguageAtCreation() {
  // An empty setting (or an unreadable settings file) asks; a missing key has loaded as "en".
  if (Config().Language.empty()) {
    TSelectLanguage dialog(this);
    GuiServices().ExecDialog(dialog);
  } else {
    SetGuiLanguage(Config().Language);
  }
}

void TQorvMain::BuildToolCommands() {
  mniSettings->setEnabled(true);
  connect(mniSettings, &QAction::triggered, this, Guarded([this] { mniSettingsClick(); }));

  const TBandWidgets& band = menuBand_->Widgets();
  band.UndoBatch->setEnabled(true);
  connect(band.UndoBatch, &QAction::triggered, this, Guarded([this] { mniUndoBatchClick(); }));

  QMenu* popupHelp = band.HelpMenu;
  QAction* about = band.About;
  mniForum = new QAction(this);
  mniForum->setObjectName("mniForum");
  Caption(mniForum, rsForum);
  mniCheckNewVersion = new QAction(this);
  mniCheckNewVersion->setObjectName("mniCheckNewVersion");
  Caption(mniCheckNewVersion, rsCheckNewVersion);
  popupHelp->insertActions(about, {mniForum, mniCheckNewVersion});
  popupHelp->insertSeparator(about);
  about->setEnabled(true);
  connect(about, &QAction::triggered, this, Guarded([this] { mniAboutClick(); }));
  connect(mniForum, &QAction::triggered, this, Guarded([] { TAppGuiHelper::OpenWebPage("/forum_show"); }));
  connect(mniCheckNewVersion, &QAction::triggered, this, Guarded([this] { CheckForUpdateOnDemand(this); }));

  // Below the methods page's title, where the method bar will be.
  pnlUpgrade = new TUpdateNotice(this);
  static_cast<QVBoxLayout*>(pnlMethodsOuter->layout())->insertWidget(1, pnlUpgrade);
  updateCheck_ = new TUpdateCheck([this] { ShowUpdateNotice(); }, this);
}

void TQorvMain::mniSettingsClick() {
  TSettings dialog(this);
  // exec() returns too when the application quits (a "clear settings"): only OK refreshes.
  if (GuiServices().ExecDialog(dialog) != QDialog::Accepted) return;
  ApplySettings();
  ReadItemsAgain();
}

void TQorvMain::mniUndoBatchClick() {
  TUndoBatchForm dialog(this);
  GuiServices().ExecDialog(dialog);
  preview_->UndoWindowClosed(dialog.RevertedFiles(), dialog.RevertedItems());
}

void TQorvMain::mniAboutClick() {
  TAbout dialog(this);
  GuiServices().ExecDialog(dialog);
}

void TQorvMain::ItemsReverted(const std::vector<TUndoItem>& reverted) {
  bool shownChanged = false;
  for (TBatchList* list : {&filesList_, &foldersList_})
    if (TListPresenter::FollowRevert(*list, reverted) && list == currentList_) shownChanged = true;
  if (shownChanged) itemsHelper_->RefreshGrid();
}

void TQorvMain::ReadItemsAgain() {
  WaitForExifTool();
  currentList_->Analyse(0, currentList_->GetCount());
  preview_->ItemDetails().ItemReread();
  preview_->RefreshRows(true, false, 0, -1);
}

void TQorvMain::StartUpdateCheck() {
  // An unreadable state file is reported, and the first showing goes on.
  try {
    updateCheck_->Start();
  } catch (...) {
    ShowCurrentException();
  }
}

void TQorvMain::ShowUpdateNotice() { pnlUpgrade->show(); }

}  // namespace qorv
