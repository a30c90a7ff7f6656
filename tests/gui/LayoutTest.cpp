// The main window and the dialogs at their minimum size and full screen: no control covers another or is
// squashed below what it needs, the menu band wraps instead of scrolling, and the name columns show the names.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>
#include <fmt/format.h>

#include "GuiTestSupport.h"
#include "LayoutCheck.h"
#include "engine/MethodRegistry.h"
#include "settings/Config.h"
#include "items/RenInfo.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/BatchMethodConditionU.h"
#include "gui/dialogs/CustomizeCols.h"
#include "gui/dialogs/GPSValuesU.h"
#include "gui/dialogs/NameCollisionRuleU.h"
#include "gui/dialogs/PatternU.h"
#include "gui/dialogs/PreRenaming.h"
#include "gui/dialogs/Progress.h"
#include "gui/dialogs/ProgressError.h"
#include "gui/dialogs/UndoBatchForm.h"
#include "gui/frames/MethodFrame.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/MethodHeaderFrameU.h"
#include "gui/main/TQorvMain.h"

namespace qorv {
namespace {

using test::CutControls;
using test::FaintControls;
using test::LayoutFaults;

QString Name(const QWidget& w) {
  return QString("%1 '%2'").arg(w.metaObject()->className(), w.objectName().isEmpty() ? "?" : w.objectName());
}

TQorvMainOptions Offline() {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  return options;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class LayoutTest : public GuiTest {
 protected:
  // The window with a few files and three methods, the first one open, as a user would have it.
  std::unique_ptr<TQorvMain> FilledWindow() {
    auto window = std::make_unique<TQorvMain>(Offline());
    for (int i = 0; i < 12; ++i)
      window->FilesList().Add(std::make_unique<TRenInfo>(fmt::format("/p/IMG_{:04}.JPG", i), true));
    window->ListHelper().RefreshGrid();
    for (const char* id : {"replace", "renumber", "add"}) window->Methods().AddNewMethod(*FindMethodClass(id), false);
    window->Methods().ToggleMethodExpanded(window->Methods().MethodList()[0]);
    window->show();
    return window;
  }
};

TEST_F(LayoutTest, TheMainWindowHoldsAtItsMinimumSizeInEveryMenuSizing) {
  for (const char* sizing : {"normal", "compact", "supercompact"}) {
    SCOPED_TRACE(sizing);
    Config().MenuSizing = sizing;
    auto window = FilledWindow();
    window->resize(window->minimumSize());
    Settle();
    EXPECT_GE(window->minimumWidth(), 900);
    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_THAT(LayoutFaults(*window), testing::IsEmpty());
    // The band wraps: nothing of it lies beyond its width, and it has no sideways scroll bar.
    auto& box = Control<QScrollArea>(*window, "pnlListMenuScrollBox");
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    for (const QWidget* group : box.widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (group->isVisibleTo(&box)) {
        EXPECT_LE(group->geometry().right(), box.width()) << Name(*group).toStdString();
      }
    }
    // The open method frame keeps what it needs and scrolls instead.
    const QWidget& frame = *window->Methods().MethodList()[0].Frame;
    EXPECT_GE(frame.height(), frame.minimumSizeHint().height());
  }
}

TEST_F(LayoutTest, ANarrowBandWrapsItsGroupsIntoMoreRows) {
  auto window = FilledWindow();
  window->resize(window->minimumSize());
  Settle();
  auto& box = Control<QScrollArea>(*window, "pnlListMenuScrollBox");
  const int oneRow = box.height();
  // The side panel at its widest leaves the band above the list little room.
  Config().MenuPosition = "list";
  window->ApplyLayoutMode();
  Settle();
  EXPECT_TRUE(window->ListMenuInList());
  EXPECT_GT(box.height(), oneRow);
  EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
  EXPECT_THAT(LayoutFaults(*window), testing::IsEmpty());
}

// A language switch at the same width wraps the band's groups into other rows: the band grows with them, and the
// last group stays on view.
TEST_F(LayoutTest, TheBandFollowsALanguageSwitchAtTheSameWidth) {
  auto window = FilledWindow();
  window->resize(1100, 700);
  Settle();
  auto& box = Control<QScrollArea>(*window, "pnlListMenuScrollBox");
  const int english = box.height();
  test::UsePseudoTranslation();
  Settle();
  EXPECT_GT(box.height(), english);
  const QWidget& help = Control<QWidget>(*window, "pnlMenuHelp");
  EXPECT_TRUE(box.viewport()->rect().contains(QRect(help.mapTo(box.viewport(), QPoint(0, 0)), help.size())));
  SetGuiLanguage("en");
  Settle();
  EXPECT_EQ(box.height(), english);
}

TEST_F(LayoutTest, FullScreenKeepsTheBandWhereItWas) {
  auto window = FilledWindow();
  window->resize(window->minimumSize());
  Settle();
  const QWidget& band = Control<QWidget>(*window, "pnlListMenu");
  const QWidget* parent = band.parentWidget();
  const QPoint place = band.mapTo(window.get(), QPoint(0, 0));
  window->resize(1920, 1080);
  Settle();
  EXPECT_EQ(band.parentWidget(), parent);
  EXPECT_EQ(band.mapTo(window.get(), QPoint(0, 0)), place);
  EXPECT_FALSE(window->ListMenuInList());
  // One row of groups at full width: the band is no taller than the groups.
  auto& box = Control<QScrollArea>(*window, "pnlListMenuScrollBox");
  EXPECT_EQ(box.height(), box.widget()->sizeHint().height());
  EXPECT_THAT(LayoutFaults(*window), testing::IsEmpty());
}

// The longest language: every caption of the main window fits, at its minimum size in each menu sizing and full
// screen, with the result of a batch on view; no command of the method bar hides.
TEST_F(LayoutTest, EveryCaptionFitsInThePseudoTranslation) {
  for (const char* sizing : {"normal", "compact", "supercompact"}) {
    SCOPED_TRACE(sizing);
    Config().MenuSizing = sizing;
    test::UsePseudoTranslation();
    auto window = FilledWindow();
    window->Preview().ShowBatchResultFrame({"/p/a"}, {"/p/b"}, {"/p/a", "/p/b"}, {}, {1, "/p/undo.json"});
    for (const QSize size : {window->minimumSize(), QSize(1920, 1080)}) {
      SCOPED_TRACE(size.width());
      window->resize(size);
      Settle();
      EXPECT_THAT(LayoutFaults(*window), testing::IsEmpty());
      EXPECT_THAT(CutControls(*window), testing::IsEmpty());
      const QWidget& bar = Control<QWidget>(*window, "MethodBar");
      for (const char* command : {"mniBatchMethodsLoadButton", "mniBatchMethodsSaveButton"})
        EXPECT_TRUE(Control<QWidget>(bar, command).isVisibleTo(window.get())) << command;
    }
    SetGuiLanguage("en");
  }
}

// The left side at its narrowest in the longest language needs more rows of method commands than the designed
// minimum height holds: the window's minimum grows with them, and shrinks back in a shorter language.
TEST_F(LayoutTest, TheMinimumHeightFollowsWhatTheLeftPageNeeds) {
  test::UsePseudoTranslation();
  auto window = FilledWindow();
  Control<QSplitter>(*window, "splitMain").setSizes({0, window->width()});
  window->resize(window->minimumWidth(), 1);
  Settle();
  const int longest = window->minimumHeight();
  EXPECT_EQ(window->size(), window->minimumSize());
  EXPECT_THAT(LayoutFaults(*window), testing::IsEmpty());
  SetGuiLanguage("en");
  Settle();
  EXPECT_LT(window->minimumHeight(), longest);
  window->resize(window->minimumSize());
  Settle();
  EXPECT_THAT(LayoutFaults(*window), testing::IsEmpty());
}

// Every enabled control without a caption of its own stands out 3:1 from the window, in both colour modes.
TEST_F(LayoutTest, NonTextControlsStandOutInBothModes) {
  for (const int mode : {kColorModeLight, kColorModeDark}) {
    SCOPED_TRACE(mode);
    AppColorMode = mode;
    ApplyAppStyle(mode);
    InitColors();
    auto window = FilledWindow();
    window->resize(1600, 900);
    Settle();
    EXPECT_THAT(FaintControls(*window), testing::IsEmpty());
    TfrmNameCollisionRule dialog;
    dialog.show();
    Settle();
    EXPECT_THAT(FaintControls(dialog), testing::IsEmpty());
    // What Fusion alone draws is too faint: the check sees it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QWidget plain;
    auto* field = new QLineEdit(&plain);
    field->setStyle(fusion.get());
    field->setFocusPolicy(Qt::NoFocus);  // a focused field has a highlighted frame
    field->setGeometry(10, 10, 150, 24);
    plain.resize(200, 50);
    plain.show();
    Settle();
    EXPECT_EQ(FaintControls(plain).size(), 1u);
  }
}

class LayoutColumnsTest : public LayoutTest {
 protected:
  LayoutColumnsTest() {
    window->resize(1600, 900);
    window->show();
    Settle();
  }
  int SectionOf(TColumnKind kind) const { return 1 + Config().FileColumns.IndexOfKind(kind); }
  int Width(TColumnKind kind) const { return grid().horizontalHeader()->sectionSize(SectionOf(kind)); }
  TItemsGrid& grid() const { return Control<TItemsGrid>(*window, "lstItems"); }
  // Without methods the preview gives every item its own name as the new one.
  void AddItem(const std::string& name) {
    window->FilesList().Add(std::make_unique<TRenInfo>("/p/" + name, true));
    window->ListHelper().RefreshGrid();
    Settle();
  }
  std::unique_ptr<TQorvMain> window = std::make_unique<TQorvMain>(Offline());
};

TEST_F(LayoutColumnsTest, ALongNameWidensTheNameColumnsWithinBoundsAndShowsWholeInTheTooltip) {
  ASSERT_EQ(Config().FileColumns[0].Kind(), TColumnKind::Name);
  const int initial = Width(TColumnKind::NewName);
  const std::string longName = "2023-05-14 Lisbon, old town from the castle 004.jpg";
  AddItem(longName);
  const int needed = grid().fontMetrics().horizontalAdvance(QString::fromStdString(longName));
  for (TColumnKind kind : {TColumnKind::Name, TColumnKind::NewName}) {
    EXPECT_GE(Width(kind), needed);
    EXPECT_GT(Width(kind), initial);
    const QModelIndex cell = grid().model()->index(0, SectionOf(kind));
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString().toStdString(), longName);
  }
  EXPECT_EQ(grid().textElideMode(), Qt::ElideMiddle);
  // A name longer than the grid is wide gets a bounded column: the other columns keep their room.
  AddItem(std::string(400, 'x') + ".txt");
  EXPECT_LE(Width(TColumnKind::NewName), grid().viewport()->width() / 2);
  EXPECT_GE(Width(TColumnKind::NewName), needed);
  // The last column takes the rest.
  EXPECT_TRUE(grid().horizontalHeader()->stretchLastSection());
}

TEST_F(LayoutColumnsTest, AColumnTheUserSizedKeepsItsWidth) {
  AddItem("a.txt");
  grid().horizontalHeader()->resizeSection(SectionOf(TColumnKind::NewName), 90);
  EXPECT_EQ(Config().FileColumns.FindKind(TColumnKind::NewName)->Width(), 90);
  AddItem("a much longer name than ninety pixels can show.txt");
  EXPECT_EQ(Width(TColumnKind::NewName), 90);
  // A width stored in the settings is one the user set.
  Config().FileColumns.FindKind(TColumnKind::Name)->SetWidth(120);
  window->ListHelper().RebuildGridColumns();
  AddItem("a rather long original name of a file that would need more room.txt");
  EXPECT_EQ(Width(TColumnKind::Name), 120);
}

TEST_F(GuiTest, TheErrorDialogShowsTheNameOfALongPath) {
  TBatchList items;
  const std::string folder = "/home/ana/Pictures/2023 Lisbon/selected for the album/second round/";
  items.Add(std::make_unique<TRenInfo>(folder + "IMG_0415.JPG", true)).SetErrorCode(105);
  items.Add(std::make_unique<TRenInfo>(folder + "IMG_0416.JPG", true)).SetErrorCode(100);
  TProgressError dialog(items, 1);
  dialog.show();
  Settle();
  ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 1);
  const QTreeWidgetItem& row = *dialog.ListView1->topLevelItem(0);
  EXPECT_EQ(row.toolTip(0).toStdString(), folder + "IMG_0415.JPG");
  // Cut in the middle at the column's width, the name at the end stays whole.
  const QString shown = dialog.ListView1->fontMetrics().elidedText(row.text(0), Qt::ElideMiddle,
                                                                    dialog.ListView1->columnWidth(0) - 12);
  EXPECT_TRUE(shown.endsWith("IMG_0415.JPG")) << shown.toStdString();
  EXPECT_EQ(dialog.ListView1->textElideMode(), Qt::ElideMiddle);
  EXPECT_THAT(LayoutFaults(dialog), testing::IsEmpty());
}

// Every dialog at its minimum size shows all of its controls and captions whole, also in the longest language.
TEST_F(GuiTest, DialogsHoldAtTheirMinimumSize) {
  static TColumnList columns = TColumnList::CreateCompact();
  static QLineEdit patternTarget;
  TBatchList items;
  items.Add(std::make_unique<TRenInfo>("/p/IMG_0001.JPG", true)).SetErrorCode(105);
  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.push_back(std::make_unique<TProgressError>(items, 1));
  dialogs.push_back(std::make_unique<TPreRenaming>(1));
  dialogs.push_back(std::make_unique<TUndoBatchForm>());
  dialogs.push_back(std::make_unique<TCustomizeCols>(columns, true));
  dialogs.push_back(std::make_unique<TfrmBatchMethodCondition>());
  dialogs.push_back(std::make_unique<TfrmNameCollisionRule>());
  dialogs.push_back(std::make_unique<TfrmPattern>(&patternTarget));
  dialogs.push_back(std::make_unique<TGPSValuesForm>(items));
  // The progress dialog at its end, with the choice of what to add and its check box.
  auto progress = std::make_unique<TProgress>();
  progress->Start(1);
  progress->ItemDone(*items.Items()[0]);
  progress->ShowBatchResult();
  dialogs.push_back(std::move(progress));
  for (const bool pseudo : {false, true}) {
    if (pseudo) test::UsePseudoTranslation();
    for (const auto& dialog : dialogs) {
      SCOPED_TRACE(dialog->objectName().toStdString() + (pseudo ? " in pseudo-English" : ""));
      dialog->show();
      Settle();
      dialog->resize(dialog->minimumSize());
      Settle();
      EXPECT_FALSE(dialog->minimumSize().isEmpty());
      EXPECT_THAT(LayoutFaults(*dialog), testing::IsEmpty());
      EXPECT_THAT(CutControls(*dialog), testing::IsEmpty());
    }
  }
  SetGuiLanguage("en");
}

}  // namespace
}  // namespace qorv
