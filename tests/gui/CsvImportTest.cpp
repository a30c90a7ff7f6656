#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <filesystem>

#include "GuiTestSupport.h"
#include "core/BatchList.h"
#include "core/Config.h"
#include "core/RenInfo.h"
#include "engine/BatchMethod_List.h"
#include "gui/dialogs/CSVImport.h"
#include "gui/dialogs/CSVImportData.h"
#include "gui/main/TQorvMain.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using CsvImportTest = GuiTest;

TEST_F(CsvImportTest, NameRowsLookUpOriginalsAndKeepTheLastPartOfNewNames) {
  const fs::path base = test::NewTempDir("base");
  test::WriteFileBytes(base / "a.txt", "x");
  fs::create_directories(base / "dir");
  const std::string baseText = base.string();
  TCsvNameOptions options;
  options.BaseFolder = baseText;  // without a trailing slash: one is put in between
  const std::vector<TCsvNameRow> rows =
      ParseCsvNames({"a.txt;x/y/new a.txt", "b.txt;new b", ";orphan", baseText + "/a.txt;c:\\d\\e.txt", "dir"}, options);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].FullPath, baseText + "/a.txt");
  EXPECT_EQ(rows[0].NewName, "new a.txt");
  EXPECT_EQ(rows[0].Status, 100);
  EXPECT_EQ(rows[1].Status, 107);
  EXPECT_TRUE(rows[1].Checked);
  // A row without an original is never checked and names no path, or the base folder itself would be renamed.
  EXPECT_FALSE(rows[2].Checked);
  EXPECT_EQ(rows[2].FullPath, "");
  EXPECT_EQ(rows[2].Status, 0);
  EXPECT_EQ(rows[3].FullPath, baseText + "/a.txt") << "an original with a folder part is taken as it is";
  EXPECT_EQ(rows[3].NewName, "e.txt");
  EXPECT_EQ(rows[4].NewName, "");
  EXPECT_EQ(rows[4].Status, 107) << "a folder is no file";
  options.FolderMode = true;
  EXPECT_EQ(ParseCsvNames({"dir"}, options)[0].Status, 100);

  options.NewColumn = 0;
  options.Header = true;
  EXPECT_TRUE(ParseCsvNames({"only a header"}, options).empty());
  options.Header = false;
  EXPECT_EQ(ParseCsvNames({"a.txt;new"}, options)[0].NewName, "");
}

TEST_F(CsvImportTest, DataTableCaptionsRowsAndTooManyColumns) {
  TCsvDataTable table;
  ParseCsvData({"a;b", "1;2"}, ";", true, table);
  EXPECT_EQ(table.Captions, (V{"1: a", "2: b"}));
  EXPECT_EQ(table.Rows, (std::vector<V>{{"1", "2"}}));
  ParseCsvData({"a;b", "1;2;3"}, "", false, table);
  EXPECT_EQ(table.Captions, (V{"1", "2"}));
  EXPECT_EQ(table.Rows.size(), 2u);

  std::string wide = "x";
  for (int i = 1; i < 2049; ++i) wide += ";x";
  try {
    ParseCsvData({"a", wide, "b"}, ";", false, table);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Too many columns: 2049. Maximum is 2048");
  }
  EXPECT_EQ(table.Rows, (std::vector<V>{{"a"}})) << "the rows before the wide line stay";
}

TEST_F(CsvImportTest, DataDialogFillsItemsInOrderAndKeepsItsSettingsAfterCancel) {
  const fs::path dir = test::NewTempDir("data");
  test::WriteFileBytes(dir / "v.csv", "a,b\n1,2\n3,4\n");
  TBatchList items;
  for (const char* path : {"/n/one", "/n/two", "/n/three"}) items.Add(std::make_unique<TRenInfo>(path, true));
  items.GetItem(2).Extra().ListValues = {"kept"};
  {
    TfrmCSVImportData dialog(items);
    dialog.edtColumnSeparator->setText(",");
    dialog.edtFilename->setText(QString::fromStdString((dir / "v.csv").string()));
    dialog.LoadFile();
    EXPECT_EQ(dialog.lstCSV->topLevelItemCount(), 3);
    ASSERT_TRUE(dialog.btnOK->isEnabled());
    dialog.btnOK->click();
  }
  EXPECT_EQ(items.GetItem(0).Extra().ListValues, (V{"a", "b"}));
  EXPECT_EQ(items.GetItem(1).Extra().ListValues, (V{"1", "2"}));
  EXPECT_EQ(items.GetItem(2).Extra().ListValues, (V{"3", "4"}));
  EXPECT_EQ(Config().CsvImportSeparator, ",");
  {
    TfrmCSVImportData dialog(items);
    EXPECT_EQ(dialog.edtColumnSeparator->text(), ",");
    dialog.chkFirstLineHeader->setChecked(true);
    dialog.edtFilename->setText(QString::fromStdString((dir / "missing.csv").string()));
    dialog.LoadFile();
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    dialog.btnCancel->click();
  }
  EXPECT_TRUE(Config().CsvImportHeader);
}

TEST_F(CsvImportTest, FilesFromCsvAddTheFoundOriginalsAndAListMethod) {
  const fs::path dir = test::NewTempDir("names");
  test::WriteFileBytes(dir / "a.txt", "x");
  test::WriteFileBytes(dir / "c.txt", "x");
  test::WriteFileBytes(dir / "list.csv", "a.txt;A new.txt\nb.txt;B new.txt\nc.txt\n");
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  services.OnDialog = [&](QDialog& dialog) {
    auto& import = dynamic_cast<TfrmCSVImport&>(dialog);
    import.edtBaseFolder->setText(QString::fromStdString(dir.string()));
    import.edtFilename->setText(QString::fromStdString((dir / "list.csv").string()));
    import.LoadFile();
    EXPECT_EQ(import.lstCSV->topLevelItemCount(), 3);
    return int(QDialog::Accepted);
  };
  window.Adder().mniImportFilesCSVFileClick();
  ASSERT_EQ(window.FilesList.GetCount(), 2);
  EXPECT_EQ(window.FilesList.GetItem(1).Filename(), (dir / "c.txt").string());
  ASSERT_EQ(window.Methods().MethodList.Count(), 1);
  const auto* list = dynamic_cast<const TBatchMethodList*>(window.Methods().MethodList.Methods()[0]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->NewNames, (V{"A new.txt", ""}));
  EXPECT_EQ(list->ApplyTo, TApplyTo::NameAndExtension);
  EXPECT_EQ(Config().CsvImportBaseFolder, dir.string());
}

}  // namespace
}  // namespace qorv
