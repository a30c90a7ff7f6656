// The main window's layout: the menu band with its groups and compact row, the left pages, the list panel, the
// batch panel, the status bar, the colours and the menu sizes.
#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <cmath>

#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "gui/app/GuiServices.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/MainTexts.h"
#include "gui/main/MenuBand.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {

// Caption() keeps the address of the text it is given, and retranslate() reads through it again
// later. A text used as a caption therefore has to outlive the window, as these namespace-scope
// constants do; a temporary or a local would leave a dangling pointer in captions_.
const TResourceString rsItems("lang.txtitems", "Items");
// The checked items (%1) of all of them (%d).
const TResourceString rsMarkedOfItems("tqorvmain.markedofitems", "%1 (%d) item", "%1 (%d) items");
const TResourceString rsImport("tqorvmain.mniimport.caption", "Import");
const TResourceString rsClearList("tqorvmain.mniclearlist.caption", "&Clear");

namespace {

const TResourceString rsAddFiles("tqorvmain.mniaddfiles.caption", "&Files");
const TResourceString rsAddFolders("tqorvmain.mniaddfolders.caption", "F&olders");
const TResourceString rsLoadList("tqorvmain.mniloadlist.caption", "&Load");
const TResourceString rsSaveList("tqorvmain.mnisavelist.caption", "&Save");
const TResourceString rsMoveTop("tqorvmain.mnimovetop.caption", "Move &Top");
const TResourceString rsMoveUp("tqorvmain.mnimoveup.caption", "Move &Up");
const TResourceString rsMoveDown("tqorvmain.mnimovedown.caption", "Move &Down");
const TResourceString rsMoveBottom("tqorvmain.mnimovebottom.caption", "Move &Bottom");
const TResourceString rsPairRenaming("tqorvmain.mnipairrenaming.caption", "&Pair renaming");
const TResourceString rsSettings("tqorvmain.mnisettings.caption", "&Settings");
const TResourceString rsAutoTest("tqorvmain.autorefresh.caption", "&Auto test");
const TResourceString rsRefreshTest("tqorvmain.mnitestnames.caption", "&Refresh");
const TResourceString rsColumns("tqorvmain.mnicolumns.caption", "&Columns");
const TResourceString rsGpsValues("tqorvmain.mnigpsvalues.caption", "&GPS Values");
const TResourceString rsLeftMethods("tqorvmain.btnleftpanelmethods.caption", "Methods");
const TResourceString rsLeftDetails("tqorvmain.btnleftpanelitemdetails.caption", "Details");
const TResourceString rsLeftFolders("tqorvmain.btnleftpanelfolders.caption", "Folders");
const TResourceString rsLeftPreview("tqorvmain.btnleftpanelpreview.caption", "Preview");
const TResourceString rsTitleMethods("tqorvmain.lblrenamingmethods.caption", "Renaming methods");
const TResourceString rsTitleDetails("tqorvmain.lblfileinfopaneltitle.caption", "Item details");
const TResourceString rsTitleFolders("tqorvmain.lblfolderpaneltitle.caption", "Folders");
const TResourceString rsTitlePreview("tqorvmain.lblpreviewpaneltitle.caption", "Preview");
const TResourceString rsHelpGettingStarted("tqorvmain.helpgettingstarted.caption", "Need help getting started?");
const TResourceString rsHelpSkip("tqorvmain.chkhelpgettingstartedskip.caption", "Don't show this again");
const TResourceString rsErrors("lang.txterrors", "%d error", "%d errors");
const TResourceString rsStatus("lang.txtstatus", "Status");
const TResourceString rsGotErrors("lang.txtgoterrors", "Errors found");
// Carries its own "Status:" prefix, unlike rsGotErrors, so UpdateStatusBar() shows it as the whole
// text and puts rsStatus only before the others.
const TResourceString rsBatchStopped("lang.status_batchstopped", "Status: Batch stopped, %d item not done",
                                     "Status: Batch stopped, %d items not done");


// Hands the new label back twice: through the reference, so that the caller can caption and colour
// it later, and as the result, so that the call can stand inside addWidget(). The label has no
// parent until a layout takes it.
QLabel* TitleBar(QLabel*& title, const char* name) {
  title = new QLabel;
  title->setObjectName(name);
  // Without this the label would not paint the Window colour that ApplyColorMode() puts in its
  // palette.
  title->setAutoFillBackground(true);
  title->setContentsMargins(8, 5, 8, 5);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  return title;
}

// Tries the kinds of target one after the other. An object that is none of them is passed over
// silently, so a new kind of captioned control needs its own branch here.
void ApplyCaption(QObject* target, const TResourceString& text) {
  const QString value = Tr(text);
  if (auto* action = qobject_cast<QAction*>(target)) {
    action->setText(value);
    // After setText(), so that the tooltip is set with the new caption in place. BuildShortcuts()
    // calls this again once the action has its keys.
    SetActionToolTip(*action);
  } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(target)) {
    label->setText(value);
  } else if (auto* menu = qobject_cast<QMenu*>(target)) {
    menu->setTitle(value);
  }
}

}  // namespace

// Shown at once: a caption registered after the window's first translation must not leave a blank row.
void TQorvMain::Caption(QObject* target, const TResourceString& text) {
  // The target is kept as a raw pointer with no removal, so it must live for as long as
  // retranslate() can run. Registering the same target twice leaves two entries, and on a language
  // change the later one wins.
  captions_.emplace_back(target, &text);
  ApplyCaption(target, text);
}

// Replays every registered caption in the new language. Texts that are put together at run time
// are not in captions_, so the functions that build them run again afterwards; UpdateStatusBar()
// thereby also replaces a text left by ShowRunStatus().
void TQorvMain::retranslate() {
  setWindowTitle(QString::fromUtf8(ProgramTitle));
  for (const auto& [target, text] : captions_) ApplyCaption(target, *text);
  UpdateModeCaptions();
  UpdateStatusBar();
}

void TQorvMain::BuildActions() {
  QStyle* st = style();
  // Takes the member pointer by reference, so the call itself fills the window's field. The action
  // starts with an empty text, and Caption() both sets the real one and registers it for
  // retranslate().
  auto make = [this](QAction*& action, const char* name, const TResourceString& text, const QIcon& icon = {}) {
    action = new QAction(icon, {}, this);
    action->setObjectName(name);
    Caption(action, text);
  };
  make(mniAddFiles, "mniAddFiles", rsAddFiles, st->standardIcon(QStyle::SP_FileIcon));
  make(mniAddFolders, "mniAddFolders", rsAddFolders, st->standardIcon(QStyle::SP_DirIcon));
  make(mniImport, "mniImport", rsImport, st->standardIcon(QStyle::SP_FileDialogContentsView));
  make(mniLoadList, "mniLoadList", rsLoadList, st->standardIcon(QStyle::SP_DialogOpenButton));
  make(mniSaveList, "mniSaveList", rsSaveList, st->standardIcon(QStyle::SP_DialogSaveButton));
  make(mniClearList, "mniClearList", rsClearList, st->standardIcon(QStyle::SP_DialogResetButton));
  // Going by these four calls, the first argument of ArrowIcon() is true for the upward moves and
  // the second is true for the moves all the way to an end.
  make(mniListTop, "mniListTop", rsMoveTop, ArrowIcon(true, true));
  make(mniListUp, "mniListUp", rsMoveUp, ArrowIcon(true, false));
  make(mniListDown, "mniListDown", rsMoveDown, ArrowIcon(false, false));
  make(mniListBottom, "mniListBottom", rsMoveBottom, ArrowIcon(false, true));
  make(mniPairRenaming, "mniPairRenaming", rsPairRenaming);
  mniPairRenaming->setCheckable(true);
  make(mniSettings, "mniSettings", rsSettings, st->standardIcon(QStyle::SP_FileDialogDetailedView));
  make(AutoRefresh, "AutoRefresh", rsAutoTest);
  // Has to come before setChecked(), which does nothing on an action that is not checkable.
  AutoRefresh->setCheckable(true);
  AutoRefresh->setChecked(true);
  make(mniTestNames, "mniTestNames", rsRefreshTest, st->standardIcon(QStyle::SP_BrowserReload));
  make(mniColumns, "mniColumns", rsColumns, st->standardIcon(QStyle::SP_FileDialogListView));
  make(mniGPSValues, "mniGPSValues", rsGpsValues, st->standardIcon(QStyle::SP_DriveNetIcon));
  // These six actions start disabled. A disabled action greys all its buttons and also ignores its
  // shortcut, so the keys that BuildShortcuts() gives to mniAddFiles, mniAddFolders and
  // mniSettings do nothing until the actions are enabled.
  mniGPSValues->setEnabled(false);
  mniAddFiles->setEnabled(false);
  mniAddFolders->setEnabled(false);
  mniImport->setEnabled(false);
  mniLoadList->setEnabled(false);
  mniSettings->setEnabled(false);
}

// Builds the row of page buttons and the stack below it from one table. A row's position serves as
// both the button's id and the page's index in the stack: 0 Methods, 1 Details, 2 Folders, 3
// Preview. ShowLeftPanelPage() relies on this, so reordering the rows changes the meaning of the
// number passed to it.
void TQorvMain::BuildLeftPanel() {
  pnlLeft = new QWidget;
  pnlLeft->setObjectName("pnlLeft");
  auto* layout = new QVBoxLayout(pnlLeft);
  layout->setContentsMargins(4, 4, 0, 4);
  layout->setSpacing(4);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  leftPageButtons_ = new QButtonGroup(this);
  pnlLeftPages = new QStackedWidget;
  pnlLeftPages->setObjectName("pnlLeftPages");
  struct TPage {
    const char* Button;
    const TResourceString* ButtonText;
    // A reference to the window's own pointer member. The loop can thus assign the new page to
    // pnlMethodsOuter and the others even though the table is const.
    QWidget*& Widget;
    const char* Page;
    const char* Title;
    const TResourceString* TitleText;
  };
  const TPage pages[] = {
      {"btnLeftPanelMethods", &rsLeftMethods, pnlMethodsOuter, "pnlMethodsOuter", "lblRenamingMethods",
       &rsTitleMethods},
      {"btnLeftPanelItemDetails", &rsLeftDetails, FileInfoPanel, "FileInfoPanel", "lblFileInfoPanelTitle",
       &rsTitleDetails},
      {"btnLeftPanelFolders", &rsLeftFolders, pnlFolderPanel, "pnlFolderPanel", "lblFolderPanelTitle",
       &rsTitleFolders},
      {"btnLeftPanelPreview", &rsLeftPreview, PreviewPanel, "PreviewPanel", "lblPreviewPanelTitle",
       &rsTitlePreview},
  };
  int index = 0;
  for (const TPage& page : pages) {
    auto* button = new QToolButton;
    button->setObjectName(page.Button);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Caption(button, *page.ButtonText);
    leftPageButtons_->addButton(button, index);
    buttons->addWidget(button);
    auto* widget = page.Widget = new QWidget;
    widget->setObjectName(page.Page);
    auto* pageLayout = new QVBoxLayout(widget);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* title = nullptr;
    pageLayout->addWidget(TitleBar(title, page.Title));
    Caption(title, *page.TitleText);
    // Remembered for ApplyColorMode(), which gives these title bars the theme colours.
    panelTitles_.push_back(title);
    // The methods page is filled by the methods' presenter, the others take their frames in the stretch's place.
    if (index > 0) pageLayout->addStretch(1);
    // Added in the same order as the button ids, which keeps the stack's indexes equal to them.
    pnlLeftPages->addWidget(widget);
    ++index;
  }
  // The button group is exclusive by default, so checking one button unchecks the others.
  // idClicked answers clicks only, not setChecked(), so this line would not switch the page; the
  // stack already shows page 0, the first one added.
  leftPageButtons_->button(0)->setChecked(true);
  connect(leftPageButtons_, &QButtonGroup::idClicked, this, Guarded([this](int id) { ShowLeftPanelPage(id); }));
  layout->addLayout(buttons);
  layout->addWidget(pnlLeftPages, 1);
}

// Stacks the panel from top to bottom: the mode buttons, the getting-started banner and the grid,
// which takes all spare height. BuildLayout() later inserts the menu band above them at index 0.
void TQorvMain::BuildListPanel() {
  Panel3 = new QWidget;
  Panel3->setObjectName("Panel3");
  listHost_ = new QVBoxLayout(Panel3);
  listHost_->setContentsMargins(0, 4, 4, 4);
  listHost_->setSpacing(4);
  auto* modes = new QHBoxLayout;
  modes->setSpacing(2);
  btnFileMode = new QPushButton;
  btnFileMode->setObjectName("btnFileMode");
  btnFileMode->setCheckable(true);
  btnFileMode->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  btnFolderMode = new QPushButton;
  btnFolderMode->setObjectName("btnFolderMode");
  btnFolderMode->setCheckable(true);
  btnFolderMode->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
  modes->addWidget(btnFileMode);
  modes->addWidget(btnFolderMode);
  modes->addStretch(1);
  listHost_->addLayout(modes);

  pnlHelpGettingStarted = new QWidget;
  pnlHelpGettingStarted->setObjectName("pnlHelpGettingStarted");
  // Lets the banner paint the background colour that ApplyColorMode() sets in its palette.
  pnlHelpGettingStarted->setAutoFillBackground(true);
  auto* help = new QHBoxLayout(pnlHelpGettingStarted);
  help->setContentsMargins(10, 6, 10, 6);
  auto* link = new TLinkLabel;
  link->setObjectName("HelpGettingStarted");
  Caption(link, rsHelpGettingStarted);
  connect(link, &TLinkLabel::clicked, this, Guarded([] { TAppGuiHelper::OpenHelp("gettingstarted"); }));
  auto* skip = new QCheckBox;
  skip->setObjectName("chkHelpGettingStartedSkip");
  Caption(skip, rsHelpSkip);
  // Any click counts as "don't show again": the handler does not look at the check state, because
  // the banner disappears together with the box. The setting is saved at once instead of waiting
  // for the window to close.
  connect(skip, &QCheckBox::clicked, this, Guarded([this] {
            Config().HelpGettingStarted = false;
            Config().Save();
            pnlHelpGettingStarted->hide();
          }));
  help->addWidget(link);
  help->addStretch(1);
  help->addWidget(skip);
  listHost_->addWidget(pnlHelpGettingStarted);

  lstItems = new TItemsGrid;
  listHost_->addWidget(lstItems, 1);
}

// The order matters. The actions come first because TBandActions copies their pointers, and both
// panels must exist before the splitter takes them and the band goes into listHost_.
void TQorvMain::BuildLayout() {
  BuildActions();
  const TBandActions actions{.AddFiles = mniAddFiles,
                             .AddFolders = mniAddFolders,
                             .Import = mniImport,
                             .LoadList = mniLoadList,
                             .SaveList = mniSaveList,
                             .ClearList = mniClearList,
                             .ListTop = mniListTop,
                             .ListUp = mniListUp,
                             .ListDown = mniListDown,
                             .ListBottom = mniListBottom,
                             .PairRenaming = mniPairRenaming,
                             .Settings = mniSettings,
                             .AutoTest = AutoRefresh,
                             .TestNames = mniTestNames,
                             .Columns = mniColumns,
                             .GPSValues = mniGPSValues};
  // The band gets Caption() as a callback, so the texts of its own controls also land in captions_
  // and follow a change of language.
  menuBand_ = new TMenuBand(*this, actions,
                            [this](QObject* target, const TResourceString& text) { Caption(target, text); });
  BuildLeftPanel();
  BuildListPanel();

  auto* central = new QWidget;
  central->setObjectName("pnlMain");
  topHost_ = new QVBoxLayout(central);
  topHost_->setContentsMargins(0, 0, 0, 0);
  topHost_->setSpacing(0);
  splitMain = new QSplitter(Qt::Horizontal);
  splitMain->setObjectName("splitMain");
  // Keeps a drag of the splitter's handle from shrinking either side to nothing.
  splitMain->setChildrenCollapsible(false);
  splitMain->addWidget(pnlLeft);
  splitMain->addWidget(Panel3);
  // Extra width goes to the list side: when the window grows, the left pages keep their width.
  splitMain->setStretchFactor(0, 0);
  splitMain->setStretchFactor(1, 1);
  topHost_->addWidget(splitMain, 1);
  // The band starts inside Panel3, so ListMenuInList() is true until ApplyLayoutMode() moves it.
  // The layout already belongs to Panel3, which makes the insertion set the band's parent right
  // away.
  listHost_->insertWidget(0, menuBand_);
  setCentralWidget(central);

  lblStatusItemCount = new QLabel;
  lblStatusItemCount->setObjectName("lblStatusItemCount");
  lblStatusErrors = new QLabel;
  lblStatusErrors->setObjectName("lblStatusErrors");
  lblStatusStatus = new QLabel;
  lblStatusStatus->setObjectName("lblStatusStatus");
  statusBar()->addWidget(lblStatusItemCount);
  statusBar()->addWidget(lblStatusErrors);
  statusBar()->addWidget(lblStatusStatus);
}

void TQorvMain::BuildSmallMenus() {
  // The Options drop-down holds the two toggles themselves, so one entry each shows their state by construction;
  // the settings, applied after a possible import, set the pair-renaming one.
  UpdateAutoTestState();
}

// Reads the toggle's state instead of changing it, so it has to run after each change of
// AutoRefresh. The icon shows the state where the action appears as a plain menu entry or button.
void TQorvMain::UpdateAutoTestState() {
  const bool on = AutoRefresh->isChecked();
  AutoRefresh->setIcon(style()->standardIcon(on ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
  // Visibility belongs to the action, so all its buttons and menu entries come and go together.
  // The manual refresh is offered only while the automatic test is off.
  mniTestNames->setVisible(!on);
}

// The setting is the source here, not the action: a caller that flips pair renaming must write
// Config().PairRename first, or the toggle jumps back to the old value. setChecked() does not emit
// triggered, so a handler on that signal is not run again.
void TQorvMain::UpdatePairRenamingState() {
  const bool on = Config().PairRename;
  mniPairRenaming->setChecked(on);
  mniPairRenaming->setIcon(style()->standardIcon(on ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
}

// Derived from the band's parent rather than kept in a flag, so it cannot get out of step with
// where the band really is.
bool TQorvMain::ListMenuInList() const { return menuBand_->parentWidget() == Panel3; }

// The setting is stored first because ApplyLayoutMode() reads the sizing back from Config().
void TQorvMain::SetMenuSizing(const std::string& sizing) {
  Config().SetMenuSizing(sizing);
  ApplyLayoutMode();
}

void TQorvMain::ApplyLayoutMode() {
  // "auto" keeps the band across the top: it wraps its groups at any width, and a band that moved with the
  // window's width would jump away from under the pointer.
  const bool inList = Config().MenuPosition == "list";
  // Moves the band only when its place really changes. Right after BuildLayout() it sits in
  // Panel3: with "list" both sides are true and nothing moves, while with "auto" false differs
  // from true and it goes to index 0 of topHost_, above the splitter. Inserting it into the other
  // layout takes it out of the old one and changes its parent.
  if (inList != ListMenuInList()) (inList ? listHost_ : topHost_)->insertWidget(0, menuBand_);
  // Runs even when the band stays where it is, since SetMenuSizing() comes here with nothing but a
  // new sizing. The height is updated last, once place and sizing are settled.
  menuBand_->ApplySizing(Config());
  menuBand_->UpdateHeight();
}

// Applies the current colours to the parts that do not simply follow the application's palette. It
// uses methods_ without a check, so the methods' presenter must exist before the first call.
void TQorvMain::ApplyColorMode() {
  // Has to run before AppColors() is read, or the window would be painted with the colours of the
  // previous mode.
  InitColors();
  const TAppColors& colors = AppColors();
  for (QLabel* title : panelTitles_) {
    QPalette p = title->palette();
    p.setColor(QPalette::Window, colors.ThemeColorA);
    p.setColor(QPalette::WindowText, colors.ThemeColorB);
    title->setPalette(p);
  }
  QPalette help = pnlHelpGettingStarted->palette();
  // The fixed pale yellow suits a light theme only; in dark mode the banner takes the
  // application's Base colour so that light text stays readable on it.
  help.setColor(QPalette::Window, colors.IsDarkMode ? QApplication::palette().color(QPalette::Base)
                                                    : QColor(0xFF, 0xF8, 0xE1));
  pnlHelpGettingStarted->setPalette(help);
  // Starts from the application's palette, not from the grid's own, so that nothing from an
  // earlier theme or stripe colour is carried over.
  QPalette grid = QApplication::palette();
  // With stripes off, AlternateBase is set equal to Base, so the two row colours are the same
  // besides alternation being switched off below.
  if (Config().ListStripes)
    grid.setColor(QPalette::AlternateBase, colors.ListStripe);
  else
    grid.setColor(QPalette::AlternateBase, grid.color(QPalette::Base));
  lstItems->setPalette(grid);
  lstItems->setAlternatingRowColors(Config().ListStripes);
  methods_->MethodList().RefreshAll();
  UpdateStatusBar();
}

// Recounts the shown list on every call. Only checked items count, also for errors: with 10 items,
// 7 checked and 2 of those failed, the labels show 7 (10) items and 2 errors, and a failed item
// that is unchecked changes neither the error count nor the colour.
void TQorvMain::UpdateStatusBar() {
  const int total = currentList_->GetCount();
  int marked = 0, errors = 0;
  for (const TRenInfo* item : currentList_->Items()) {
    if (!item->FMarked) continue;
    ++marked;
    if (IsStatusFailed(item->ErrorCode())) ++errors;
  }
  // The short form is used when everything is checked, which includes an empty list, as 0 equals
  // 0. Otherwise the total chooses singular or plural, so 1 checked of 5 gives "1 (5) items", and
  // %1 is filled in afterwards.
  lblStatusItemCount->setText("   " + (marked == total ? TrCount(rsItemCount, marked)
                                                       : TrCount(rsMarkedOfItems, total).replace("%1", QString::number(marked))));
  lblStatusErrors->setText(TrCount(rsErrors, errors));
  // preview_ is empty until the presenter is created, and this function can be reached before
  // that, for instance through retranslate().
  const std::optional<int> stopped = preview_ ? preview_->StoppedNotDone() : std::nullopt;
  // A stopped batch takes precedence over the error text; the number of errors still stands in the
  // label beside it.
  lblStatusStatus->setText(stopped ? TrCount(rsBatchStopped, *stopped)
                                   : Tr(rsStatus) + ": " + (errors > 0 ? Tr(rsGotErrors) : Tr(rsTxtOk)));
  // Each label gets a fresh copy of the application's palette, so the error colour vanishes by
  // itself once the count is back to 0. The colour depends on the errors alone, not on a stopped
  // batch.
  for (QLabel* label : {lblStatusErrors, lblStatusStatus}) {
    QPalette p = QApplication::palette();
    if (errors > 0) p.setColor(QPalette::WindowText, AppColors().StatusColorError);
    label->setPalette(p);
  }
}

// Changes the text only and leaves the colour as it was. The next UpdateStatusBar() overwrites it.
void TQorvMain::ShowRunStatus(const QString& text) { lblStatusStatus->setText(text); }

// Serves both the page buttons and callers in code, so it also brings the button in line with the
// page. Checking the button does not emit idClicked, so the call does not come back here.
void TQorvMain::ShowLeftPanelPage(int page) {
  pnlLeftPages->setCurrentIndex(page);
  // button() returns null for an id outside 0 to 3, and the stack ignores such an index, so a
  // wrong page number leaves everything as it was.
  if (QAbstractButton* button = leftPageButtons_->button(page)) button->setChecked(true);
}

// Needs the menu band, so it can run only after BuildLayout().
void TQorvMain::ApplyStartButtonPlace() { menuBand_->PlaceStartButton(Config().StartButtonLeft); }

}  // namespace qorv
