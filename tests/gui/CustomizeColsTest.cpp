/*
 * Works the dialog that chooses and orders columns, through its buttons and boxes. Entries gives
 * the columns behind the rows of either list, which shows the dialog's own state, while the
 * TColumnList handed in shows what was taken over. The two differ until OK is clicked, so the
 * tests look at both sides. The second argument of the dialog tells whether the columns are for
 * files or for folders.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "items/Column.h"
#include "gui/dialogs/CustomizeCols.h"

namespace qorv {
namespace {

using CustomizeColsTest = GuiTest;

// This overload reads the pointers that Entries returns and the next one reads a column list, so
// that both sides can be compared as plain lists of kinds. None of the pointers may be null.
std::vector<TColumnKind> Kinds(const std::vector<const TColumn*>& columns) {
  std::vector<TColumnKind> kinds;
  for (const TColumn* column : columns) kinds.push_back(column->Kind());
  return kinds;
}

std::vector<TColumnKind> Kinds(const TColumnList& columns) {
  std::vector<TColumnKind> kinds;
  for (const auto& column : columns) kinds.push_back(column->Kind());
  return kinds;
}

TEST_F(CustomizeColsTest, RemovingEverythingLeavesTheFilenameColumn) {
  TColumnList columns = TColumnList::CreateCompact();
  TCustomizeCols dialog(columns, true);
  dialog.findChild<QPushButton*>("btnRemoveAll")->click();
  EXPECT_EQ(dialog.lstColumns->count(), 0);
  dialog.findChild<QPushButton*>("btnOK")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // An empty choice is accepted, but the list does not stay empty: the Name column is put in, so
  // there is something left to show.
  EXPECT_EQ(Kinds(columns), std::vector<TColumnKind>{TColumnKind::Name});
}

TEST_F(CustomizeColsTest, UnregisteredMetadataColumnStays) {
  TColumnList columns = TColumnList::CreateCompact();
  columns.Add(TColumn(TColumnKind::Meta, "Never:Registered"));
  TCustomizeCols dialog(columns, true);
  const auto chosen = dialog.Entries(*dialog.lstColumns);
  // The compact set has four columns and the added one makes five. The dialog must not drop a
  // field just because nothing has registered it.
  ASSERT_EQ(chosen.size(), 5u);
  EXPECT_EQ(chosen.back()->Field(), "Never:Registered");
  dialog.findChild<QPushButton*>("btnOK")->click();
  ASSERT_EQ(columns.Count(), 5u);
  EXPECT_EQ(columns[4].Field(), "Never:Registered");
}

TEST_F(CustomizeColsTest, FoldersAreNotOfferedExtensionOrSize) {
  TColumnList columns;
  TCustomizeCols dialog(columns, false);
  const auto offered = Kinds(dialog.Entries(*dialog.lstUnselected));
  EXPECT_EQ(std::count(offered.begin(), offered.end(), TColumnKind::Extension), 0);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), TColumnKind::Size), 0);
  // No column is chosen yet, so the left list holds the whole offer, and its size can be compared
  // with the full default set for folders.
  EXPECT_EQ(offered.size(), TColumnList::CreateDefault(true).Count());
  TColumnList fileColumns;
  TCustomizeCols files(fileColumns, true);
  const auto fileOffered = Kinds(files.Entries(*files.lstUnselected));
  // The same question for files shows that Size is held back because of the folders and is not
  // missing altogether.
  EXPECT_EQ(std::count(fileOffered.begin(), fileOffered.end(), TColumnKind::Size), 1);
}

// Widths clamp to 30..1000; text that is not a whole number changes nothing and raises nothing.
TEST_F(CustomizeColsTest, WidthEdit) {
  TColumnList columns = TColumnList::CreateCompact();
  TCustomizeCols dialog(columns, true);
  // The width box edits the current row, so a row has to be chosen before anything is typed.
  dialog.lstColumns->setCurrentRow(1);
  EXPECT_EQ(dialog.edtColumnWidth->text(), QString::number(columns[1].Width()));
  dialog.edtColumnWidth->clear();
  // Each key is handled at once: "5" is raised to the minimum of 30, and "5x" is no number, so the
  // 30 stays.
  QTest::keyClicks(dialog.edtColumnWidth, "5");
  QTest::keyClicks(dialog.edtColumnWidth, "x");
  EXPECT_EQ(dialog.Entries(*dialog.lstColumns)[1]->Width(), 30);
  // Clearing the box leaves an empty text, which is no whole number either and does not raise an
  // error.
  dialog.edtColumnWidth->clear();
  QTest::keyClicks(dialog.edtColumnWidth, "2500");  // three characters at most: 250
  EXPECT_EQ(dialog.edtColumnWidth->text(), "250");
  EXPECT_EQ(dialog.Entries(*dialog.lstColumns)[1]->Width(), 250);
  EXPECT_EQ(services.Count("error"), 0);
  dialog.findChild<QPushButton*>("btnOK")->click();
  EXPECT_EQ(columns[1].Width(), 250);
}

TEST_F(CustomizeColsTest, OrderDefaultAndCancel) {
  TColumnList columns = TColumnList::CreateDefault(false);
  const std::size_t count = columns.Count();
  TCustomizeCols dialog(columns, true);
  EXPECT_EQ(dialog.lstColumns->count(), static_cast<int>(count));
  dialog.lstColumns->setCurrentRow(2);  // Path
  dialog.findChild<QPushButton*>("btnTop")->click();
  // Moving up from the first place must neither wrap round to the end nor lose the selection.
  dialog.findChild<QPushButton*>("btnUp")->click();  // already first: nothing
  EXPECT_EQ(dialog.Entries(*dialog.lstColumns)[0]->Kind(), TColumnKind::Path);
  EXPECT_EQ(dialog.lstColumns->currentRow(), 0);
  dialog.findChild<QPushButton*>("btnBottom")->click();
  EXPECT_EQ(dialog.Entries(*dialog.lstColumns).back()->Kind(), TColumnKind::Path);
  dialog.findChild<QPushButton*>("btnDefault")->click();
  // The default replaces the whole choice, including the moved Path, with these four columns.
  // Adding one from the left list then makes five.
  EXPECT_EQ(Kinds(dialog.Entries(*dialog.lstColumns)),
            (std::vector<TColumnKind>{TColumnKind::Name, TColumnKind::NewName, TColumnKind::Path, TColumnKind::Error}));
  dialog.lstUnselected->setCurrentRow(0);
  dialog.findChild<QPushButton*>("btnAdd")->click();
  EXPECT_EQ(dialog.lstColumns->count(), 5);
  dialog.findChild<QPushButton*>("btnCancel")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Everything above worked on the dialog's own entries. After Cancel the list passed in still has
  // its old number of columns.
  EXPECT_EQ(columns.Count(), count);  // untouched
}

}  // namespace
}  // namespace qorv
