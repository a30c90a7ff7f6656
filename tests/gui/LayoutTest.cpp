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
#include <QTreeWidget>
#include <fmt/format.h>

#include "GuiTestSupport.h"
#include "engine/MethodRegistry.h"
#include "items/Config.h"
#include "items/RenInfo.h"
#include "gui/app/GuiHelper.h"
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

bool IsControl(const QWidget& w) {
  if (qobject_cast<const QScrollArea*>(&w)) return false;  // a holder of controls, not one
  if (auto* label = qobject_cast<const QLabel*>(&w)) return !label->text().isEmpty() || !label->pixmap().isNull();
  return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
         qobject_cast<const QProgressBar*>(&w) || qobject_cast<const QAbstractScrollArea*>(&w);
}

QString Name(const QWidget& w) {
  return QString("%1 '%2'").arg(w.metaObject()->className(), w.objectName().isEmpty() ? "?" : w.objectName());
}

// What the user sees of W: its rectangle in Top's coordinates, cut by every parent on the way.
QRect ShownRect(const QWidget& w, const QWidget& top) {
  QRect shown(w.mapTo(&top, QPoint(0, 0)), w.size());
  for (const QWidget* p = w.parentWidget(); p && p != &top; p = p->parentWidget())
    shown &= QRect(p->mapTo(&top, QPoint(0, 0)), p->size());
  return shown & top.rect();
}

// The faults of Top as it is laid out now: controls on view that overlap, and controls smaller than their minimum
// (a width the control chose itself to ignore does not count). Controls inside controls are their parts.
std::vector<std::string> LayoutFaults(const QWidget& top) {
  std::vector<const QWidget*> controls;
  for (const QWidget* w : top.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&top) || w->isWindow() || !IsControl(*w) || ShownRect(*w, top).isEmpty()) continue;
    bool part = false;
    for (const QWidget* p = w->parentWidget(); p && p != &top && !part; p = p->parentWidget()) part = IsControl(*p);
    if (!part) controls.push_back(w);
  }
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const QWidget& w = *controls[i];
    const QSizePolicy policy = w.sizePolicy();
    const int minWidth = w.minimumWidth() > 0 ? w.minimumWidth() : w.minimumSizeHint().width();
    const int minHeight = w.minimumHeight() > 0 ? w.minimumHeight() : w.minimumSizeHint().height();
    if ((policy.horizontalPolicy() != QSizePolicy::Ignored && w.width() < minWidth) ||
        (policy.verticalPolicy() != QSizePolicy::Ignored && w.height() < minHeight))
      faults.push_back(fmt::format("{} squashed to {}x{}, needs {}x{}", Name(w).toStdString(), w.width(), w.height(),
                                   minWidth, minHeight));
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const QRect overlap = ShownRect(w, top) & ShownRect(*controls[j], top);
      if (!overlap.isEmpty())
        faults.push_back(fmt::format("{} overlaps {}", Name(w).toStdString(), Name(*controls[j]).toStdString()));
    }
  }
  return faults;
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
      window->FilesList.Add(std::make_unique<TRenInfo>(fmt::format("/p/IMG_{:04}.JPG", i), true));
    window->ItemsHelper->RefreshGrid();
    for (const char* id : {"replace", "renumber", "add"}) window->Methods().AddNewMethod(*FindMethodClass(id), false);
    window->Methods().ToggleMethodExpanded(window->Methods().MethodList[0]);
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
    const QWidget& frame = *window->Methods().MethodList[0].Frame;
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
    window->FilesList.Add(std::make_unique<TRenInfo>("/p/" + name, true));
    window->ItemsHelper->RefreshGrid();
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
  window->ItemsHelper->RebuildGridColumns();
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

// Every dialog at its minimum size shows all of its controls whole.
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
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    dialog->show();
    Settle();
    dialog->resize(dialog->minimumSize());
    Settle();
    EXPECT_FALSE(dialog->minimumSize().isEmpty());
    EXPECT_THAT(LayoutFaults(*dialog), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace qorv
