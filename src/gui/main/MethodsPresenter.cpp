/*
 * Builds the page where the user stacks batch methods, and connects the batch-mode, output-folder
 * and name-collision controls to the state a run needs. The method list owns the panels, and the
 * first expanded one is the target that removing, moving, duplicating and changing work on. Edits
 * change the list first, then refresh the enabled states, then ask the host for a new preview.
 * Saving packs the state into one job, and loading unpacks a job back into the controls. The
 * constructor builds the panel, while BindBatchOptions creates the collision rule and the
 * output-folder method, so it has to run before a list is loaded or saved.
 */
#include "gui/main/MethodsPresenter.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "settings/Config.h"
#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "engine/BatchMethodFilePersist.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/BatchUseCase.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/NameCollisionRuleU.h"
#include "gui/dialogs/PatternU.h"
#include "gui/frames/MethodFrame.h"
#include "gui/main/MainHost.h"
#include "gui/main/MainTexts.h"
#include "gui/main/MethodHeaderFrameU.h"
#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/TagWindow.h"

namespace qorv {

namespace {

const TResourceString rsAddMethod("tqorvmain.mniaddbatchmethod.caption", "Add method");
const TResourceString rsRemoveMethod("tqorvmain.mnideletebatchmethod.caption", "Remove method");
const TResourceString rsClearMethods("tqorvmain.mniclearbatchmethods.caption", "Clear");
const TResourceString rsMethodsTop("tqorvmain.mnibatchmethodstop.caption", "Top");
const TResourceString rsMethodsUp("tqorvmain.mnibatchmethodsup.caption", "Up");
const TResourceString rsMethodsDown("tqorvmain.mnibatchmethodsdown.caption", "Down");
const TResourceString rsMethodsBottom("tqorvmain.mnibatchmethodsbottom.caption", "Bottom");
const TResourceString rsMethodsLoad("tqorvmain.mnibatchmethodsload.caption", "Load Method List");
const TResourceString rsMethodsSave("tqorvmain.mnibatchmethodssave.caption", "Save Method List");
const TResourceString rsChangeDescription("tqorvmain.mnichangedescription.caption", "Change description...");
const TResourceString rsMethodHelp("tqorvmain.mnimethodhelp.caption", "Help...");
const TResourceString rsMove("tqorvmain.move1.caption", "Move");
const TResourceString rsChangeTo("tqorvmain.changeto1.caption", "Change Method to");
const TResourceString rsAddMethodMenu("tqorvmain.addmethod1.caption", "Add Method");
const TResourceString rsDuplicate("tqorvmain.mniduplicatemethod.caption", "Duplicate");
const TResourceString rsCheckAll("tqorvmain.mnimethodcheckall.caption", "Check all");
const TResourceString rsUncheckAll("tqorvmain.mnimethoduncheckall.caption", "Uncheck all");
const TResourceString rsDelete("tqorvmain.delete1.caption", "Delete");
const TResourceString rsClear("tqorvmain.clear1.caption", "Clear");
const TResourceString rsOpenTitle("tqorvmain.dlgopenbatchmethodlist.title", "Open method list");
const TResourceString rsSaveTitle("tqorvmain.dlgsavebatchmethodlist.title", "Save method list");
const TResourceString rsOutputFolderTitle("tqorvmain.btnoutputfolderselect.hint", "Output folder");
const TResourceString rsConfirmClear("lang.msg_confirm_clearmethodlist", "Clear method list?");
const TResourceString rsNoPresets("lang.txtnomethodpresets", "No recently used presets");
const TResourceString rsFileNotFound("lang.msg_error_filenotfound", "File not found");
const TResourceString rsDescription("lang.txtdescription", "Description");
const TResourceString rsDescriptionPrompt("lang.inputmessagedescription", "Change method description");
const TResourceString rsNoMethods("lang.txtnomethods",
                                  "No methods in use.\n\nClick the Add method button to add new methods.");

// Captions and patterns alternate between the bars; the same filter serves the open and the save
// dialog.
constexpr char kMethodFilter[] = "Qorvane files (*.qorv)|*.qorv|All files (*.*)|*.*";
// AddRecentFile puts the newest path first and cuts the tail beyond this length, so the path
// unused for longest drops out.
constexpr std::size_t kMaxRecentFiles = 20;

// Painting of a widget stops while the panels are rebuilt, and resumes as it was.
class TUpdatesSuspended {
 public:
  // The earlier state is read before painting is switched off, which lets suspensions nest:
  // LoadMethodsFile holds one while AddMethod makes another for each method, and the inner one
  // restores "off", so painting resumes when the outer one ends.
  explicit TUpdatesSuspended(QWidget& widget) : widget_(widget), was_(widget.updatesEnabled()) {
    widget_.setUpdatesEnabled(false);
  }
  ~TUpdatesSuspended() { widget_.setUpdatesEnabled(was_); }
  // A copy would restore the state in its own destructor, possibly while the original still needs
  // painting off.
  TUpdatesSuspended(const TUpdatesSuspended&) = delete;
  TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

 private:
  QWidget& widget_;
  bool was_;
};

// Drops the folder and the last extension, so "lists/holiday.qorv" shows as "holiday". Files of
// the same name in different folders therefore look alike in the combo box.
QString PresetName(const std::string& path) {
  return QString::fromStdString(std::filesystem::path(path).stem().string());
}

// The quick-add buttons in as many columns (at most four) as the panel's width allows; the panel is never narrower
// than its widest caption, so that no caption is cut in any language.
class TQuickAddPanel : public QWidget {
 public:
  TQuickAddPanel() {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(2);
  }
  // The Ignored width policy lets the grid stretch or shrink the buttons freely; Arrange sets the
  // lower limit. Resetting columns_ forces a new layout even if the column count stays the same,
  // since otherwise the added button would not enter the grid.
  void AddButton(QToolButton* button) {
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    buttons_.push_back(button);
    columns_ = 0;
    Arrange();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Arrange();
  }
  // A caption changed (another language): the widest button may be another.
  bool event(QEvent* event) override {
    // Laying out again can itself post another LayoutRequest; Arrange returns early once the
    // column count is settled, which ends the cycle.
    if (event->type() == QEvent::LayoutRequest) Arrange();
    return QWidget::event(event);
  }

 private:
  // Measures the buttons on each call but moves them only when the column count changes.
  void Arrange() {
    if (buttons_.empty()) return;
    int widest = 1;
    for (QToolButton* b : buttons_) widest = std::max(widest, b->sizeHint().width());
    setMinimumWidth(widest);
    const int spacing = grid_->spacing();
    // n columns need n * widest + (n - 1) * spacing pixels, which solves to this division. With a
    // widest button of 100 and a spacing of 2, a width of 330 gives 332 / 102 = 3 columns, and 201
    // gives 203 / 102 = 1, as two columns need 202. The clamp keeps one column in a panel that is
    // still too narrow.
    const int columns = std::clamp((width() + spacing) / (widest + spacing), 1, 4);
    if (columns == columns_) return;
    columns_ = columns;
    // Removing a button from the layout leaves it a child of the panel, so it can be added again
    // at its new cell.
    for (QToolButton* b : buttons_) grid_->removeWidget(b);
    // A grid layout does not give up columns it once had; those beyond the new count get no
    // stretch, or they would take empty space on the right.
    for (int i = 0; i < grid_->columnCount(); ++i) grid_->setColumnStretch(i, i < columns ? 1 : 0);
    // The buttons fill row by row: with three columns, index 4 goes to row 1, column 1.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      grid_->addWidget(buttons_[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    // The height the rows need, so that the page makes room for them in this pass.
    const int rows = (static_cast<int>(buttons_.size()) + columns - 1) / columns;
    // The row count is rounded up: ten buttons in four columns give (10 + 3) / 4 = 3 rows, with
    // two gaps between them. The first button's height stands for all rows.
    setFixedHeight(rows * buttons_.front()->sizeHint().height() + (rows - 1) * spacing);
  }

  QGridLayout* grid_;
  std::vector<QToolButton*> buttons_;
  // Zero means "not laid out yet"; Arrange computes 1 to 4, so the first pass with a button does
  // not return early.
  int columns_ = 0;
};

// Throws on an unknown id instead of returning null, so callers resolve the class before they
// change the list or the configuration.
const TMethodClass& ClassOfId(const std::string& methodId) {
  const TMethodClass* c = FindMethodClass(methodId);
  if (!c) throw Exception("Cannot resolve batch method from UI component");
  return *c;
}

}  // namespace

// The window, host and page are kept by reference and must outlive the presenter.
TMethodsPresenter::TMethodsPresenter(QWidget& window, TMainHost& host, QWidget& page,
                                     const TBatchOptionsWidgets& widgets)
    : window_(window), host_(host), page_(page), widgets_(widgets) {
  BuildMethodPanel();
  // Bound to the presenter, not to the controls it is handed: those may outlive it.
  OnLanguageChanged(this, [this] { FillBatchModes(); });
  ShowBatchMode();
  // The rule names are the rule table's, not captions: a table made now has them in the new language.
  OnLanguageChanged(this, [this] { RetranslateRuleNames(); });
}

TMethodsPresenter::~TMethodsPresenter() = default;

void TMethodsPresenter::BuildMethodPanel() {
  // The page must already have a QVBoxLayout: the cast gives null for another kind of layout, and
  // the finished controls are added through this pointer below.
  auto* pageLayout = qobject_cast<QVBoxLayout*>(page_.layout());
  QStyle* st = window_.style();
  // Takes the pointer by reference, so it can fill a member or a local, and returns it so that the
  // call can sit inside addAction. The action starts without text; the host supplies the caption.
  auto action = [this](QAction*& target, const char* name, const TResourceString& text, const QIcon& icon = {}) {
    target = new QAction(icon, QString(), &window_);
    target->setObjectName(name);
    host_.Caption(target, text);
    return target;
  };

  // The method bar: groups of buttons that wrap into more rows where the panel is too narrow for one, so that no
  // command hides behind an overflow button, in whatever language.
  auto* bar = new QWidget;
  bar->setObjectName("MethodBar");
  auto* barLayout = new TFlowLayout(bar, 8, 2);
  barLayout->setContentsMargins(0, 0, 0, 0);
  // Returns the group's first button.
  auto group = [barLayout](std::initializer_list<QAction*> actions) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    QToolButton* first = nullptr;
    for (QAction* a : actions) {
      auto* button = new QToolButton;
      button->setObjectName(a->objectName() + "Button");
      // The default action gives the button its caption, icon, enabled state and click, so
      // UpdateMethodControls needs to touch only the actions.
      button->setDefaultAction(a);
      button->setAutoRaise(true);
      button->setIconSize(QSize(16, 16));
      row->addWidget(button);
      if (!first) first = button;
    }
    // The whole box is one item of the flow layout, so a group moves to the next row together and
    // is not split.
    barLayout->addWidget(box);
    return first;
  };
  QAction* addBatchMethod = nullptr;
  auto* addMethodPopup = new QMenu(&window_);
  addMethodPopup->setObjectName("AddMethodPopup");
  action(addBatchMethod, "mniAddBatchMethod", rsAddMethod, st->standardIcon(QStyle::SP_FileDialogNewFolder));
  addBatchMethod->setMenu(addMethodPopup);
  action(mniDeleteBatchMethod, "mniDeleteBatchMethod", rsRemoveMethod, st->standardIcon(QStyle::SP_TrashIcon));
  action(mniClearBatchMethods, "mniClearBatchMethods", rsClearMethods, st->standardIcon(QStyle::SP_DialogResetButton));
  action(mniBatchMethodsTop, "mniBatchMethodsTop", rsMethodsTop, st->standardIcon(QStyle::SP_MediaSkipBackward));
  action(mniBatchMethodsUp, "mniBatchMethodsUp", rsMethodsUp, st->standardIcon(QStyle::SP_ArrowUp));
  action(mniBatchMethodsDown, "mniBatchMethodsDown", rsMethodsDown, st->standardIcon(QStyle::SP_ArrowDown));
  action(mniBatchMethodsBottom, "mniBatchMethodsBottom", rsMethodsBottom,
         st->standardIcon(QStyle::SP_MediaSkipForward));
  action(mniBatchMethodsLoad, "mniBatchMethodsLoad", rsMethodsLoad, st->standardIcon(QStyle::SP_DialogOpenButton));
  action(mniBatchMethodsSave, "mniBatchMethodsSave", rsMethodsSave, st->standardIcon(QStyle::SP_DialogSaveButton));
  // The add action has to come first, because group returns the first button and the popup
  // settings below are meant for that one.
  QToolButton* addButton = group({addBatchMethod, mniDeleteBatchMethod, mniClearBatchMethods});
  // A click opens the attached menu at once; the add action itself has no handler, its menu items
  // do the work.
  addButton->setPopupMode(QToolButton::InstantPopup);
  addButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  group({mniBatchMethodsTop, mniBatchMethodsUp, mniBatchMethodsDown, mniBatchMethodsBottom});
  group({mniBatchMethodsLoad, mniBatchMethodsSave});

  // The quick-add buttons, and the add and change-to menus, from the method index.
  auto* quick = new TQuickAddPanel;
  pnlMethodsAdd = quick;
  quick->setObjectName("pnlMethodsAdd");
  PopupMethod = new QMenu(&window_);
  PopupMethod->setObjectName("PopupMethod");
  auto* changeTo = new QMenu(&window_);
  changeTo->setObjectName("Changeto1");
  host_.Caption(changeTo, rsChangeTo);
  auto* addMethodMenu = new QMenu(&window_);
  addMethodMenu->setObjectName("AddMethod1");
  host_.Caption(addMethodMenu, rsAddMethodMenu);
  for (const TMethodClass* methodClass : MethodMenu()) {
    // The menu index may hold null entries, which get neither a button nor a menu item.
    if (!methodClass) continue;
    // A copy of its own, which the handlers below capture by value and keep after this loop ends.
    const std::string id = methodClass->Id;
    auto* button = new QToolButton;
    button->setObjectName("mnuAddBatchMethod_" + QString::fromStdString(id));
    host_.Caption(button, *methodClass->DisplayName);
    connect(button, &QToolButton::clicked, this, Guarded([this, id] { AddMethodClick(id); }));
    quick->AddButton(button);
    // The same entry goes into three menus: the bar's add popup, the header menu's add submenu and
    // its change-to submenu. Only the last one replaces the expanded method instead of adding one.
    for (QMenu* menu : {addMethodPopup, addMethodMenu, changeTo}) {
      QAction* item = menu->addAction(QString());
      host_.Caption(item, *methodClass->DisplayName);
      item->setData(QString::fromStdString(id));
      if (menu == changeTo)
        connect(item, &QAction::triggered, this, Guarded([this, id] { ChangeMethodTo(id); }));
      else
        connect(item, &QAction::triggered, this, Guarded([this, id] { AddMethodClick(id); }));
    }
  }

  PresetsCombo = new QComboBox;
  PresetsCombo->setObjectName("PresetsCombo");
  PresetsCombo->setMaxVisibleItems(20);
  // Sizing by a minimum length instead of the contents keeps a long preset name from widening the
  // whole side.
  PresetsCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  PresetsCombo->setMinimumContentsLength(12);

  // The panels.
  pnlMethods = new QScrollArea;
  pnlMethods->setObjectName("pnlMethods");
  pnlMethods->setWidgetResizable(true);
  pnlMethods->setFrameShape(QFrame::NoFrame);
  // A narrow side scrolls the frames sideways rather than squashing their controls.
  pnlMethods->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* container = new QWidget;
  container->setObjectName("pnlMethodsContainer");
  auto* stack = new QVBoxLayout(container);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(1);
  // The stretch takes the spare height, so that a few panels are not pulled apart to fill the
  // area.
  stack->addStretch(1);
  pnlMethods->setWidget(container);
  methodList_.Container = container;
  // The list reports clicks and edits through these callbacks and the presenter decides what
  // follows, which keeps the rule of one expanded method in one place.
  methodList_.OnTitleClick = [this](TMethodUI& ui) { ToggleMethodExpanded(ui); };
  methodList_.OnDelete = [this](TMethodUI& ui) {
    // The index is looked up at the time of the click, since adding, moving and deleting shift the
    // positions. DeleteMethod does not schedule a preview itself, so its callers do.
    DeleteMethod(methodList_.IndexOf(ui));
    host_.SchedulePreview();
  };
  methodList_.OnChange = [this] { host_.SchedulePreview(); };
  // Asks the host on each call rather than holding a pointer that was taken when the panel was
  // built.
  methodList_.ShownItems = [this] { return &host_.ShownList(); };

  lblNoMethodsFound = new QLabel;
  lblNoMethodsFound->setObjectName("lblNoMethodsFound");
  lblNoMethodsFound->setAlignment(Qt::AlignCenter);
  lblNoMethodsFound->setWordWrap(true);
  lblNoMethodsFound->setForegroundRole(QPalette::PlaceholderText);
  host_.Caption(lblNoMethodsFound, rsNoMethods);

  pageLayout->addWidget(bar);
  pageLayout->addWidget(quick);
  pageLayout->addWidget(PresetsCombo);
  // The hint and the panel area both have stretch 1, but UpdateMethodControls shows just one of
  // them at a time, and that one gets the remaining height.
  pageLayout->addWidget(lblNoMethodsFound, 1);
  pageLayout->addWidget(pnlMethods, 1);

  // The header menu.
  QAction* changeDescription = nullptr;
  QAction* help = nullptr;
  QAction* duplicate = nullptr;
  QAction* checkAll = nullptr;
  QAction* uncheckAll = nullptr;
  QAction* delete1 = nullptr;
  QAction* clear1 = nullptr;
  PopupMethod->addAction(action(changeDescription, "mniChangeDescription", rsChangeDescription));
  PopupMethod->addAction(action(help, "mniMethodHelp", rsMethodHelp));
  PopupMethod->addSeparator();
  auto* move = PopupMethod->addMenu(QString());
  move->setObjectName("Move1");
  host_.Caption(move, rsMove);
  // The Move entries are separate actions from those on the bar, so their enabled state is set
  // separately, in PopupMethodPopup.
  move->addAction(action(Top1, "Top1", rsMethodsTop));
  move->addAction(action(Up1, "Up1", rsMethodsUp));
  move->addAction(action(Down1, "Down1", rsMethodsDown));
  move->addAction(action(Bottom1, "Bottom1", rsMethodsBottom));
  PopupMethod->addMenu(changeTo);
  PopupMethod->addMenu(addMethodMenu);
  PopupMethod->addAction(action(duplicate, "mniDuplicateMethod", rsDuplicate));
  PopupMethod->addSeparator();
  PopupMethod->addAction(action(checkAll, "mniMethodCheckAll", rsCheckAll));
  PopupMethod->addAction(action(uncheckAll, "mniMethodUncheckAll", rsUncheckAll));
  PopupMethod->addSeparator();
  PopupMethod->addAction(action(delete1, "Delete1", rsDelete));
  PopupMethod->addAction(action(clear1, "Clear1", rsClear));
  connect(PopupMethod, &QMenu::aboutToShow, this, Guarded([this] { PopupMethodPopup(); }));

  // A bar button and its twin in the header menu map to the same command, so both run through
  // MethodBarItemClick and follow the same index checks.
  const std::pair<QAction*, TMethodCommand> commands[] = {
      {mniDeleteBatchMethod, TMethodCommand::Remove}, {delete1, TMethodCommand::Remove},
      {mniClearBatchMethods, TMethodCommand::Clear},  {clear1, TMethodCommand::Clear},
      {mniBatchMethodsTop, TMethodCommand::Top},      {Top1, TMethodCommand::Top},
      {mniBatchMethodsUp, TMethodCommand::Up},        {Up1, TMethodCommand::Up},
      {mniBatchMethodsDown, TMethodCommand::Down},    {Down1, TMethodCommand::Down},
      {mniBatchMethodsBottom, TMethodCommand::Bottom}, {Bottom1, TMethodCommand::Bottom},
      {mniBatchMethodsLoad, TMethodCommand::Load}};
  // The command is captured by value, as this table is a local that is gone by the time an action
  // fires.
  for (const auto& [a, c] : commands)
    connect(a, &QAction::triggered, this, Guarded([this, c = c] { MethodBarItemClick(c); }));
  connect(mniBatchMethodsSave, &QAction::triggered, this, Guarded([this] { SaveMethodListClick(); }));
  connect(changeDescription, &QAction::triggered, this, Guarded([this] { ChangeDescription(); }));
  connect(duplicate, &QAction::triggered, this, Guarded([this] { DuplicateMethod(); }));
  connect(checkAll, &QAction::triggered, this, Guarded([this] { CheckAllMethods(true); }));
  connect(uncheckAll, &QAction::triggered, this, Guarded([this] { CheckAllMethods(false); }));
  // Help is for the expanded method; with none expanded the entry does nothing.
  connect(help, &QAction::triggered, this, Guarded([this] {
            const int e = methodList_.FirstExpandedIndex();
            if (e >= 0) TAppGuiHelper::HandleHelpKey(window_, methodList_[e].Frame);
          }));
  // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so selecting a
  // preset from code does not load its file again.
  connect(PresetsCombo, &QComboBox::activated, this, Guarded([this] { PresetsComboSelect(); }));

  OnLanguageChanged(this, [this] { FillPresetsCombo({}); });
  // Sets the state of an empty list: the hint is visible and the commands that need a method are
  // disabled.
  UpdateMethodControls();
}

// Creates the rule and the output-folder method before connecting the text fields, because those
// handlers dereference both on the first keystroke.
void TMethodsPresenter::BindBatchOptions() {
  QToolButton& select = *widgets_.OutputFolderSelect;
  QToolButton& preset = *widgets_.OutputFolderPreset;
  QToolButton& tags = *widgets_.OutputFolderTags;
  select.setEnabled(true);
  preset.setEnabled(true);
  tags.setEnabled(HasTagWindow());
  SetTranslatedToolTip(select, rsOutputFolderTitle);
  SetTranslatedToolTip(preset, rsHintPatterns);
  SetTranslatedToolTip(tags, rsHintInsertTag);
  connect(&select, &QToolButton::clicked, this, Guarded([this] { btnOutputFolderSelectClick(); }));
  // The pattern dialog and the tag window are handed the line edit itself, so text they put there
  // reaches outputFolderMethod_ through the textChanged connection below.
  connect(&preset, &QToolButton::clicked, this,
          Guarded([this] { TfrmPattern::Execute(*widgets_.OutputFolder, &window_); }));
  connect(&tags, &QToolButton::clicked, this,
          Guarded([this] { OpenTagWindow(window_, *widgets_.OutputFolder, false, nullptr); }));
  widgets_.SmallMenuNameCollision->setEnabled(true);
  connect(widgets_.SmallMenuNameCollision, &QToolButton::clicked, this,
          Guarded([this] { tbSmallMenuNameCollisionClick(); }));

  // The entries stand in the order of the rule table, and their index is later passed to GetInfo,
  // so this combo box must not be sorted or filtered.
  for (const std::string& name : TNameCollisionRuleManager::GetDisplayNames())
    widgets_.CollisionRule->addItem(QString::fromStdString(name));
  widgets_.CollisionRule->setCurrentIndex(0);
  // Built from entry 0 to agree with the index just selected, and from the texts already in the
  // fields.
  collisionRule_ = TNameCollisionRuleManager::CreateRule(TNameCollisionRuleManager::GetInfo(0),
                                                         widgets_.CollisionSeparator->text().toStdString(),
                                                         widgets_.CollisionPattern->text().toStdString());
  ShowRuleInputs();

  // This method is not part of the method list; it holds the output folder and lets it use the
  // same stored defaults as the others.
  outputFolderMethod_ = std::make_unique<TBatchMethodOutputFolder>();
  if (const TJson* defaults = Config().GetMethodDefault(outputFolderMethod_->GetMethodName()))
    outputFolderMethod_->LoadFromJSON(*defaults);
  // Set before textChanged is connected, so filling in the stored folder does not schedule a
  // preview.
  widgets_.OutputFolder->setText(QString::fromStdString(outputFolderMethod_->OutputFolder));

  connect(widgets_.BatchMode, &QComboBox::activated, this, Guarded([this] { cbBatchModeSelect(); }));
  connect(widgets_.CollisionRule, &QComboBox::activated, this, Guarded([this] { mnNameCollisionRuleChange(); }));
  // Unlike activated, textChanged also fires for setText. The dialog and the file loading count on
  // this to bring new texts into the rule.
  connect(widgets_.CollisionSeparator, &QLineEdit::textChanged, this, Guarded([this](const QString& text) {
            collisionRule_->Separator = text.toStdString();
            host_.SchedulePreview();
          }));
  connect(widgets_.CollisionPattern, &QLineEdit::textChanged, this, Guarded([this](const QString& text) {
            collisionRule_->Pattern = text.toStdString();
            host_.SchedulePreview();
          }));
  connect(widgets_.OutputFolder, &QLineEdit::textChanged, this, Guarded([this](const QString& text) {
            outputFolderMethod_->OutputFolder = text.toStdString();
            host_.SchedulePreview();
          }));
}

// Updates may nest; while the count is above zero UpdateMethodControls returns at once.
void TMethodsPresenter::BeginMethodsUpdate() { ++methodsUpdateCount_; }

// The outermost end does the one refresh that the inner changes skipped. An end without a begin
// throws before the count can drop below zero.
void TMethodsPresenter::EndMethodsUpdate() {
  if (methodsUpdateCount_ == 0) throw Exception("Update count cannot be decremented.");
  if (--methodsUpdateCount_ == 0) UpdateMethodControls();
}

// Derives the visibility and enabled states from the number of methods and the expanded index, so
// it has to follow each change to either.
void TMethodsPresenter::UpdateMethodControls() {
  if (methodsUpdateCount_ > 0) return;
  const int count = methodList_.Count();
  const int a = methodList_.FirstExpandedIndex();
  lblNoMethodsFound->setVisible(count == 0);
  pnlMethods->setVisible(count > 0);
  mniDeleteBatchMethod->setEnabled(a != -1);
  mniClearBatchMethods->setEnabled(count > 0);
  mniBatchMethodsSave->setEnabled(count > 0);
  // Testing a > 0 also rules out -1, which means that no method is expanded.
  mniBatchMethodsUp->setEnabled(a > 0);
  mniBatchMethodsTop->setEnabled(a > 0);
  // Here -1 needs its own test, since it is less than count - 1 in any list that is not empty.
  // With three methods and the last one expanded (a = 2), 2 < 2 fails and Down is disabled while
  // Up stays enabled.
  mniBatchMethodsDown->setEnabled(a != -1 && a < count - 1);
  mniBatchMethodsBottom->setEnabled(a != -1 && a < count - 1);
}

// Runs each time the menu is about to open, so UpdateMethodControls need not keep these entries
// current.
void TMethodsPresenter::PopupMethodPopup() {
  const int e = methodList_.FirstExpandedIndex();
  const int count = methodList_.Count();
  Top1->setEnabled(e > 0);
  Up1->setEnabled(e > 0);
  Down1->setEnabled(e < count - 1);
  Bottom1->setEnabled(e < count - 1);
}

// Settings come from the caller if given, else from the stored default of this kind; with neither,
// the method stays as Create made it. Returns the position in the list.
int TMethodsPresenter::AddNewMethod(const TMethodClass& methodClass, bool expand, const TJson* settings) {
  std::unique_ptr<TBatchMethod> method = methodClass.Create();
  if (!settings) settings = Config().GetMethodDefault(methodClass.Id);
  if (settings) method->LoadFromJSON(*settings);
  return AddMethod(std::move(method), expand);
}

// Inserts after the expanded method, or at the end if none is expanded: with index 1 expanded in a
// list of four the new one gets position 2, with none it gets 4. It does not schedule a preview,
// so a file can be loaded method by method.
int TMethodsPresenter::AddMethod(std::shared_ptr<TBatchMethod> method, bool expand) {
  TUpdatesSuspended suspended(*pnlMethods);
  const int expanded = methodList_.FirstExpandedIndex();
  const int position = expanded == -1 ? methodList_.Count() : expanded + 1;
  TMethodUI& ui = methodList_.AddMethod(std::move(method), position);
  ui.Header->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in the header's own coordinates and has to be mapped to the screen for
  // the popup.
  connect(ui.Header, &QWidget::customContextMenuRequested, this,
          [this, header = ui.Header](const QPoint& pos) { PopupMethod->popup(header->mapToGlobal(pos)); });
  if (expand) {
    // Collapsing all panels first keeps at most one expanded, which the commands rely on when they
    // take the first expanded index as their target.
    for (int i = 0; i < methodList_.Count(); ++i) methodList_[i].SetExpanded(false);
    ui.Expand();
  }
  UpdateMethodControls();
  // Once the layout has placed the new panel.
  QTimer::singleShot(0, pnlMethods, [area = pnlMethods, panel = QPointer<QWidget>(ui.Panel)] {
    if (panel) area->ensureWidgetVisible(panel, 0, 0);
  });
  return position;
}

// An index outside the list is ignored.
void TMethodsPresenter::DeleteMethod(int index) {
  if (index < 0 || index >= methodList_.Count()) return;
  // The reference ends with the list entry, so the settings are stored before the deletion. They
  // become the default for the next method of this kind.
  const TBatchMethod& method = *methodList_[index].Method;
  Config().SetMethodDefault(method.GetMethodName(), method.SaveToJSON());
  Config().Save();
  methodList_.Delete(index);
  const int count = methodList_.Count();
  if (count > 0) {
    for (int i = 0; i < count; ++i) methodList_[i].SetExpanded(false);
    // The method that moved into the gap is expanded, or the new last one if the end was deleted:
    // deleting index 2 of three leaves count 2, and min(2, 1) expands index 1. Repeated deletes
    // thus work through the list.
    methodList_[std::min(index, count - 1)].Expand();
  }
  UpdateMethodControls();
  // Brings the panel before the gap into view; after deleting the first method there is none.
  if (index >= 1 && index - 1 < count) pnlMethods->ensureWidgetVisible(methodList_[index - 1].Panel, 0, 0);
  // An empty list no longer stands for the preset that was chosen.
  if (count == 0) PresetsCombo->setCurrentIndex(-1);
}

// Clicking the expanded title leaves no method expanded, so the move and remove buttons become
// disabled and the next method is added at the end.
void TMethodsPresenter::ToggleMethodExpanded(TMethodUI& ui) {
  if (ui.Expanded) {
    ui.SetExpanded(false);
  } else {
    for (int i = 0; i < methodList_.Count(); ++i) methodList_[i].SetExpanded(false);
    ui.Expand();
  }
  UpdateMethodControls();
}

void TMethodsPresenter::MethodBarItemClick(TMethodCommand command) {
  const int e = methodList_.FirstExpandedIndex();
  const int count = methodList_.Count();
  // Stays -1 for commands that do not move anything, and for moves already at their limit. With
  // index 1 of four expanded, Top and Up give 0, Down gives 2 and Bottom gives 3.
  int target = -1;
  switch (command) {
    case TMethodCommand::Remove:
      if (e != -1) DeleteMethod(e);
      break;
    case TMethodCommand::Clear:
      // The count is tested first, so an empty list does not raise the question.
      if (count > 0 && GuiServices().AskYesNo(&window_, Tr(rsConfirmClear))) {
        methodList_.ClearAndStoreDefaults();
        UpdateMethodControls();
        PresetsCombo->setCurrentIndex(-1);
      }
      break;
    case TMethodCommand::Top:
      if (e >= 1) target = 0;
      break;
    case TMethodCommand::Up:
      if (e >= 1) target = e - 1;
      break;
    case TMethodCommand::Down:
      if (e != -1 && e < count - 1) target = e + 1;
      break;
    case TMethodCommand::Bottom:
      if (e != -1 && e < count - 1) target = count - 1;
      break;
    case TMethodCommand::Load: {
      const QStringList files =
          GuiServices().ChooseOpenFiles(&window_, Tr(rsOpenTitle), QString::fromStdString(Config().MethodsFolder),
                                        kMethodFilter);
      // Cancelling gives an empty list of files; that and a path that is not a regular file are
      // passed over silently.
      if (!files.isEmpty() && std::filesystem::is_regular_file(files.front().toStdString())) {
        const std::string path = files.front().toStdString();
        // Remembered before loading, so the next dialog opens in this folder even if the file
        // cannot be read.
        Config().MethodsFolder = std::filesystem::path(path).parent_path().string();
        LoadMethodsFile(path, true);
      }
      break;
    }
  }
  if (target != -1) {
    // The move changes the expanded index, so the enabled states are worked out again before the
    // panel is scrolled into view.
    methodList_.Move(e, target);
    UpdateMethodControls();
    pnlMethods->ensureWidgetVisible(methodList_[target].Panel, 0, 0);
  }
  // Runs for each command, including a load or a cancelled question, and covers the preview that
  // DeleteMethod leaves to its caller.
  host_.SchedulePreview();
}

void TMethodsPresenter::AddMethodClick(const std::string& methodId) {
  const TMethodClass& methodClass = ClassOfId(methodId);
  // The kind being left keeps its settings for its next method.
  if (const int e = methodList_.FirstExpandedIndex(); e != -1) {
    const TBatchMethod& expanded = *methodList_[e].Method;
    Config().SetMethodDefault(expanded.GetMethodName(), expanded.SaveToJSON());
    Config().Save();
  }
  AddNewMethod(methodClass, true);
  host_.SchedulePreview();
}

void TMethodsPresenter::ChangeMethodTo(const std::string& methodId) {
  const int e = methodList_.FirstExpandedIndex();
  if (e == -1) return;
  // Resolved before the deletion, so an unknown id throws while the old method is still in the
  // list.
  const TMethodClass& methodClass = ClassOfId(methodId);
  // Deletes directly rather than through DeleteMethod, which would store defaults and expand a
  // neighbour. With nothing expanded the new method lands at the end and is then moved to the old
  // place: changing B in A, B, C leaves A, C, adds at index 2 and moves it to 1.
  methodList_.Delete(e);
  const int index = AddNewMethod(methodClass, true);
  methodList_.Move(index, e);
  UpdateMethodControls();
  host_.SchedulePreview();
}

void TMethodsPresenter::DuplicateMethod() {
  const int e = methodList_.FirstExpandedIndex();
  if (e == -1) return;
  const TBatchMethod& method = *methodList_[e].Method;
  const TMethodClass* methodClass = MethodClassOf(method);
  if (!methodClass) return;
  // A separate copy, which has to live through the call below as it is passed by pointer. Passing
  // it bypasses the stored defaults, and the duplicate lands right after the expanded original.
  const TJson settings = method.SaveToJSON();
  AddNewMethod(*methodClass, true, &settings);
  host_.SchedulePreview();
}

void TMethodsPresenter::ChangeDescription() {
  const int e = methodList_.FirstExpandedIndex();
  if (e == -1) return;
  TMethodUI& ui = methodList_[e];
  const std::optional<QString> text = GuiServices().InputBox(&window_, Tr(rsDescription), Tr(rsDescriptionPrompt),
                                                             QString::fromStdString(ui.Method->Description));
  // No value means that the user cancelled; an empty text is a valid answer and clears the
  // description.
  if (!text) return;
  ui.Method->Description = text->toStdString();
  ui.Header->UpdateTitle();
}

void TMethodsPresenter::CheckAllMethods(bool active) {
  for (const auto& method : methodList_.Methods()) method->Active = active;
  // The flags were changed on the methods themselves, behind the panels' backs, so the panels have
  // to show them anew.
  methodList_.RefreshAll();
  host_.SchedulePreview();
}

void TMethodsPresenter::SaveMethodListClick() {
  if (methodList_.Count() == 0) return;
  const auto& recent = Config().RecentMethods;
  const int selected = PresetsCombo->currentIndex();
  // The trailing slash makes this a folder without a suggested file name.
  QString start = QString::fromStdString(Config().MethodsFolder) + "/";
  // The recent files come first in the combo box, so an index below their number is a recent file
  // and saving suggests that same file. A shipped preset has a higher index and falls back to the
  // folder.
  if (selected >= 0 && selected < static_cast<int>(recent.size()))
    start = QString::fromStdString(recent[static_cast<std::size_t>(selected)]);
  const QString file = GuiServices().ChooseSaveFile(&window_, Tr(rsSaveTitle), start, kMethodFilter, "qorv");
  if (file.isEmpty()) return;
  const std::string path = file.toStdString();
  Config().MethodsFolder = std::filesystem::path(path).parent_path().string();
  SaveMethodsFile(path, true);
}

// Replaces the methods, rule, mode, output folder and pair setting with those of the file;
// isUserFile decides whether the path joins the recent files.
void TMethodsPresenter::LoadMethodsFile(const std::string& path, bool isUserFile) {
  // Read first: a file that cannot be read changes nothing.
  const TBatchJob file = TBatchUseCase::LoadMethodList(path, CurrentJob());

  TUpdatesSuspended suspended(*pnlMethods);
  // Declared after the painting guard and so destroyed before it: the controls are refreshed once
  // while painting is still off, then the finished panel is drawn.
  TMethodsUpdate update(*this);
  methodList_.ClearAndStoreDefaults();
  PresetsCombo->setCurrentIndex(-1);
  // The rule is replaced before the texts are set further down, because setText fires the handlers
  // that write into the current rule; otherwise the file's texts would end up in the old one.
  collisionRule_ = file.Rule;
  // Assigned directly, as textChanged does not fire if the field already holds the same text.
  outputFolderMethod_->OutputFolder = file.OutputFolder;
  widgets_.OutputFolder->setText(QString::fromStdString(file.OutputFolder));
  // Set before ShowBatchMode, which selects the entry and shows the folder controls according to
  // this member.
  batchMode_ = file.BatchMode;
  ShowBatchMode();
  host_.UpdateModeCaptions();
  Config().PairRename = file.Settings.PairRename;
  host_.UpdatePairRenamingState();
  widgets_.CollisionSeparator->setText(QString::fromStdString(collisionRule_->Separator));
  widgets_.CollisionPattern->setText(QString::fromStdString(collisionRule_->Pattern));
  // Selected before the call below, which compares the chosen entry's type with the rule: if they
  // match, the loaded rule stays and just its input fields and the preview are updated.
  widgets_.CollisionRule->setCurrentIndex(TNameCollisionRuleManager::IndexOfRule(*collisionRule_));
  mnNameCollisionRuleChange();
  const TBatchMethods& methods = file.Methods;
  // The list was just cleared and nothing is expanded until the last method, so each one is
  // appended and the order of the file is kept.
  for (std::size_t i = 0; i < methods.size(); ++i) AddMethod(methods[i], i + 1 == methods.size());
  // Comes last, so a load that throws does not add the path. It also selects the preset's name
  // again, which was cleared above.
  if (isUserFile) AddRecentFile(path);
}

// The file is written first; if that throws, the path does not join the recent files.
void TMethodsPresenter::SaveMethodsFile(const std::string& path, bool isUserFile) {
  TBatchMethodPersist::SaveToFile(path, CurrentJob());
  if (isUserFile) AddRecentFile(path);
}

// The methods and the rule are shared with the panels through their pointers, not cloned, so edits
// made later show in a job that is still held.
TBatchJob TMethodsPresenter::CurrentJob() {
  TBatchJob job;
  job.Methods = methodList_.Methods();
  job.Rule = collisionRule_;
  job.BatchMode = batchMode_;
  job.OutputFolder = outputFolderMethod_->OutputFolder;
  job.IsFiles = host_.IsFileMode();
  job.Settings = Config().RunSettings();
  return job;
}

// A known path moves to the front instead of appearing twice: adding b to a, b, c gives b, a, c.
// The argument must not refer to an element of the recent list itself, since erasing would shift
// the text under it.
void TMethodsPresenter::AddRecentFile(const std::string& path) {
  auto& recent = Config().RecentMethods;
  std::erase(recent, path);
  recent.insert(recent.begin(), path);
  if (recent.size() > kMaxRecentFiles) recent.resize(kMaxRecentFiles);
  FillPresetsCombo(PresetName(path));
}

// An empty name means "keep the current choice", which is read before the entries are cleared.
void TMethodsPresenter::FillPresetsCombo(QString selectName) {
  if (selectName.isEmpty()) selectName = PresetsCombo->currentText();
  // Clearing and refilling changes the current index several times, and listeners should not react
  // to those passing states.
  const QSignalBlocker blocker(PresetsCombo);
  PresetsCombo->clear();
  const std::vector<std::string> choices = PresetChoices(Config().RecentMethods);
  // The placeholder tells the user why the list is empty; it is left unselected by the -1 below.
  if (choices.empty()) PresetsCombo->addItem(Tr(rsNoPresets));
  for (const std::string& path : choices) PresetsCombo->addItem(PresetName(path));
  // Selection goes by name, so positions may shift between fills; a name that is no longer there
  // gives -1.
  PresetsCombo->setCurrentIndex(choices.empty() ? -1 : PresetsCombo->findText(selectName));
}

void TMethodsPresenter::PresetsComboSelect() {
  const int index = PresetsCombo->currentIndex();
  if (index < 0) return;
  auto& recent = Config().RecentMethods;
  // Built by the same function that filled the combo box, so the index leads to the same path.
  // This holds as long as each change of the recent files is followed by FillPresetsCombo.
  const std::vector<std::string> choices = PresetChoices(recent);
  // With no choices the user can only have picked the placeholder, so the selection is taken back.
  if (choices.empty()) {
    PresetsCombo->setCurrentIndex(-1);
    return;
  }
  if (index < static_cast<int>(choices.size())) {
    const std::string path = choices[static_cast<std::size_t>(index)];
    // A shipped method list is a starting point: it does not join the recent files, so saving starts in the
    // user's folder instead of the program's read-only one.
    const bool isUserFile = index < static_cast<int>(recent.size());
    if (std::filesystem::is_regular_file(path)) {
      LoadMethodsFile(path, isUserFile);
      // Loading clears the selection, and only AddRecentFile would set it again; for a shipped
      // list it has to be restored here.
      if (!isUserFile) PresetsCombo->setCurrentIndex(index);
    } else {
      GuiServices().ShowError(&window_, Tr(rsFileNotFound) + ": " + QString::fromStdString(path));
      // A recent file that has vanished is forgotten; a shipped entry is not in this list, so
      // there is nothing to erase.
      if (isUserFile) recent.erase(recent.begin() + index);
      FillPresetsCombo({});
    }
  }
  host_.SchedulePreview();
}

void TMethodsPresenter::tbSmallMenuNameCollisionClick() {
  // The dialog works on copies of the values, so cancelling leaves the rule and the fields
  // untouched.
  TfrmNameCollisionRule dialog(&window_);
  for (int i = 0; i < widgets_.CollisionRule->count(); ++i)
    dialog.mnNameCollisionRule->addItem(widgets_.CollisionRule->itemText(i));
  dialog.mnNameCollisionRule->setCurrentIndex(widgets_.CollisionRule->currentIndex());
  dialog.mnuNameCollisionRuleSeparator->setText(widgets_.CollisionSeparator->text());
  dialog.mnuNameCollisionRulePattern->setText(widgets_.CollisionPattern->text());
  if (GuiServices().ExecDialog(dialog) != QDialog::Accepted) return;
  // Setting the index from code does not emit activated, hence the explicit call at the end. The
  // texts are set before it: they go into the present rule through textChanged, and a newly
  // created rule then takes them over from there.
  widgets_.CollisionRule->setCurrentIndex(dialog.mnNameCollisionRule->currentIndex());
  widgets_.CollisionSeparator->setText(dialog.mnuNameCollisionRuleSeparator->text());
  widgets_.CollisionPattern->setText(dialog.mnuNameCollisionRulePattern->text());
  mnNameCollisionRuleChange();
}

void TMethodsPresenter::cbBatchModeSelect() {
  const int index = widgets_.BatchMode->currentIndex();
  if (index < 0) return;
  const auto mode = static_cast<TBatchMode>(widgets_.BatchMode->itemData(index).toInt());
  if (mode == batchMode_) return;
  // Copy is offered for files only. The entry goes back to the mode in force, and as
  // setCurrentIndex does not emit activated, this handler is not entered again.
  if (mode == TBatchMode::Copy && !host_.IsFileMode()) {
    GuiServices().ShowInfo(&window_, Tr(rsMsgBatchModeNotForFolders));
    widgets_.BatchMode->setCurrentIndex(widgets_.BatchMode->findData(static_cast<int>(batchMode_)));
    return;
  }
  batchMode_ = mode;
  ShowBatchMode();
  host_.BatchModeChanged();
}

void TMethodsPresenter::FillBatchModes() { TAppGuiHelper::FillBatchModeItems(*widgets_.BatchMode); }

QString TMethodsPresenter::BatchModeCaption() const { return QString::fromStdString(BatchModeToCaption(batchMode_)); }

// Finds the entry by the mode stored as its data, so the order of the entries does not matter. The
// folder controls are visible for Move and Copy alone.
void TMethodsPresenter::ShowBatchMode() {
  widgets_.BatchMode->setCurrentIndex(widgets_.BatchMode->findData(static_cast<int>(batchMode_)));
  const bool output = batchMode_ == TBatchMode::Move || batchMode_ == TBatchMode::Copy;
  for (QWidget* w : std::initializer_list<QWidget*>{widgets_.OutputFolder, widgets_.OutputFolderLabel,
                                                    widgets_.OutputFolderSelect, widgets_.OutputFolderTags,
                                                    widgets_.OutputFolderPreset})
    w->setVisible(output);
}

// Renames the entries in place, which keeps the selected index and the rule. The table must have
// at least as many names as the combo box has entries, or at() throws.
void TMethodsPresenter::RetranslateRuleNames() {
  QComboBox& rules = *widgets_.CollisionRule;
  const std::vector<std::string> names = TNameCollisionRuleManager::GetDisplayNames();
  for (int i = 0; i < rules.count(); ++i)
    rules.setItemText(i, QString::fromStdString(names.at(static_cast<std::size_t>(i))));
}

void TMethodsPresenter::SetQuickAddVisible(bool visible) { pnlMethodsAdd->setVisible(visible); }

void TMethodsPresenter::mnNameCollisionRuleChange() {
  const int index = widgets_.CollisionRule->currentIndex();
  if (index < 0) return;
  // The rule types are compared, so picking the same kind again keeps the present object. For
  // another kind a new object is made rather than the old one altered.
  const TNameCollisionRuleClass& chosen = TNameCollisionRuleManager::GetInfo(index);
  // A new rule takes over the user's texts; a run in progress keeps the one it shares.
  if (const TNameCollisionRule& current = *collisionRule_; typeid(current) != *chosen.Type)
    collisionRule_ = TNameCollisionRuleManager::CreateRule(chosen, collisionRule_->Separator, collisionRule_->Pattern);
  ShowRuleInputs();
  host_.SchedulePreview();
}

// Shows the fields that the selected rule uses, each together with its label. A hidden field keeps
// its text, so it is there again when a rule that needs it is chosen.
void TMethodsPresenter::ShowRuleInputs() {
  const TNameCollisionRuleInputs inputs = RuleInputsOf(widgets_.CollisionRule->currentIndex());
  widgets_.CollisionSeparatorLabel->setVisible(inputs.Separator);
  widgets_.CollisionSeparator->setVisible(inputs.Separator);
  widgets_.CollisionPatternLabel->setVisible(inputs.Pattern);
  widgets_.CollisionPattern->setVisible(inputs.Pattern);
}

// Goes through the list in order, so with two methods of the same kind the later one's settings
// become the default. It does not call Save; the caller has to.
void TMethodsPresenter::StoreMethodDefaults() const {
  for (const auto& method : methodList_.Methods())
    Config().SetMethodDefault(method->GetMethodName(), method->SaveToJSON());
  // Stored separately as it is not in the method list; BindBatchOptions reads it back.
  Config().SetMethodDefault(outputFolderMethod_->GetMethodName(), outputFolderMethod_->SaveToJSON());
}

void TMethodsPresenter::btnOutputFolderSelectClick() {
  const std::string folder = TAddDir::SelectOutputFolder(&window_, widgets_.OutputFolder->text().toStdString());
  // An empty result leaves the field as it is. Setting the text updates outputFolderMethod_ and
  // the preview through textChanged.
  if (!folder.empty()) widgets_.OutputFolder->setText(QString::fromStdString(folder));
}

}  // namespace qorv
