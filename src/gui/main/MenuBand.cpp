/*
 * Builds the band above the item list: a full row of tool button groups, a compact row of
 * drop-down menus, and the batch panel below them. Both rows share the same QAction objects, so
 * state and captions agree whichever is shown. The constructor creates everything and publishes
 * the controls through widgets_; ApplySizing then chooses the row and the button height. The full
 * row wraps its groups according to the width, and the event filter adjusts the scroll box's
 * height to the rows that result. PlaceStartButton swaps the first two parts of the batch panel.
 */
#include "gui/main/MenuBand.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "settings/Config.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/MainTexts.h"
#include "gui/widgets/FlowLayout.h"

namespace qorv {

// Defined outside the unnamed namespace because other sources use them too. A namespace-scope
// const has internal linkage by default; the extern declarations in MainTexts.h make these two
// visible elsewhere, so that include has to stay.
const TResourceString rsBatchModeLabel("tqorvmain.lblbatchmode.caption", "Batch mode:");
const TResourceString rsOutputFolderLabel("tqorvmain.lbloutputfolder.caption", "Output folder:");

namespace {

// An ampersand marks the mnemonic letter of a menu entry. SetActionToolTip strips it, since a
// tooltip would show it literally.
const TResourceString rsAbout("tqorvmain.mniabout.caption", "&About...");
const TResourceString rsCommandLine("tqorvmain.mnicommandline.caption", "C&ommand line");
const TResourceString rsGroupAdd("tqorvmain.lbltoolbaradd.caption", "Add");
const TResourceString rsGroupHelp("tqorvmain.lbltoolbarhelp.caption", "Help");
const TResourceString rsGroupList("tqorvmain.lbltoolbarlist.caption", "List");
const TResourceString rsGroupNameCollision("tqorvmain.lbltoolbarnamecollisionrule.caption", "Name collision rule");
const TResourceString rsGroupOptions("tqorvmain.lbltoolbaroptions.caption", "Options");
const TResourceString rsGroupTools("tqorvmain.lbltoolbartools.caption", "Tools");
const TResourceString rsHelp("tqorvmain.btnhelp.caption", "Help");
const TResourceString rsJsConsole("tqorvmain.mnijsconsole.caption", "&JS Console");
const TResourceString rsMetadata("tqorvmain.mnimetadata.caption", "&Metadata");
const TResourceString rsPatternLabel("tqorvmain.lblnamecollisionrulepattern.caption", "Pattern:");
const TResourceString rsSeparatorLabel("tqorvmain.lblnamecollisionruleseparator.caption", "Separator:");
const TResourceString rsUndoBatch("tqorvmain.mniundobatch.caption", "&Undo batch");
const TResourceString rsUserGuide("tqorvmain.mniuserguide.caption", "&User guide...");
const TResourceString rsCollapseHint("tqorvmain.imgsmallmenucollapse.hint", "Compact menu");
const TResourceString rsExpandHint("tqorvmain.imgsmallmenuexpand.hint", "Full menu");

constexpr int kMenuButtonHeight = 26;  // the designed ("normal") height
// The two factors nearly cancel out, and rounding does the rest: 26 * 0.9 = 23.4 gives 23, and 23
// * 1.111 = 25.55 gives 26 again. Change one only together with the other or the base height, or
// the buttons drift in size with each switch.
constexpr double kCompactFactor = 0.9;
constexpr double kNormalFactor = 1.111;

// Makes a flat button that mirrors an action. The button's object name comes from the action's, so
// the action must be named before this is called.
QToolButton* ToolButton(QAction* action, Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon) {
  auto* button = new QToolButton;
  button->setObjectName("tb" + action->objectName());
  button->setDefaultAction(action);
  button->setToolButtonStyle(style);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // A button takes its action's text, icon and state, but not whether it is shown.
  const auto follow = [button, action] { button->setVisible(action->isVisible()); };
  // The first call takes over the present state, the connection the later changes. With the button
  // as context, the connection ends when the button is destroyed.
  follow();
  QObject::connect(action, &QAction::visibleChanged, button, follow);
  return button;
}

}  // namespace

// Turns "&Settings" with the shortcut Ctrl+S into "Settings (Ctrl+S)"; without a shortcut only the
// text remains. The tip is a snapshot, so call this again after the text or the shortcut has
// changed.
void SetActionToolTip(QAction& action) {
  QString tip = action.text().remove('&');
  if (!action.shortcut().isEmpty()) tip += " (" + action.shortcut().toString(QKeySequence::NativeText) + ")";
  action.setToolTip(tip);
}

// Draws a 16 by 16 arrow up or down. With toEnd a bar lies beyond the tip, otherwise a shaft hangs
// on the base. The result goes through TintedIcon, like a loaded icon would.
QIcon ArrowIcon(bool up, bool toEnd) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x70, 0x78, 0x88));
  QPainterPath arrow;
  // The y axis points down, so the smaller value is the upper one: the up arrow runs from its tip
  // at 3 to its base at 10, the down arrow from its base at 6 to its tip at 13.
  const double tip = up ? 3 : 13, base = up ? 10 : 6;
  arrow.moveTo(8, tip);
  arrow.lineTo(14, base);
  arrow.lineTo(2, base);
  arrow.closeSubpath();
  painter.drawPath(arrow);
  // The bar covers y 1 to 2.5 above an upward tip at 3, or 13.5 to 15 below a downward tip at 13.
  // The shaft touches the base instead: 10 to 15 when pointing up, 1 to 6 when pointing down.
  if (toEnd) painter.drawRect(QRectF(2, up ? 1 : 13.5, 12, 1.5));
  else painter.drawRect(QRectF(6, up ? 10 : 1, 4, 5));
  return TintedIcon(QIcon(pixmap));
}

// Creates the rows and panels in the order in which they appear from top to bottom. Controls that
// start disabled or with an empty menu are handed out through widgets_ for their owner to fill and
// enable.
TMenuBand::TMenuBand(QWidget& window, const TBandActions& actions, TCaption caption)
    : window_(window), caption_(std::move(caption)) {
  QStyle* st = style();
  setObjectName("pnlListMenu");
  TBandWidgets& w = widgets_;
  TBatchOptionsWidgets& o = w.Options;
  auto* bandLayout = new QVBoxLayout(this);
  bandLayout->setContentsMargins(4, 2, 4, 4);
  bandLayout->setSpacing(2);

  scrollBox_ = new QScrollArea;
  scrollBox_->setObjectName("pnlListMenuScrollBox");
  scrollBox_->setFrameShape(QFrame::NoFrame);
  scrollBox_->setWidgetResizable(true);
  scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The groups wrap to a further row instead of scrolling sideways.
  scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The vertical policy is fixed because the height is computed from the width in UpdateHeight and
  // eventFilter, not negotiated with the layout.
  scrollBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* groups = new QWidget;
  groups->setObjectName("pnlListMenuGroups");
  auto* groupsLayout = new TFlowLayout(groups, 10, 4);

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
    caption_(label, title);
    // Kept so that ApplySizing can show or hide all group names at once.
    groupLabels_.push_back(label);
    // The name occupies row 0 across all columns, which is why the controls start at row r + 1.
    // Columns may differ in length; the list group has three, two and two controls.
    grid->addWidget(label, 0, 0, 1, static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (std::size_t r = 0; r < columns[c].size(); ++r) {
        grid->addWidget(columns[c][r], static_cast<int>(r) + 1, static_cast<int>(c), Qt::AlignTop | Qt::AlignLeft);
        // Every control placed in a group is registered here and thereby gets the common height
        // and its scaling. A control added outside this lambda would keep its own height.
        menuSizedWidgets_.push_back(columns[c][r]);
      }
    // Rows 0 to 3 hold the name and up to three controls. The empty row 4 takes any surplus
    // height, so the controls stay together at the top when a neighbouring group is taller.
    grid->setRowStretch(4, 1);
    groupsLayout->addWidget(panel);
    return panel;
  };

  QToolButton* addFiles = ToolButton(actions.AddFiles);
  QToolButton* addFolders = ToolButton(actions.AddFolders);
  w.ImportButton = ToolButton(actions.Import);
  group("pnlMenuAdd", "lblToolbarAdd", rsGroupAdd, {{addFiles, addFolders, w.ImportButton}});
  group("pnlMenuList", "lblToolbarList", rsGroupList,
        {{ToolButton(actions.LoadList), ToolButton(actions.SaveList), ToolButton(actions.ClearList)},
         {ToolButton(actions.ListTop, Qt::ToolButtonIconOnly), ToolButton(actions.ListUp, Qt::ToolButtonIconOnly)},
         {ToolButton(actions.ListDown, Qt::ToolButtonIconOnly),
          ToolButton(actions.ListBottom, Qt::ToolButtonIconOnly)}});
  // Two buttons share one grid cell through this row widget. Only the row is registered for the
  // common height; the buttons inside follow its layout.
  auto* autoRow = new QWidget;
  autoRow->setObjectName("pnlAutoTest");
  auto* autoLayout = new QHBoxLayout(autoRow);
  autoLayout->setContentsMargins(0, 0, 0, 0);
  autoLayout->setSpacing(0);
  autoLayout->addWidget(ToolButton(actions.AutoTest));
  autoLayout->addWidget(ToolButton(actions.TestNames, Qt::ToolButtonIconOnly));
  group("pnlMenuOptions", "lblToolbarOptions", rsGroupOptions,
        {{ToolButton(actions.PairRenaming), ToolButton(actions.Settings), autoRow}, {ToolButton(actions.Columns)}});

  o.CollisionRule = new QComboBox;
  o.CollisionRule->setObjectName("mnNameCollisionRule");
  o.CollisionRule->setMinimumWidth(150);
  // Builds a label and an edit field side by side as one row. Both pointers are references to
  // members of the options struct, so the caller's widgets are set as a side effect, while the
  // returned row goes into the group.
  auto labelled = [&](QLabel*& label, const char* labelName, const TResourceString& text, QLineEdit*& edit,
                      const char* editName) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel;
    label->setObjectName(labelName);
    caption_(label, text);
    edit = new QLineEdit;
    edit->setObjectName(editName);
    edit->setMaximumWidth(110);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    return row;
  };
  group("pnlMenuNameCollisionRule", "lblToolbarNameCollisionRule", rsGroupNameCollision,
        {{o.CollisionRule,
          labelled(o.CollisionSeparatorLabel, "lblNameCollisionRuleSeparator", rsSeparatorLabel,
                   o.CollisionSeparator, "mnuNameCollisionRuleSeparator"),
          labelled(o.CollisionPatternLabel, "lblNameCollisionRulePattern", rsPatternLabel, o.CollisionPattern,
                   "mnuNameCollisionRulePattern")}});

  // Makes an action that belongs to the window and starts disabled. Enabling it later takes effect
  // in the full and the compact row together, as both show this one object.
  auto tool = [&](const char* name, const TResourceString& text, QStyle::StandardPixmap icon) {
    QAction* action = nullptr;
    action = new QAction(st->standardIcon(icon), {}, &window_);
    action->setObjectName(name);
    action->setEnabled(false);
    caption_(action, text);
    return action;
  };
  w.UndoBatch = tool("mniUndoBatch", rsUndoBatch, QStyle::SP_ArrowBack);
  w.JSConsole = tool("mniJSConsole", rsJsConsole, QStyle::SP_ComputerIcon);
  w.Metadata = tool("mniMetadata", rsMetadata, QStyle::SP_FileDialogInfoView);
  // Hidden before its button is made: ToolButton reads the state at once and hides the button too,
  // and the entry in the compact tools menu follows the same action.
  w.Metadata->setVisible(false);
  w.CommandLine = tool("mniCommandLine", rsCommandLine, QStyle::SP_CommandLink);
  group("pnlMenuTools", "lblToolbarTools", rsGroupTools,
        {{ToolButton(w.UndoBatch), ToolButton(w.JSConsole), ToolButton(w.CommandLine)},
         {ToolButton(actions.GPSValues), ToolButton(w.Metadata)}});

  // One help menu serves both rows. The window owns it, since QToolButton::setMenu does not take
  // ownership.
  auto* popupHelp = w.HelpMenu = new QMenu(&window_);
  popupHelp->setObjectName("PopupHelp");
  QAction* userGuide = popupHelp->addAction(QString());
  userGuide->setObjectName("mniUserGuide");
  caption_(userGuide, rsUserGuide);
  connect(userGuide, &QAction::triggered, this, Guarded([] { TAppGuiHelper::OpenHelp("gettingstarted"); }));
  w.About = popupHelp->addAction(QString());
  w.About->setObjectName("mniAbout");
  w.About->setEnabled(false);
  caption_(w.About, rsAbout);
  auto* btnHelp = new QToolButton;
  btnHelp->setObjectName("btnHelp");
  btnHelp->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
  btnHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // InstantPopup opens the menu on a plain press; the button has no action of its own.
  btnHelp->setPopupMode(QToolButton::InstantPopup);
  btnHelp->setAutoRaise(true);
  btnHelp->setMenu(popupHelp);
  caption_(btnHelp, rsHelp);
  w.SmallMenuCollapse = new QToolButton;
  w.SmallMenuCollapse->setObjectName("imgSmallMenuCollapse");
  w.SmallMenuCollapse->setIcon(ArrowIcon(true, false));
  w.SmallMenuCollapse->setAutoRaise(true);
  SetTranslatedToolTip(*w.SmallMenuCollapse, rsCollapseHint);
  group("pnlMenuHelp", "lblToolbarHelp", rsGroupHelp, {{btnHelp, w.SmallMenuCollapse}});
  // The groups must be in the scroll box before the filters are installed, because a resize seen
  // by the filter leads to UpdateHeight, which dereferences scrollBox_->widget().
  scrollBox_->setWidget(groups);
  // Its height follows its width: the rows that the groups wrap into.
  scrollBox_->installEventFilter(this);
  // The groups are watched as well as the box: the box reports changes of width, the groups report
  // changes of their content through LayoutRequest.
  groups->installEventFilter(this);
  bandLayout->addWidget(scrollBox_);

  // The compact row: one drop-down per group, built from the same actions.
  smallMenu_ = new QWidget;
  smallMenu_->setObjectName("pnlSmallMenu");
  auto* smallLayout = new QHBoxLayout(smallMenu_);
  smallLayout->setContentsMargins(0, 0, 0, 0);
  smallLayout->setSpacing(2);
  // Builds one drop-down of the compact row. A null pointer in the list stands for a separator.
  // The parameter hides the constructor's actions inside the lambda, and an empty list gives an
  // empty menu.
  auto smallButton = [&](const char* name, const char* menuName, const TResourceString& text,
                         const QList<QAction*>& actions) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    caption_(button, text);
    auto* menu = new QMenu(&window_);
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
  smallButton("tbSmallMenuAdd", "PopupSmallMenuAdd", rsGroupAdd, {actions.AddFiles, actions.AddFolders});
  smallButton("tbSmallMenuList", "PopupSmallMenuList", rsGroupList,
              {actions.LoadList, actions.SaveList, actions.ClearList, nullptr, actions.ListTop, actions.ListUp,
               actions.ListDown, actions.ListBottom});
  smallButton("tbSmallMenuOptions", "PopupSmallMenuOptions", rsGroupOptions,
              {actions.PairRenaming, actions.Settings, actions.AutoTest, actions.TestNames, actions.Columns});
  o.SmallMenuNameCollision =
      smallButton("tbSmallMenuNameCollision", "PopupSmallMenuNameCollision", rsGroupNameCollision, {});
  // With DelayedPopup a short click sends the button's clicked signal and the menu opens only on
  // holding, unlike the other compact buttons.
  o.SmallMenuNameCollision->setPopupMode(QToolButton::DelayedPopup);
  o.SmallMenuNameCollision->setEnabled(false);
  smallButton("tbSmallMenuTools", "PopupSmallMenuTools", rsGroupTools,
              {w.UndoBatch, w.JSConsole, w.Metadata, w.CommandLine, actions.GPSValues});
  w.SmallMenuImport = smallButton("tbSmallMenuImport", "PopupImport", rsImport, {});
  w.SmallMenuImport->setEnabled(false);
  // Hands out the menu made by smallButton, so that import entries can be added without going
  // through the button.
  w.ImportMenu = w.SmallMenuImport->menu();
  auto* help = smallButton("tbSmallMenuHelp", "PopupSmallMenuHelp", rsHelp, {});
  // Replaces the empty menu from smallButton with the shared help menu, so both help buttons show
  // the same entries.
  help->setMenu(popupHelp);
  smallLayout->addStretch(1);
  w.SmallMenuExpand = new QToolButton;
  w.SmallMenuExpand->setObjectName("imgSmallMenuExpand");
  w.SmallMenuExpand->setIcon(ArrowIcon(false, false));
  w.SmallMenuExpand->setAutoRaise(true);
  SetTranslatedToolTip(*w.SmallMenuExpand, rsExpandHint);
  smallLayout->addWidget(w.SmallMenuExpand);
  bandLayout->addWidget(smallMenu_);

  // The batch panel.
  batchPanel_ = new QWidget;
  batchPanel_->setObjectName("pnlBatchMode");
  auto* batchLayout = new QHBoxLayout(batchPanel_);
  batchLayout->setContentsMargins(0, 2, 0, 0);
  w.StartBatch = new QPushButton;
  w.StartBatch->setObjectName("btnStartBatch");
  w.StartBatch->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
  QFont bold = w.StartBatch->font();
  bold.setBold(true);
  w.StartBatch->setFont(bold);
  w.StartBatch->setMinimumHeight(28);
  // Keeps the batch mode label and its box together in one widget, so that PlaceStartButton can
  // move them as a unit.
  batchModeInner_ = new QWidget;
  batchModeInner_->setObjectName("pnlBatchModeInner");
  auto* innerLayout = new QHBoxLayout(batchModeInner_);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  auto* lblBatchMode = new QLabel;
  lblBatchMode->setObjectName("lblBatchMode");
  caption_(lblBatchMode, rsBatchModeLabel);
  o.BatchMode = new QComboBox;
  o.BatchMode->setObjectName("cbBatchMode");
  o.BatchMode->setMinimumWidth(100);
  innerLayout->addWidget(lblBatchMode);
  innerLayout->addWidget(o.BatchMode);
  o.OutputFolderLabel = new QLabel;
  o.OutputFolderLabel->setObjectName("lblOutputFolder");
  caption_(o.OutputFolderLabel, rsOutputFolderLabel);
  o.OutputFolder = new QLineEdit;
  o.OutputFolder->setObjectName("edtOutputFolder");
  // Sets the caller's pointer through the reference and leaves the button disabled. An empty icon
  // or text is simply not shown, so the preset button appears as "...".
  auto outputButton = [&](QToolButton*& button, const char* name, const QIcon& icon, const QString& text) {
    button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setText(text);
    button->setEnabled(false);
  };
  outputButton(o.OutputFolderSelect, "btnOutputFolderSelect", st->standardIcon(QStyle::SP_DirOpenIcon), {});
  outputButton(o.OutputFolderTags, "btnOutputFolderTags", st->standardIcon(QStyle::SP_FileDialogInfoView), {});
  outputButton(o.OutputFolderPreset, "btnOutputFolderPreset", {}, "...");
  // PlaceStartButton relies on these two being the first items of the layout; the spacing and the
  // output folder controls after them keep their places.
  batchLayout->addWidget(w.StartBatch);
  batchLayout->addWidget(batchModeInner_);
  batchLayout->addSpacing(8);
  batchLayout->addWidget(o.OutputFolderLabel);
  batchLayout->addWidget(o.OutputFolder, 1);
  batchLayout->addWidget(o.OutputFolderSelect);
  batchLayout->addWidget(o.OutputFolderTags);
  batchLayout->addWidget(o.OutputFolderPreset);
  batchLayout->addStretch(0);
  bandLayout->addWidget(batchPanel_);
  // Runs last, when every group has registered its controls, and gives them the height from which
  // ApplySizing scales.
  for (QWidget* w : menuSizedWidgets_) w->setFixedHeight(kMenuButtonHeight);
}

// Supercompact shows the drop-down row, every other value the full row. Heights and menuScale_ are
// left alone in supercompact, so the full row comes back in the size it had.
void TMenuBand::ApplySizing(const TConfig& config) {
  const bool supercompact = config.MenuSizing == "supercompact";
  smallMenu_->setVisible(supercompact);
  scrollBox_->setVisible(!supercompact);
  if (!supercompact) {
    double factor = 1;
    // menuScale_ is the last factor applied, not a product of all: below 1 the buttons are
    // compact, above 1 normal. Applying "compact" from above 1 shrinks 26 to 23 and stores 0.9; a
    // second call finds 0.9, leaves the factor at 1 and changes nothing. "normal" then goes back
    // to 26 and stores 1.111.
    if (config.MenuSizing == "compact" && menuScale_ > 1) factor = kCompactFactor;
    if (config.MenuSizing == "normal" && menuScale_ < 1) factor = kNormalFactor;
    if (factor != 1) {
      // Scales the present height, not the designed one, so it may run only once per change of
      // sizing; the conditions above see to that.
      for (QWidget* w : menuSizedWidgets_) w->setFixedHeight(static_cast<int>(std::lround(w->height() * factor)));
      menuScale_ = factor;
    }
    for (QLabel* label : groupLabels_) label->setVisible(config.MenuGroupNames);
  }
}

// Only observes: every event goes on to the base class, so nothing is swallowed. A height set
// during a resize causes one more resize, but at the same width the computed height is the same
// and the chain ends.
bool TMenuBand::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scrollBox_ && event->type() == QEvent::Resize) UpdateHeight();
  // Captions that change at the same width (a language) wrap the groups into other rows: the band follows, without
  // invalidating the layout again, which would ask once more.
  if (watched == scrollBox_->widget() && event->type() == QEvent::LayoutRequest) {
    const int height = scrollBox_->widget()->heightForWidth(scrollBox_->width());
    // heightForWidth gives -1 when there is no height to offer, hence the test for a positive
    // value. The comparison avoids a further layout round when nothing changed.
    if (height > 0 && height != scrollBox_->height()) scrollBox_->setFixedHeight(height);
  }
  return QWidget::eventFilter(watched, event);
}

// Sets the scroll box to the height its wrapped groups need at the current width. The panels are
// marked first and the flow layout is invalidated second, so that the measurement below uses no
// cached sizes.
void TMenuBand::UpdateHeight() {
  QWidget* groups = scrollBox_->widget();
  // The band measures its groups anew, so that new button heights count before the window lays itself out.
  for (QWidget* w : menuSizedWidgets_) w->parentWidget()->updateGeometry();
  groups->layout()->invalidate();
  // The box's own width: its viewport follows it only after this filter has seen the resize.
  scrollBox_->setFixedHeight(groups->heightForWidth(scrollBox_->width()));
}

// Puts the start button before or after the batch mode controls. It can be called repeatedly,
// since it rebuilds the order whatever the present one is.
void TMenuBand::PlaceStartButton(bool left) {
  // The cast holds because the constructor gives batchPanel_ a QHBoxLayout; it must change along
  // with that layout.
  auto* layout = static_cast<QHBoxLayout*>(batchPanel_->layout());
  QWidget* start = widgets_.StartBatch;
  // removeWidget takes a widget out of the layout but neither deletes nor reparents it. Both are
  // taken out before inserting, so that indices 0 and 1 lie ahead of the spacing and the output
  // folder controls.
  layout->removeWidget(start);
  layout->removeWidget(batchModeInner_);
  if (left) {
    layout->insertWidget(0, start);
    layout->insertWidget(1, batchModeInner_);
  } else {
    layout->insertWidget(0, batchModeInner_);
    layout->insertWidget(1, start);
  }
}

}  // namespace qorv
