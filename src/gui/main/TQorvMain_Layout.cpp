// The main window's layout: the menu band with its groups and compact row, the left pages, the list panel, the
// batch panel, the status bar, the colours and the menu sizes.
#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <cmath>

#include "core/Config.h"
#include "core/Stuff_AppFiles.h"
#include "core/RenInfo.h"
#include "core/Stuff_Text.h"
#include "gui/app/GuiServices.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/MainTexts.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {

const TResourceString rsItems("lang.txtitems", "Items");

namespace {

const TResourceString rsGroupAdd("tqorvmain.lbltoolbaradd.caption", "Add");
const TResourceString rsGroupList("tqorvmain.lbltoolbarlist.caption", "List");
const TResourceString rsGroupOptions("tqorvmain.lbltoolbaroptions.caption", "Options");
const TResourceString rsGroupNameCollision("tqorvmain.lbltoolbarnamecollisionrule.caption", "Name collision rule");
const TResourceString rsGroupTools("tqorvmain.lbltoolbartools.caption", "Tools");
const TResourceString rsGroupHelp("tqorvmain.lbltoolbarhelp.caption", "Help");
const TResourceString rsAddFiles("tqorvmain.mniaddfiles.caption", "Files");
const TResourceString rsAddFolders("tqorvmain.mniaddfolders.caption", "Folders");
const TResourceString rsImport("tqorvmain.mniimport.caption", "Import");
const TResourceString rsLoadList("tqorvmain.mniloadlist.caption", "Load");
const TResourceString rsSaveList("tqorvmain.mnisavelist.caption", "Save");
const TResourceString rsClearList("tqorvmain.mniclearlist.caption", "Clear");
const TResourceString rsMoveTop("tqorvmain.mnimovetop.caption", "Move Top");
const TResourceString rsMoveUp("tqorvmain.mnimoveup.caption", "Move Up");
const TResourceString rsMoveDown("tqorvmain.mnimovedown.caption", "Move Down");
const TResourceString rsMoveBottom("tqorvmain.mnimovebottom.caption", "Move Bottom");
const TResourceString rsPairRenaming("tqorvmain.mnipairrenaming.caption", "Pair renaming");
const TResourceString rsSettings("tqorvmain.mnisettings.caption", "Settings");
const TResourceString rsAutoTest("tqorvmain.autorefresh.caption", "Auto test");
const TResourceString rsRefreshTest("tqorvmain.mnitestnames.caption", "Refresh");
const TResourceString rsColumns("tqorvmain.mnicolumns.caption", "Columns");
const TResourceString rsUndoBatch("tqorvmain.mniundobatch.caption", "Undo batch");
const TResourceString rsJsConsole("tqorvmain.mnijsconsole.caption", "JS Console");
const TResourceString rsMetadata("tqorvmain.mnimetadata.caption", "Metadata");
const TResourceString rsCommandLine("tqorvmain.mnicommandline.caption", "Command line");
const TResourceString rsGpsValues("tqorvmain.mnigpsvalues.caption", "GPS Values");
const TResourceString rsHelp("tqorvmain.btnhelp.caption", "Help");
const TResourceString rsUserGuide("tqorvmain.mniuserguide.caption", "User guide...");
const TResourceString rsAbout("tqorvmain.mniabout.caption", "About...");
const TResourceString rsStartBatch("tqorvmain.btnstartbatch.caption", "Start batch");
const TResourceString rsBatchModeLabel("tqorvmain.lblbatchmode.caption", "Batch mode:");
const TResourceString rsOutputFolderLabel("tqorvmain.lbloutputfolder.caption", "Output folder:");
const TResourceString rsSeparatorLabel("tqorvmain.lblnamecollisionruleseparator.caption", "Separator:");
const TResourceString rsPatternLabel("tqorvmain.lblnamecollisionrulepattern.caption", "Pattern:");
const TResourceString rsLeftMethods("tqorvmain.btnleftpanelmethods.caption", "Methods");
const TResourceString rsLeftDetails("tqorvmain.btnleftpanelitemdetails.caption", "Details");
const TResourceString rsLeftFolders("tqorvmain.btnleftpanelfolders.caption", "Folders");
const TResourceString rsLeftPreview("tqorvmain.btnleftpanelpreview.caption", "Preview");
const TResourceString rsTitleMethods("tqorvmain.lblrenamingmethods.caption", "Renaming methods");
const TResourceString rsTitleDetails("tqorvmain.lblfileinfopaneltitle.caption", "Item details");
const TResourceString rsTitleFolders("tqorvmain.lblfolderpaneltitle.caption", "Folders");
const TResourceString rsTitlePreview("tqorvmain.lblpreviewpaneltitle.caption", "Preview");
const TResourceString rsFileMode("tqorvmain.btnfilemode.caption", "Rename Files");
const TResourceString rsFolderMode("tqorvmain.btnfoldermode.caption", "Rename Folders");
const TResourceString rsHelpGettingStarted("tqorvmain.helpgettingstarted.caption", "Need help getting started?");
const TResourceString rsHelpSkip("tqorvmain.chkhelpgettingstartedskip.caption", "Don't show this again");
const TResourceString rsRemove("tqorvmain.button2.caption", "Remove");
const TResourceString rsRun("tqorvmain.open1.caption", "Run");
const TResourceString rsOpenFolder("tqorvmain.mniopencontainingfolder.caption", "Open containing folder");
const TResourceString rsSaveMenu("tqorvmain.mnisave.caption", "Save");
const TResourceString rsToTextFile("tqorvmain.mnisavetotextfile.caption", "To text file...");
const TResourceString rsToCsvFile("tqorvmain.mnisavetocsvfile.caption", "To CSV file...");
const TResourceString rsMoveSelected("tqorvmain.mnimoveselected.caption", "Move Selected");
const TResourceString rsMark("tqorvmain.mnimark.caption", "Mark");
const TResourceString rsMarkSelected("tqorvmain.mnimarkselected.caption", "Mark selected");
const TResourceString rsUnmarkSelected("tqorvmain.mniunmarkselected.caption", "Unmark selected");
const TResourceString rsMarkAll("tqorvmain.mnimarkall.caption", "Mark all");
const TResourceString rsMarkNone("tqorvmain.mnimarknone.caption", "Mark none");
const TResourceString rsInverseMarks("tqorvmain.mniinversemarks.caption", "Inverse marks");
const TResourceString rsMarkByPattern("tqorvmain.mnimarkbypattern.caption", "Mark by pattern...");
const TResourceString rsUnmarkByPattern("tqorvmain.mniunmarkbypattern.caption", "Unmark by pattern...");
const TResourceString rsMarkNotMatching("tqorvmain.mnimarknotmatchingpattern.caption", "Mark not matching pattern...");
const TResourceString rsSelectAll("tqorvmain.mniselectall.caption", "Select all");
const TResourceString rsSelectNone("tqorvmain.mniselectnone.caption", "Select none");
const TResourceString rsRemoveMenu("tqorvmain.mniremoveitems.caption", "Remove items");
const TResourceString rsRemoveErrors("tqorvmain.mniremoveerrors.caption", "Remove &erroneous items");
const TResourceString rsRemoveUnchanged("tqorvmain.mniremoveunchangeditems.caption", "Remove unchanged items");
const TResourceString rsRemoveUnmarked("tqorvmain.mniremoveunmarked.caption", "Remove unmarked items");
const TResourceString rsRemoveByPattern("tqorvmain.mniremovebypattern.caption", "Remove by pattern...");
const TResourceString rsSortBy("tqorvmain.mnisortbypopup.caption", "Sort");
const TResourceString rsSortByColumn("tqorvmain.mnisortbycolumn.caption", "Column");
const TResourceString rsSortByPattern("tqorvmain.mnisortbypattern.caption", "Pattern...");
const TResourceString rsRandomize("tqorvmain.mnirandomizesorting.caption", "Randomize sorting");
const TResourceString rsOverride("tqorvmain.mnioverridenewname.caption", "Override new filename...");
const TResourceString rsRefreshList("tqorvmain.refresh1.caption", "Refresh");
const TResourceString rsFitColumns("tqorvmain.mnifitcolumns.caption", "Fit Columns");
const TResourceString rsMoreColumns("tqorvmain.mnimorecolumns.caption", "More...");
const TResourceString rsNoMethods("lang.txtnomethods",
                                  "No methods in use.\n\nClick the Add button to add new methods.");
const TResourceString rsErrors("lang.txterrors", "Errors");
const TResourceString rsStatus("lang.txtstatus", "Status");
const TResourceString rsGotErrors("lang.txtgoterrors", "Got Errors");

constexpr int kMenuButtonHeight = 26;  // the designed ("normal") height
constexpr double kCompactFactor = 0.9;
constexpr double kNormalFactor = 1.111;

// A small arrow (Up or down), with a bar for "to the end", in a grey that reads on light and dark backgrounds.
QIcon ArrowIcon(bool up, bool toEnd) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x70, 0x78, 0x88));
  QPainterPath arrow;
  const double tip = up ? 3 : 13, base = up ? 10 : 6;
  arrow.moveTo(8, tip);
  arrow.lineTo(14, base);
  arrow.lineTo(2, base);
  arrow.closeSubpath();
  painter.drawPath(arrow);
  if (toEnd) painter.drawRect(QRectF(2, up ? 1 : 13.5, 12, 1.5));
  else painter.drawRect(QRectF(6, up ? 10 : 1, 4, 5));
  return QIcon(pixmap);
}

QToolButton* ToolButton(QAction* action, Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon) {
  auto* button = new QToolButton;
  button->setObjectName("tb" + action->objectName());
  button->setDefaultAction(action);
  button->setToolButtonStyle(style);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
}

QLabel* TitleBar(QLabel*& title, const char* name) {
  title = new QLabel;
  title->setObjectName(name);
  title->setAutoFillBackground(true);
  title->setContentsMargins(8, 5, 8, 5);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  return title;
}

}  // namespace

void TQorvMain::Caption(QObject* target, const TResourceString& text) { captions_.emplace_back(target, &text); }

void TQorvMain::retranslate() {
  setWindowTitle(QString::fromUtf8(ProgramTitle));
  for (const auto& [target, text] : captions_) {
    const QString value = Tr(*text);
    if (auto* action = qobject_cast<QAction*>(target)) {
      action->setText(value);
      action->setToolTip(QString(value).remove('&'));
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
      button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
      label->setText(value);
    } else if (auto* menu = qobject_cast<QMenu*>(target)) {
      menu->setTitle(value);
    }
  }
  if (btnStartBatch) btnStartBatch->setText(Tr(rsStartBatch) + " (F9)");
  if (cbBatchMode) {
    TAppGuiHelper::FillBatchModeItems(*cbBatchMode);
    UpdateModeCaptions();
  }
  if (lblStatusItemCount) UpdateStatusBar();
}

void TQorvMain::BuildActions() {
  QStyle* st = style();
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
  make(mniListTop, "mniListTop", rsMoveTop, ArrowIcon(true, true));
  make(mniListUp, "mniListUp", rsMoveUp, ArrowIcon(true, false));
  make(mniListDown, "mniListDown", rsMoveDown, ArrowIcon(false, false));
  make(mniListBottom, "mniListBottom", rsMoveBottom, ArrowIcon(false, true));
  make(mniPairRenaming, "mniPairRenaming", rsPairRenaming);
  mniPairRenaming->setCheckable(true);
  make(mniSettings, "mniSettings", rsSettings, st->standardIcon(QStyle::SP_FileDialogDetailedView));
  make(AutoRefresh, "AutoRefresh", rsAutoTest);
  AutoRefresh->setCheckable(true);
  AutoRefresh->setChecked(true);
  make(mniTestNames, "mniTestNames", rsRefreshTest, st->standardIcon(QStyle::SP_BrowserReload));
  make(mniColumns, "mniColumns", rsColumns, st->standardIcon(QStyle::SP_FileDialogListView));
  make(mniGPSValues, "mniGPSValues", rsGpsValues, st->standardIcon(QStyle::SP_DriveNetIcon));
  mniGPSValues->setEnabled(false);
  mniAddFiles->setEnabled(false);
  mniAddFolders->setEnabled(false);
  mniImport->setEnabled(false);
  mniLoadList->setEnabled(false);
  mniSettings->setEnabled(false);
}

void TQorvMain::BuildMenuBand() {
  QStyle* st = style();
  pnlListMenu = new QWidget;
  pnlListMenu->setObjectName("pnlListMenu");
  auto* bandLayout = new QVBoxLayout(pnlListMenu);
  bandLayout->setContentsMargins(4, 2, 4, 4);
  bandLayout->setSpacing(2);

  pnlListMenuScrollBox = new QScrollArea;
  pnlListMenuScrollBox->setObjectName("pnlListMenuScrollBox");
  pnlListMenuScrollBox->setFrameShape(QFrame::NoFrame);
  pnlListMenuScrollBox->setWidgetResizable(true);
  pnlListMenuScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pnlListMenuScrollBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* groups = new QWidget;
  groups->setObjectName("pnlListMenuGroups");
  auto* groupsLayout = new QHBoxLayout(groups);
  groupsLayout->setContentsMargins(0, 0, 0, 0);
  groupsLayout->setSpacing(10);

  // A group: its name on top, then its controls in columns of up to three rows.
  auto group = [&](const char* name, const char* labelName, const TResourceString& title,
                   const std::vector<std::vector<QWidget*>>& columns) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    auto* label = new QLabel;
    label->setObjectName(labelName);
    QFont font = label->font();
    font.setPointSize(9);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    Caption(label, title);
    groupLabels_.push_back(label);
    grid->addWidget(label, 0, 0, 1, static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (std::size_t r = 0; r < columns[c].size(); ++r) {
        grid->addWidget(columns[c][r], static_cast<int>(r) + 1, static_cast<int>(c), Qt::AlignTop | Qt::AlignLeft);
        menuSizedWidgets_.push_back(columns[c][r]);
      }
    grid->setRowStretch(4, 1);
    groupsLayout->addWidget(panel, 0, Qt::AlignTop);
    return panel;
  };

  group("pnlMenuAdd", "lblToolbarAdd", rsGroupAdd, {{ToolButton(mniAddFiles), ToolButton(mniAddFolders), ToolButton(mniImport)}});
  group("pnlMenuList", "lblToolbarList", rsGroupList,
        {{ToolButton(mniLoadList), ToolButton(mniSaveList), ToolButton(mniClearList)},
         {ToolButton(mniListTop, Qt::ToolButtonIconOnly), ToolButton(mniListUp, Qt::ToolButtonIconOnly)},
         {ToolButton(mniListDown, Qt::ToolButtonIconOnly), ToolButton(mniListBottom, Qt::ToolButtonIconOnly)}});
  auto* autoRow = new QWidget;
  autoRow->setObjectName("pnlAutoTest");
  auto* autoLayout = new QHBoxLayout(autoRow);
  autoLayout->setContentsMargins(0, 0, 0, 0);
  autoLayout->setSpacing(0);
  autoLayout->addWidget(ToolButton(AutoRefresh));
  autoLayout->addWidget(ToolButton(mniTestNames, Qt::ToolButtonIconOnly));
  group("pnlMenuOptions", "lblToolbarOptions", rsGroupOptions,
        {{ToolButton(mniPairRenaming), ToolButton(mniSettings), autoRow}, {ToolButton(mniColumns)}});

  mnNameCollisionRule = new QComboBox;
  mnNameCollisionRule->setObjectName("mnNameCollisionRule");
  mnNameCollisionRule->setMinimumWidth(150);
  auto labelled = [&](QLabel*& label, const char* labelName, const TResourceString& text, QLineEdit*& edit,
                      const char* editName) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel;
    label->setObjectName(labelName);
    Caption(label, text);
    edit = new QLineEdit;
    edit->setObjectName(editName);
    edit->setMaximumWidth(110);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    return row;
  };
  group("pnlMenuNameCollisionRule", "lblToolbarNameCollisionRule", rsGroupNameCollision,
        {{mnNameCollisionRule,
          labelled(lblNameCollisionRuleSeparator, "lblNameCollisionRuleSeparator", rsSeparatorLabel,
                   mnuNameCollisionRuleSeparator, "mnuNameCollisionRuleSeparator"),
          labelled(lblNameCollisionRulePattern, "lblNameCollisionRulePattern", rsPatternLabel,
                   mnuNameCollisionRulePattern, "mnuNameCollisionRulePattern")}});

  auto tool = [&](const char* name, const TResourceString& text, QStyle::StandardPixmap icon) {
    QAction* action = nullptr;
    action = new QAction(st->standardIcon(icon), {}, this);
    action->setObjectName(name);
    action->setEnabled(false);
    Caption(action, text);
    return action;
  };
  QAction* undo = tool("mniUndoBatch", rsUndoBatch, QStyle::SP_ArrowBack);
  QAction* console = tool("mniJSConsole", rsJsConsole, QStyle::SP_ComputerIcon);
  QAction* metadata = tool("mniMetadata", rsMetadata, QStyle::SP_FileDialogInfoView);
  metadata->setVisible(false);
  QAction* commandLine = tool("mniCommandLine", rsCommandLine, QStyle::SP_CommandLink);
  group("pnlMenuTools", "lblToolbarTools", rsGroupTools,
        {{ToolButton(undo), ToolButton(console), ToolButton(commandLine)},
         {ToolButton(mniGPSValues), ToolButton(metadata)}});

  auto* popupHelp = new QMenu(this);
  popupHelp->setObjectName("PopupHelp");
  QAction* userGuide = popupHelp->addAction(QString());
  userGuide->setObjectName("mniUserGuide");
  Caption(userGuide, rsUserGuide);
  connect(userGuide, &QAction::triggered, this, Guarded([] { TAppGuiHelper::OpenHelp("gettingstarted"); }));
  QAction* about = popupHelp->addAction(QString());
  about->setObjectName("mniAbout");
  about->setEnabled(false);
  Caption(about, rsAbout);
  auto* btnHelp = new QToolButton;
  btnHelp->setObjectName("btnHelp");
  btnHelp->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
  btnHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnHelp->setPopupMode(QToolButton::InstantPopup);
  btnHelp->setAutoRaise(true);
  btnHelp->setMenu(popupHelp);
  Caption(btnHelp, rsHelp);
  imgSmallMenuCollapse = new QToolButton;
  imgSmallMenuCollapse->setObjectName("imgSmallMenuCollapse");
  imgSmallMenuCollapse->setIcon(ArrowIcon(true, false));
  imgSmallMenuCollapse->setAutoRaise(true);
  group("pnlMenuHelp", "lblToolbarHelp", rsGroupHelp, {{btnHelp, imgSmallMenuCollapse}});
  groupsLayout->addStretch(1);
  pnlListMenuScrollBox->setWidget(groups);
  // Its height follows its width: a scroll bar below the groups only while they do not fit.
  pnlListMenuScrollBox->installEventFilter(this);
  bandLayout->addWidget(pnlListMenuScrollBox);

  // The compact row: one drop-down per group, built from the same actions.
  pnlSmallMenu = new QWidget;
  pnlSmallMenu->setObjectName("pnlSmallMenu");
  auto* smallLayout = new QHBoxLayout(pnlSmallMenu);
  smallLayout->setContentsMargins(0, 0, 0, 0);
  smallLayout->setSpacing(2);
  auto smallButton = [&](const char* name, const char* menuName, const TResourceString& text,
                         const QList<QAction*>& actions) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Caption(button, text);
    auto* menu = new QMenu(this);
    menu->setObjectName(menuName);
    for (QAction* action : actions) {
      if (action)
        menu->addAction(action);
      else
        menu->addSeparator();
    }
    button->setMenu(menu);
    smallLayout->addWidget(button);
    return button;
  };
  smallButton("tbSmallMenuAdd", "PopupSmallMenuAdd", rsGroupAdd, {mniAddFiles, mniAddFolders});
  smallButton("tbSmallMenuList", "PopupSmallMenuList", rsGroupList,
              {mniLoadList, mniSaveList, mniClearList, nullptr, mniListTop, mniListUp, mniListDown, mniListBottom});
  tbSmallMenuOptions = smallButton("tbSmallMenuOptions", "PopupSmallMenuOptions", rsGroupOptions,
                                   {mniPairRenaming, mniSettings, AutoRefresh, mniTestNames, mniColumns});
  PopupSmallMenuOptions = tbSmallMenuOptions->menu();
  QToolButton* nameCollision = smallButton("tbSmallMenuNameCollision", "PopupSmallMenuNameCollision",
                                           rsGroupNameCollision, {});
  nameCollision->setPopupMode(QToolButton::DelayedPopup);
  nameCollision->setEnabled(false);
  smallButton("tbSmallMenuTools", "PopupSmallMenuTools", rsGroupTools,
              {undo, console, metadata, commandLine, mniGPSValues});
  QToolButton* importButton = smallButton("tbSmallMenuImport", "PopupImport", rsImport, {});
  importButton->setEnabled(false);
  auto* help = smallButton("tbSmallMenuHelp", "PopupSmallMenuHelp", rsHelp, {});
  help->setMenu(popupHelp);
  smallLayout->addStretch(1);
  imgSmallMenuExpand = new QToolButton;
  imgSmallMenuExpand->setObjectName("imgSmallMenuExpand");
  imgSmallMenuExpand->setIcon(ArrowIcon(false, false));
  imgSmallMenuExpand->setAutoRaise(true);
  smallLayout->addWidget(imgSmallMenuExpand);
  bandLayout->addWidget(pnlSmallMenu);

  // The batch panel.
  pnlBatchMode = new QWidget;
  pnlBatchMode->setObjectName("pnlBatchMode");
  auto* batchLayout = new QHBoxLayout(pnlBatchMode);
  batchLayout->setContentsMargins(0, 2, 0, 0);
  btnStartBatch = new QPushButton;
  btnStartBatch->setObjectName("btnStartBatch");
  btnStartBatch->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
  QFont bold = btnStartBatch->font();
  bold.setBold(true);
  btnStartBatch->setFont(bold);
  btnStartBatch->setMinimumHeight(28);
  auto* inner = new QWidget;
  inner->setObjectName("pnlBatchModeInner");
  auto* innerLayout = new QHBoxLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  lblBatchMode = new QLabel;
  lblBatchMode->setObjectName("lblBatchMode");
  Caption(lblBatchMode, rsBatchModeLabel);
  cbBatchMode = new QComboBox;
  cbBatchMode->setObjectName("cbBatchMode");
  cbBatchMode->setMinimumWidth(100);
  innerLayout->addWidget(lblBatchMode);
  innerLayout->addWidget(cbBatchMode);
  lblOutputFolder = new QLabel;
  lblOutputFolder->setObjectName("lblOutputFolder");
  Caption(lblOutputFolder, rsOutputFolderLabel);
  edtOutputFolder = new QLineEdit;
  edtOutputFolder->setObjectName("edtOutputFolder");
  auto outputButton = [&](QToolButton*& button, const char* name, const QIcon& icon, const QString& text) {
    button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setText(text);
    button->setEnabled(false);
  };
  outputButton(btnOutputFolderSelect, "btnOutputFolderSelect", st->standardIcon(QStyle::SP_DirOpenIcon), {});
  outputButton(btnOutputFolderTags, "btnOutputFolderTags", st->standardIcon(QStyle::SP_FileDialogInfoView), {});
  outputButton(btnOutputFolderPreset, "btnOutputFolderPreset", {}, "...");
  batchLayout->addWidget(btnStartBatch);
  batchLayout->addWidget(inner);
  batchLayout->addSpacing(8);
  batchLayout->addWidget(lblOutputFolder);
  batchLayout->addWidget(edtOutputFolder, 1);
  batchLayout->addWidget(btnOutputFolderSelect);
  batchLayout->addWidget(btnOutputFolderTags);
  batchLayout->addWidget(btnOutputFolderPreset);
  batchLayout->addStretch(0);
  bandLayout->addWidget(pnlBatchMode);
  for (QWidget* w : menuSizedWidgets_) w->setFixedHeight(kMenuButtonHeight);
}

void TQorvMain::BuildLeftPanel() {
  pnlLeft = new QWidget;
  pnlLeft->setObjectName("pnlLeft");
  pnlLeft->setMinimumWidth(200);
  auto* layout = new QVBoxLayout(pnlLeft);
  layout->setContentsMargins(4, 4, 0, 4);
  layout->setSpacing(4);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  auto* group = new QButtonGroup(this);
  pnlLeftPages = new QStackedWidget;
  pnlLeftPages->setObjectName("pnlLeftPages");
  struct TPage {
    const char* Button;
    const TResourceString* ButtonText;
    const char* Page;
    const char* Title;
    const TResourceString* TitleText;
  };
  const TPage pages[] = {
      {"btnLeftPanelMethods", &rsLeftMethods, "pnlMethodsOuter", "lblRenamingMethods", &rsTitleMethods},
      {"btnLeftPanelItemDetails", &rsLeftDetails, "FileInfoPanel", "lblFileInfoPanelTitle", &rsTitleDetails},
      {"btnLeftPanelFolders", &rsLeftFolders, "pnlFolderPanel", "lblFolderPanelTitle", &rsTitleFolders},
      {"btnLeftPanelPreview", &rsLeftPreview, "PreviewPanel", "lblPreviewPanelTitle", &rsTitlePreview},
  };
  int index = 0;
  for (const TPage& page : pages) {
    auto* button = new QToolButton;
    button->setObjectName(page.Button);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Caption(button, *page.ButtonText);
    group->addButton(button, index);
    buttons->addWidget(button);
    auto* widget = new QWidget;
    widget->setObjectName(page.Page);
    auto* pageLayout = new QVBoxLayout(widget);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* title = nullptr;
    pageLayout->addWidget(TitleBar(title, page.Title));
    Caption(title, *page.TitleText);
    panelTitles_.push_back(title);
    if (index == 0) {
      lblNoMethodsFound = new QLabel;
      lblNoMethodsFound->setObjectName("lblNoMethodsFound");
      lblNoMethodsFound->setAlignment(Qt::AlignCenter);
      lblNoMethodsFound->setWordWrap(true);
      lblNoMethodsFound->setForegroundRole(QPalette::PlaceholderText);
      Caption(lblNoMethodsFound, rsNoMethods);
      pageLayout->addWidget(lblNoMethodsFound, 1);
    } else {
      pageLayout->addStretch(1);
    }
    pnlLeftPages->addWidget(widget);
    ++index;
  }
  group->button(0)->setChecked(true);
  connect(group, &QButtonGroup::idClicked, this, Guarded([this](int id) { ShowLeftPanelPage(id); }));
  layout->addLayout(buttons);
  layout->addWidget(pnlLeftPages, 1);
}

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
  Caption(btnFileMode, rsFileMode);
  btnFolderMode = new QPushButton;
  btnFolderMode->setObjectName("btnFolderMode");
  btnFolderMode->setCheckable(true);
  btnFolderMode->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
  Caption(btnFolderMode, rsFolderMode);
  modes->addWidget(btnFileMode);
  modes->addWidget(btnFolderMode);
  modes->addStretch(1);
  listHost_->addLayout(modes);

  pnlHelpGettingStarted = new QWidget;
  pnlHelpGettingStarted->setObjectName("pnlHelpGettingStarted");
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

void TQorvMain::BuildPopups() {
  auto add = [this](QMenu* menu, const char* name, const TResourceString& text, auto slot) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    Caption(action, text);
    connect(action, &QAction::triggered, this, Guarded([slot] { slot(); }));
    return action;
  };
  auto sub = [this](QMenu* parent, const char* name, const TResourceString& text) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    Caption(menu, text);
    parent->addMenu(menu);
    return menu;
  };
  PopupList = new QMenu(this);
  PopupList->setObjectName("PopupList");
  TItemsListHelper* h = ItemsHelper;
  add(PopupList, "Button2", rsRemove, [this] {
    ItemsHelper->RemoveSelected();
    UpdateSelectionCommands();
  });
  add(PopupList, "Open1", rsRun, [h] { h->OpenCurrentItem(); });
  add(PopupList, "mniOpenContainingFolder", rsOpenFolder, [h] {
    if (const TRenInfo* item = h->CurrentItem())
      GuiServices().OpenDocument(QString::fromStdString(std::string(item->Path())));
  });
  QMenu* save = sub(PopupList, "mniSave", rsSaveMenu);
  add(save, "mniSaveToTextFile", rsToTextFile, [this] { ListSaveClick(); });
  add(save, "mniSaveToCSVFile", rsToCsvFile, [this] { TAppGuiHelper::SaveListToCSV(this, CurrentColumns(), *CurrentList); });
  add(PopupList, "Clear1", rsClearList, [this] { ClearList(); });
  PopupList->addSeparator();
  QMenu* move = sub(PopupList, "mniMoveSelected", rsMoveSelected);
  move->addAction(mniListTop);
  move->addAction(mniListUp);
  move->addAction(mniListDown);
  move->addAction(mniListBottom);
  QMenu* mark = sub(PopupList, "mniMark", rsMark);
  add(mark, "mniMarkAll", rsMarkAll, [h] { h->SetMarked(true, false); });
  add(mark, "mniMarkNone", rsMarkNone, [h] { h->SetMarked(false, false); });
  add(mark, "mniInverseMarks", rsInverseMarks, [h] { h->InverseMarks(); });
  mark->addSeparator();
  add(mark, "mniMarkByPattern", rsMarkByPattern, [this] { MarkByPatternClick(false, false, Tr(rsMarkByPattern)); });
  add(mark, "mniUnmarkByPattern", rsUnmarkByPattern,
      [this] { MarkByPatternClick(true, false, Tr(rsUnmarkByPattern)); });
  add(mark, "mniMarkNotMatchingPattern", rsMarkNotMatching,
      [this] { MarkByPatternClick(false, true, Tr(rsMarkNotMatching)); });
  add(PopupList, "mniMarkSelected", rsMarkSelected, [h] { h->SetMarked(true, true); });
  add(PopupList, "mniUnmarkSelected", rsUnmarkSelected, [h] { h->SetMarked(false, true); });
  PopupList->addSeparator();
  add(PopupList, "mniSelectAll", rsSelectAll, [h] { h->SelectAll(); });
  add(PopupList, "mniSelectNone", rsSelectNone, [h] { h->Grid().clearSelection(); });
  QMenu* remove = sub(PopupList, "mniRemoveItems", rsRemoveMenu);
  add(remove, "mniRemoveErrors", rsRemoveErrors, [this] {
    TAppGuiHelper::RemoveItemsByStatus(*CurrentList);
    UpdateSelectionCommands();
  });
  add(remove, "mniRemoveUnchangedItems", rsRemoveUnchanged, [this] {
    ItemsHelper->RemoveUnchanged();
    UpdateSelectionCommands();
  });
  add(remove, "mniRemoveUnmarked", rsRemoveUnmarked, [this] {
    ItemsHelper->RemoveUnmarked();
    UpdateSelectionCommands();
  });
  add(remove, "mniRemoveByPattern", rsRemoveByPattern, [this] { mniRemoveByPatternClick(Tr(rsRemoveByPattern)); });
  QMenu* sort = sub(PopupList, "mniSortByPopup", rsSortBy);
  mniSortByColumn = sub(sort, "mniSortByColumn", rsSortByColumn);
  add(sort, "mniSortByPattern", rsSortByPattern, [this] { mniSortByPatternClick(Tr(rsSortByPattern)); });
  add(sort, "mniRandomizeSorting", rsRandomize, [this] { RandomizeSorting(); });
  PopupList->addSeparator();
  mniOverrideNewName =
      add(PopupList, "mniOverrideNewName", rsOverride, [this] { mniOverrideNewNameClick(Tr(rsOverride)); });
  mniOverrideNewName->setShortcut(QKeySequence(Qt::Key_F2));
  // F2 in the grid, not only while the menu is open.
  mniOverrideNewName->setShortcutContext(Qt::WidgetShortcut);
  lstItems->addAction(mniOverrideNewName);
  add(PopupList, "Refresh1", rsRefreshList, [this] { ReadItemsAgain(); });
  connect(PopupList, &QMenu::aboutToShow, this, Guarded([this] { PopupListPopup(); }));
  ItemsHelper->ItemsPopup = PopupList;

  PopupColumns = new QMenu(this);
  PopupColumns->setObjectName("PopupColumns");
  add(PopupColumns, "mniFitColumns", rsFitColumns, [h] { h->FitColumnsToWidth(); });
  PopupColumns->addSeparator();
  add(PopupColumns, "mniMoreColumns", rsMoreColumns, [this] { mniMoreColumnsClick(); });
  connect(PopupColumns, &QMenu::aboutToShow, this, Guarded([this] { PopupColumnsPopup(); }));
  ItemsHelper->ColumnsPopup = PopupColumns;
}

void TQorvMain::BuildLayout() {
  BuildActions();
  BuildMenuBand();
  BuildLeftPanel();
  BuildListPanel();

  auto* central = new QWidget;
  central->setObjectName("pnlMain");
  topHost_ = new QVBoxLayout(central);
  topHost_->setContentsMargins(0, 0, 0, 0);
  topHost_->setSpacing(0);
  splitMain = new QSplitter(Qt::Horizontal);
  splitMain->setObjectName("splitMain");
  splitMain->setChildrenCollapsible(false);
  splitMain->addWidget(pnlLeft);
  splitMain->addWidget(Panel3);
  splitMain->setStretchFactor(0, 0);
  splitMain->setStretchFactor(1, 1);
  topHost_->addWidget(splitMain, 1);
  listHost_->insertWidget(0, pnlListMenu);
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
  // The Options drop-down holds the two toggles themselves, so one entry each shows their state by construction.
  UpdateAutoTestState();
  UpdatePairRenamingState();
}

void TQorvMain::UpdateAutoTestState() {
  const bool on = AutoRefresh->isChecked();
  AutoRefresh->setIcon(style()->standardIcon(on ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
  mniTestNames->setVisible(!on);
}

void TQorvMain::UpdatePairRenamingState() {
  const bool on = Config().PairRename;
  mniPairRenaming->setChecked(on);
  mniPairRenaming->setIcon(style()->standardIcon(on ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
}

bool TQorvMain::ListMenuInList() const { return pnlListMenu->parentWidget() == Panel3; }

void TQorvMain::SetMenuSizing(const std::string& sizing) {
  Config().SetMenuSizing(sizing);
  ApplyLayoutMode();
}

void TQorvMain::ApplyLayoutMode() {
  const TConfig& config = Config();
  if (config.MenuPosition == "top" && ListMenuInList()) {
    topHost_->insertWidget(0, pnlListMenu);
  } else if (config.MenuPosition == "list" && !ListMenuInList()) {
    listHost_->insertWidget(0, pnlListMenu);
  }
  const bool supercompact = config.MenuSizing == "supercompact";
  pnlSmallMenu->setVisible(supercompact);
  pnlListMenuScrollBox->setVisible(!supercompact);
  if (!supercompact) {
    double factor = 1;
    if (config.MenuSizing == "compact" && menuScale_ > 1) factor = kCompactFactor;
    if (config.MenuSizing == "normal" && menuScale_ < 1) factor = kNormalFactor;
    if (factor != 1) {
      for (QWidget* w : menuSizedWidgets_) w->setFixedHeight(static_cast<int>(std::lround(w->height() * factor)));
      menuScale_ = factor;
    }
    for (QLabel* label : groupLabels_) label->setVisible(config.MenuGroupNames);
  }
  AutoPlaceListMenu();
}

bool TQorvMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlListMenuScrollBox && event->type() == QEvent::Resize) UpdateMenuBandHeight();
  return QMainWindow::eventFilter(watched, event);
}

void TQorvMain::UpdateMenuBandHeight() {
  QWidget* groups = pnlListMenuScrollBox->widget();
  // The band measures its groups anew, so that new button heights count before the window lays itself out.
  for (QWidget* w : menuSizedWidgets_) w->parentWidget()->updateGeometry();
  const QSize content = groups->sizeHint();
  const int scrollBar = content.width() > pnlListMenuScrollBox->width()
                            ? pnlListMenuScrollBox->horizontalScrollBar()->sizeHint().height()
                            : 0;
  pnlListMenuScrollBox->setFixedHeight(content.height() + scrollBar);
}

void TQorvMain::AutoPlaceListMenu() {
  UpdateMenuBandHeight();
  if (Config().MenuPosition != "auto" || !Panel3) return;
  const int needed = pnlSmallMenu->isVisible()
                         ? static_cast<int>(std::lround(1.3 * pnlSmallMenu->sizeHint().width()))
                         : pnlListMenuScrollBox->widget()->sizeHint().width() + 15;
  // Panel3's width as the splitter will give it, also before the first layout.
  const int panelWidth = width() - (splitMain->sizes().value(0) > 0 ? splitMain->sizes().value(0) : pnlLeft->width());
  if (panelWidth < needed && ListMenuInList())
    topHost_->insertWidget(0, pnlListMenu);
  else if (panelWidth > needed && !ListMenuInList())
    listHost_->insertWidget(0, pnlListMenu);
}

void TQorvMain::ApplyColorMode() {
  InitColors();
  const TAppColors& colors = AppColors();
  for (QLabel* title : panelTitles_) {
    QPalette p = title->palette();
    p.setColor(QPalette::Window, colors.ThemeColorA);
    p.setColor(QPalette::WindowText, colors.ThemeColorB);
    title->setPalette(p);
  }
  QPalette help = pnlHelpGettingStarted->palette();
  help.setColor(QPalette::Window, colors.IsDarkMode ? QApplication::palette().color(QPalette::Base)
                                                    : QColor(0xFF, 0xF8, 0xE1));
  pnlHelpGettingStarted->setPalette(help);
  QPalette grid = QApplication::palette();
  if (Config().ListStripes)
    grid.setColor(QPalette::AlternateBase, colors.IsDarkMode ? QColor(10, 10, 10) : QColor(245, 245, 245));
  else
    grid.setColor(QPalette::AlternateBase, grid.color(QPalette::Base));
  lstItems->setPalette(grid);
  lstItems->setAlternatingRowColors(Config().ListStripes);
  methods_->MethodList.RefreshAll();
  UpdateStatusBar();
}

void TQorvMain::UpdateStatusBar() {
  const int total = CurrentList->GetCount();
  int marked = 0, errors = 0;
  for (const TRenInfo* item : CurrentList->Items()) {
    if (!item->FMarked) continue;
    ++marked;
    if (!IsStatusOK(item->ErrorCode()) && item->ErrorCode() != 0) ++errors;
  }
  const QString items = Tr(rsItems);
  lblStatusItemCount->setText(marked == total ? QString("   %1 %2").arg(marked).arg(items)
                                              : QString("   %1 (%2) %3").arg(marked).arg(total).arg(items));
  lblStatusErrors->setText(QString("%1 %2").arg(errors).arg(Tr(rsErrors)));
  lblStatusStatus->setText(Tr(rsStatus) + ": " + (errors > 0 ? Tr(rsGotErrors) : Tr(rsTxtOk)));
  for (QLabel* label : {lblStatusErrors, lblStatusStatus}) {
    QPalette p = QApplication::palette();
    if (errors > 0) p.setColor(QPalette::WindowText, AppColors().StatusColorError);
    label->setPalette(p);
  }
}

void TQorvMain::ShowLeftPanelPage(int page) {
  pnlLeftPages->setCurrentIndex(page);
  if (auto* button = findChild<QToolButton*>(page == 0   ? "btnLeftPanelMethods"
                                             : page == 1 ? "btnLeftPanelItemDetails"
                                             : page == 2 ? "btnLeftPanelFolders"
                                                         : "btnLeftPanelPreview"))
    button->setChecked(true);
}

void TQorvMain::ApplyStartButtonPlace() {
  auto* layout = static_cast<QHBoxLayout*>(pnlBatchMode->layout());
  QWidget* inner = pnlBatchMode->findChild<QWidget*>("pnlBatchModeInner");
  layout->removeWidget(btnStartBatch);
  layout->removeWidget(inner);
  if (Config().StartButtonLeft) {
    layout->insertWidget(0, btnStartBatch);
    layout->insertWidget(1, inner);
  } else {
    layout->insertWidget(0, inner);
    layout->insertWidget(1, btnStartBatch);
  }
}

}  // namespace qorv
