#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "items/Column.h"
#include "settings/Config.h"
#include "items/RenInfo.h"
#include "gui/app/Colors.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"

namespace qorv {
namespace {

// A grid over five items without disk ("a.txt" .. "e.txt") and the compact columns.
class ItemsListTest : public GuiTest {
 protected:
  ItemsListTest() {
    for (const char* name : {"a", "b", "c", "d", "e"})
      list.Add(std::make_unique<TRenInfo>(std::string("/p/") + name + ".txt", true));
    helper = new TItemsListHelper(grid);
    helper->SetOnChanged([this] { ++changed; });
    helper->SetColumns(&columns);
    helper->SetItems(&list);
    changed = 0;
    grid.resize(700, 300);
  }

  std::string Order() const {
    std::string result;
    for (const TRenInfo* item : list.Items()) result += item->Name();
    return result;
  }
  std::string Selection() const {
    std::string result;
    for (const auto& [first, last] : helper->SelectedRanges())
      for (int row = first; row <= last; ++row) result += list.GetItem(row).Name();
    return result;
  }
  void Select(std::initializer_list<int> rows) {
    grid.clearSelection();
    for (int row : rows) helper->SelectRows(row, row, false);
  }
  TItemsModel& model() const { return helper->Model(); }

  TBatchList list;
  TColumnList columns = TColumnList::CreateCompact();  // Filename, New Filename, Path, Error
  TItemsGrid grid;
  TItemsListHelper* helper = nullptr;
  int changed = 0;
};

TEST_F(ItemsListTest, RolesAndStatusColours) {
  TRenInfo& a = list.GetItem(0);
  TRenInfo& b = list.GetItem(1);
  TRenInfo& c = list.GetItem(2);
  TRenInfo& d = list.GetItem(3);
  TRenInfo& e = list.GetItem(4);
  a.SetErrorCode(127);
  b.SetErrorCode(105);
  c.SetErrorCode(128);
  d.SetErrorCode(100);
  d.NewPath = "/p/";
  d.NewName = "d.txt";  // unchanged
  e.FMarked = false;    // status 0: never ran
  const TAppColors& colors = AppColors();
  auto fg = [&](int row, int section) { return model().data(model().index(row, section), Qt::ForegroundRole); };
  EXPECT_EQ(fg(0, 1).value<QColor>(), colors.StatusColorNote);
  EXPECT_EQ(fg(1, 1).value<QColor>(), colors.StatusColorError);
  EXPECT_EQ(fg(2, 2).value<QColor>(), colors.StatusColorSpecialOK);
  EXPECT_EQ(fg(3, 2).value<QColor>(), colors.StatusColorUnchanged);  // New Filename
  EXPECT_FALSE(fg(3, 1).isValid());                                   // Filename: the view's own colour
  EXPECT_FALSE(fg(4, 1).isValid());

  EXPECT_EQ(model().columnCount(), 5);
  EXPECT_EQ(model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Filename");
  EXPECT_EQ(model().data(model().index(1, 1), Qt::DisplayRole).toString(), "b.txt");
  EXPECT_EQ(model().data(model().index(3, 2), Qt::DisplayRole).toString(), "d.txt");
  EXPECT_FALSE(model().data(model().index(4, 2), Qt::DisplayRole).isValid());  // unchecked: no new name
  EXPECT_EQ(model().data(model().index(4, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(model().data(model().index(1, 1), Qt::DecorationRole).isValid());  // offscreen has no icon theme

  int checks = 0;
  helper->SetOnCheckboxChanged([&] { ++checks; });
  EXPECT_TRUE(model().setData(model().index(4, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(e.FMarked);
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(model().flags(model().index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model().flags(model().index(0, 1)) & Qt::ItemIsUserCheckable);
}

TEST_F(ItemsListTest, FollowsTheListsChangeReports) {
  QSignalSpy inserted(&model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy moved(&model(), &QAbstractItemModel::rowsMoved);
  const std::filesystem::path dir = test::NewTempDir("add");
  test::WriteFileBytes(dir / "f.txt", "f");
  test::WriteFileBytes(dir / "g.txt", "g");
  list.AddPaths({(dir / "f.txt").string(), (dir / "g.txt").string()}, false, [](const EInvalidFileNameException&) {});
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(model().rowCount(), 7);
  list.Move(0, 6);
  EXPECT_EQ(moved.count(), 1);
  list.Delete(list.GetItem(0));
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(model().rowCount(), 6);
  EXPECT_EQ(model().data(model().index(5, 1), Qt::DisplayRole).toString(), "a.txt");
}

struct TMoveCase {
  const char* Name;
  std::vector<int> Selected;
  void (*Command)(TItemsListHelper&);
  const char* Order;
  const char* Selection;
};

// The selection gathers in its order; a run already at the top (bottom) stays; a drop inside the selected span or
// outside the rows moves nothing.
TEST_F(ItemsListTest, MovesTheSelection) {
  const TMoveCase cases[] = {
      {"up with the first two rows", {0, 1}, [](TItemsListHelper& h) { h.MoveSelectedUp(1); }, "abcde", "ab"},
      {"up", {1, 2}, [](TItemsListHelper& h) { h.MoveSelectedUp(1); }, "bcade", "bc"},
      {"up scattered", {1, 3}, [](TItemsListHelper& h) { h.MoveSelectedUp(1); }, "bdace", "bd"},
      {"up below a top run", {0, 2}, [](TItemsListHelper& h) { h.MoveSelectedUp(1); }, "acbde", "ac"},
      {"down with the last two rows", {3, 4}, [](TItemsListHelper& h) { h.MoveSelectedDown(1); }, "abcde", "de"},
      {"down scattered", {0, 2}, [](TItemsListHelper& h) { h.MoveSelectedDown(1); }, "bdace", "ac"},
      {"top", {2, 4}, [](TItemsListHelper& h) { h.MoveSelectedToTop(); }, "ceabd", "ce"},
      {"bottom", {0, 2}, [](TItemsListHelper& h) { h.MoveSelectedToBottom(); }, "bdeac", "ac"},
      {"drop above the first row", {2, 3}, [](TItemsListHelper& h) { h.DropAt(0); }, "cdabe", "cd"},
      {"drop below the selection", {0}, [](TItemsListHelper& h) { h.DropAt(3); }, "bcdae", "a"},
      {"drop inside the selected span", {1, 3}, [](TItemsListHelper& h) { h.DropAt(2); }, "abcde", "bd"},
      {"drop outside the rows", {1}, [](TItemsListHelper& h) { h.DropAt(-1); }, "abcde", "b"},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Back to a..e whatever the previous case left.
    std::vector<std::size_t> order(5);
    for (int i = 0; i < 5; ++i) order[static_cast<std::size_t>(list.GetItem(i).Name()[0] - 'a')] = i;
    list.Rearrange(order);
    Select({});
    for (int row : c.Selected) helper->SelectRows(row, row, false);
    c.Command(*helper);
    EXPECT_EQ(Order(), c.Order);
    EXPECT_EQ(Selection(), c.Selection);
  }
}

// After a drag that ended in a move, the table view empties every dragged cell of its selection (what it does for a
// move between views); the rows moved by the drop keep their checks and stay selected.
TEST_F(ItemsListTest, DraggedRowsKeepTheirChecksAndSelection) {
  ASSERT_TRUE(grid.dragDropOverwriteMode());
  const struct {
    int Target;
    const char* Order;
  } cases[] = {{0, "bdace"}, {4, "acebd"}, {-1, "abcde"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target);
    std::vector<std::size_t> order(5);
    for (int i = 0; i < 5; ++i) order[static_cast<std::size_t>(list.GetItem(i).Name()[0] - 'a')] = i;
    list.Rearrange(order);
    for (TRenInfo* item : list.Items()) item->FMarked = item->Name() != "d";
    Select({1, 3});
    helper->DropAt(c.Target);
    for (const QModelIndex& index : grid.selectionModel()->selectedIndexes()) {
      QMap<int, QVariant> roles = model().itemData(index);
      for (QVariant& value : roles) value = QVariant();
      model().setItemData(index, roles);
    }
    EXPECT_EQ(Order(), c.Order);
    EXPECT_EQ(Selection(), "bd");
    std::string checked;
    for (const TRenInfo* item : list.Items())
      if (item->FMarked) checked += item->Name();
    EXPECT_EQ(checked.size(), 4u);
    EXPECT_EQ(checked.find('d'), std::string::npos);
  }
}

TEST_F(ItemsListTest, DropsFromAnotherSourceAreRefused) {
  Select({3});
  QMimeData mime;
  mime.setData(TItemsModel::kRowsMimeType, {});
  const QPoint firstRow = grid.visualRect(model().index(0, 1)).center();
  QDropEvent drop(firstRow, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &drop);
  EXPECT_EQ(Order(), "abcde");
}

TEST_F(ItemsListTest, HeaderClicksSortAscendingThenDescending) {
  std::vector<std::size_t> order = {2, 0, 4, 1, 3};
  list.Rearrange(order);
  QHeaderView* header = grid.horizontalHeader();
  emit header->sectionClicked(1);
  EXPECT_EQ(Order(), "abcde");
  emit header->sectionClicked(1);
  EXPECT_EQ(Order(), "edcba");
  emit header->sectionClicked(3);  // Path: another column starts ascending (all equal: order kept)
  EXPECT_EQ(Order(), "edcba");
  emit header->sectionClicked(1);
  EXPECT_EQ(Order(), "abcde");
  EXPECT_EQ(changed, 4);
  emit header->sectionClicked(4);  // Error cannot be sorted
  EXPECT_EQ(Order(), "abcde");
  EXPECT_EQ(changed, 4);
}

TEST_F(ItemsListTest, SpaceTogglesTheCurrentRowOnce) {
  grid.show();
  grid.setFocus();
  grid.setCurrentIndex(model().index(1, 0));
  QSignalSpy repaint(&model(), &QAbstractItemModel::dataChanged);
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_FALSE(list.GetItem(1).FMarked);
  ASSERT_EQ(repaint.count(), 1);
  EXPECT_EQ(repaint.at(0).at(0).toModelIndex().row(), 1);
  EXPECT_EQ(repaint.at(0).at(1).toModelIndex().row(), 1);
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_TRUE(list.GetItem(1).FMarked);
}

TEST_F(ItemsListTest, OverrideEvaluatesThePatternPerSelectedRow) {
  Config().IncNrZeroPadding = false;
  Select({1, 2, 4});
  helper->OverrideNewName(" <Name>_x<Inc Nr> ");
  EXPECT_EQ(list.GetItem(0).NewNameOverride, "");
  EXPECT_EQ(list.GetItem(1).NewNameOverride, "b_x2");
  EXPECT_EQ(list.GetItem(2).NewNameOverride, "c_x3");
  EXPECT_EQ(list.GetItem(4).NewNameOverride, "e_x5");
}

TEST_F(ItemsListTest, RemovesTakeOnePassAndOneReset) {
  QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
  list.GetItem(1).FMarked = false;
  list.GetItem(3).FMarked = false;
  helper->RemoveMarked();
  EXPECT_EQ(Order(), "bd");
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model().rowCount(), 2);
  EXPECT_EQ(changed, 1);
  helper->RemoveUnmarked();
  EXPECT_EQ(Order(), "");
  helper->RemoveUnmarked();  // empty: nothing
  EXPECT_EQ(changed, 2);

  for (const char* name : {"/p/x.txt", "/p/y.txt", "/p/z.txt"}) list.Add(std::make_unique<TRenInfo>(name, true));
  helper->RefreshGrid();
  list.GetItem(0).NewPath = "/p/";
  list.GetItem(0).NewName = "x.txt";
  list.GetItem(1).NewPath = "/p/";
  list.GetItem(1).NewName = "renamed.txt";
  list.GetItem(2).NewPath = "/p/";
  list.GetItem(2).NewName = "z.txt";
  helper->RemoveUnchanged();
  EXPECT_EQ(Order(), "y");
  helper->RefreshGrid();
  Select({0});
  helper->RemoveSelected();
  EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(ItemsListTest, MarkingRepaintsWithoutLosingTheSelection) {
  Select({1, 3});
  QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
  helper->SetMarked(false, true);
  EXPECT_FALSE(list.GetItem(1).FMarked);
  EXPECT_TRUE(list.GetItem(2).FMarked);
  EXPECT_FALSE(list.GetItem(3).FMarked);
  helper->InverseMarks();
  EXPECT_TRUE(list.GetItem(1).FMarked);
  EXPECT_FALSE(list.GetItem(0).FMarked);
  helper->SetMarked(true, false);
  EXPECT_EQ(list.GetMarkedCount(), 5);
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(Selection(), "bd");
}

TEST_F(ItemsListTest, NarrowColumnsWidenToTheMinimumAndWidthsAreStored) {
  QHeaderView* header = grid.horizontalHeader();
  header->resizeSection(1, 20);
  EXPECT_EQ(header->sectionSize(1), TItemsListHelper::kMinColumnWidth);
  EXPECT_EQ(columns[0].Width(), TItemsListHelper::kMinColumnWidth);
  header->resizeSection(2, 222);
  EXPECT_EQ(columns[1].Width(), 222);
  EXPECT_EQ(header->sectionSize(0), TItemsListHelper::kCheckColumnWidth);
}

}  // namespace
}  // namespace qorv
