/*
 * Checks the two ways a parsed CSV table is put to use. In the first, each row pairs an original
 * file with a new name and gets a status and a check mark; in the second, rows become a data table
 * whose values are handed to items by position. The name tests touch real files in a temporary
 * folder, because the status depends on what exists on disk.
 */
#include "items/CsvImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Parse gives an empty result when a progress callback stops it; none is passed here, so the
// result is dereferenced directly. The table is a temporary that is gone once this returns.
TCsvNames Names(const std::string& text, const TCsvNameOptions& options) {
  return *TCsvNames::Make(*TCsvTable::Parse(text, options.Delimiter), options);
}

TEST(CsvImport, NameRowsLookUpOriginalsAndKeepTheLastPartOfNewNames) {
  const fs::path base = test::NewTempDir("base");
  test::WriteFileBytes(base / "a.txt", "x");
  fs::create_directories(base / "dir");
  const std::string baseText = base.string();
  TCsvNameOptions options;
  options.BaseFolder = baseText;  // without a trailing slash: one is put in between
  // Row 0 finds its file under the base folder, and its new name loses "x/y/". Row 1 names a file
  // that does not exist: it gets 107 yet stays checked. Row 3 shows that a backslash also ends a
  // folder part. All rows but the orphan are checked, hence 4 of 5.
  const TCsvNames rows =
      Names("a.txt;x/y/new a.txt\nb.txt;new b\n;orphan\n" + baseText + "/a.txt;c:\\d\\e.txt\ndir", options);
  ASSERT_EQ(rows.Count(), 5u);
  EXPECT_EQ(rows.FullPath(0), baseText + "/a.txt");
  EXPECT_EQ(rows.NewName(0), "new a.txt");
  EXPECT_EQ(rows.Status(0), 100);
  EXPECT_EQ(rows.Status(1), 107);
  EXPECT_TRUE(rows.Checked(1));
  // A row without an original is never checked and names no path, or the base folder itself would be renamed.
  EXPECT_FALSE(rows.Checked(2));
  EXPECT_FALSE(rows.Checkable(2));
  EXPECT_EQ(rows.FullPath(2), "");
  EXPECT_EQ(rows.Status(2), 0);
  EXPECT_EQ(rows.FullPath(3), baseText + "/a.txt") << "an original with a folder part is taken as it is";
  EXPECT_EQ(rows.NewName(3), "e.txt");
  EXPECT_EQ(rows.NewName(4), "");
  EXPECT_EQ(rows.Status(4), 107) << "a folder is no file";
  EXPECT_EQ(rows.CheckedCount(), 4u);
  // The same folder that was no file above is now a valid original.
  options.FolderMode = true;
  EXPECT_EQ(Names("dir", options).Status(0), 100);

  // A zero byte would cut the path or the new name short, so that another file is renamed: the row cannot go.
  for (const std::string& line : {std::string("a\0-b.txt;new.txt", 17), std::string("a.txt;renamed\0.txt", 19)}) {
    TCsvNames row = Names(line, options);
    EXPECT_FALSE(row.Checked(0));
    // Checking the row by hand must have no effect either.
    row.SetChecked(0, true);
    EXPECT_FALSE(row.Checked(0));
    EXPECT_EQ(row.Status(0), 102);
  }

  // Column 0 stands for no new-name column, so "new" in the last check is ignored.
  options.NewColumn = 0;
  options.Header = true;
  EXPECT_EQ(Names("only a header", options).Count(), 0u);
  options.Header = false;
  EXPECT_EQ(Names("a.txt;new", options).NewName(0), "");
}

TEST(CsvImport, DataTableCaptionsRowsAndTooManyColumns) {
  TCsvDataTable table;
  // Captions count from 1 and add the header text if there is one.
  ParseCsvData(*TCsvTable::Parse("a;b\n1;2", ";"), true, table);
  EXPECT_EQ(table.Captions, (V{"1: a", "2: b"}));
  ASSERT_EQ(table.RowCount, 1u);
  EXPECT_EQ(table.Row(0), (V{"1", "2"}));
  // The same table is filled again and must hold nothing of the earlier parse. Captions follow the
  // first line, so the three fields of the second row add no third caption.
  ParseCsvData(*TCsvTable::Parse("a;b\n1;2;3", ";"), false, table);
  EXPECT_EQ(table.Captions, (V{"1", "2"}));
  EXPECT_EQ(table.RowCount, 2u);

  // One "x" plus 2048 times ";x" makes 2049 fields, one above the limit.
  std::string wide = "x";
  for (int i = 1; i < 2049; ++i) wide += ";x";
  try {
    ParseCsvData(*TCsvTable::Parse("a\n" + wide + "\nb", ";"), false, table);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Too many columns: 2049. Maximum is 2048");
  }
  ASSERT_EQ(table.RowCount, 1u) << "the rows before the wide line stay";
  EXPECT_EQ(table.Row(0), V{"a"});
}

// Row n goes to item n as far as both go; the data import's header line is no row.
TEST(CsvImport, DataRowsBecomeTheItemsValuesInOrder) {
  // The items vector holds bare pointers, so this one must keep the objects alive.
  std::vector<std::unique_ptr<TRenInfo>> owned;
  std::vector<TRenInfo*> items;
  for (const char* path : {"/n/one", "/n/two", "/n/three"})
    items.push_back(owned.emplace_back(std::make_unique<TRenInfo>(path, true)).get());
  items[2]->Extra().ListValues = {"kept"};
  TCsvDataTable table;
  ParseCsvData(*TCsvTable::Parse("h1;h2\na;b\n1;2;3\n", ";"), true, table);
  AssignCsvData(items, table);
  EXPECT_EQ(items[0]->Extra().ListValues, (V{"a", "b"}));
  EXPECT_EQ(items[1]->Extra().ListValues, (V{"1", "2", "3"})) << "a line may hold more fields than the first";
  EXPECT_EQ(items[2]->Extra().ListValues, V{"kept"});

  // Four rows meet a span of two items: the surplus rows are dropped, and the third item, outside
  // the span, is not touched.
  ParseCsvData(*TCsvTable::Parse("x\ny\nz\nw", ";"), false, table);
  AssignCsvData(std::span(items).first(2), table);
  EXPECT_EQ(items[0]->Extra().ListValues, V{"x"});
  EXPECT_EQ(items[1]->Extra().ListValues, V{"y"});
  EXPECT_EQ(items[2]->Extra().ListValues, V{"kept"});
}

}  // namespace
}  // namespace qorv
