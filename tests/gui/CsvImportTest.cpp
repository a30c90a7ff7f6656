/*
 * Drives the CSV dialogs from reading a file to what an import leaves behind. LoadFile reads the
 * named file and fills the preview, letting events run meanwhile, which the first two tests use to
 * cancel a read or to choose another file during it. The others follow the rows into the items of
 * a batch list, or through the main window into added files and a list method. Timing is steered
 * by static settings that all dialogs share.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "settings/Config.h"
#include "items/RenInfo.h"
#include "engine/BatchMethod_List.h"
#include "gui/dialogs/CSVImport.h"
#include "gui/dialogs/CSVImportData.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using CsvImportTest = GuiTest;

// A file that takes long shows its progress, and Cancel leaves the preview empty; the rows of a file of millions
// of empty lines are all there.
TEST_F(CsvImportTest, LongFilesShowProgressAndCanBeCancelled) {
  const fs::path dir = test::NewTempDir("long");
  test::WriteFileBytes(dir / "lines.csv", std::string(3 << 19, '\n'));
  // The delay is static and would hold for later dialogs too, so the old value is kept and put
  // back after the second load. With 0 the progress shows without the read having to be slow.
  const int showAfter = TCsvLoadProgress::ShowAfterMs;
  TCsvLoadProgress::ShowAfterMs = 0;
  TfrmCSVImport dialog;
  dialog.edtFilename->setText(QString::fromStdString((dir / "lines.csv").string()));
  dialog.LoadFile();
  EXPECT_EQ(dialog.lstCSV->model()->rowCount(), 3 << 19);
  // Rows alone do not allow the import: all of these are empty, so OK stays off.
  EXPECT_FALSE(dialog.btnOK->isEnabled());

  bool shown = false;
  // The timer has to be set before LoadFile, which does not return until its read ends. It fires
  // from the events that LoadFile lets run, and finds the progress dialog by its object name.
  QTimer::singleShot(0, &dialog, [&] {
    auto* progress = dialog.findChild<QProgressDialog*>("CsvLoadProgress");
    shown = progress && progress->isVisible();
    if (progress) progress->cancel();
  });
  dialog.LoadFile();
  TCsvLoadProgress::ShowAfterMs = showAfter;
  EXPECT_TRUE(shown);
  // The rows of the first, complete load are gone as well, so a cancelled read does not leave an
  // older preview standing.
  EXPECT_EQ(dialog.lstCSV->model()->rowCount(), 0);
  EXPECT_EQ(dialog.findChild<QProgressDialog*>("CsvLoadProgress"), nullptr) << "gone with its run";
}

// A file chosen while another is being read (events run meanwhile) is loaded once that read is over, which works
// on the text the new file replaces.
TEST_F(CsvImportTest, FileChosenDuringAReadWaitsForIt) {
  const fs::path dir = test::NewTempDir("reread");
  test::WriteFileBytes(dir / "lines.csv", std::string(3 << 19, '\n'));
  test::WriteFileBytes(dir / "two.csv", "a\nb\n");
  TfrmCSVImport dialog;
  dialog.edtFilename->setText(QString::fromStdString((dir / "lines.csv").string()));
  dialog.LoadFile();
  // The overrides come after the first load. With no delay left, the load of two.csv falls due as
  // soon as ParseFile lets events run, which is the clash to be tested.
  TDebounceTimer::SetIntervalOverride(0);
  TTimeSlice::SetIntervalOverride(0);
  dialog.edtFilename->setText(QString::fromStdString((dir / "two.csv").string()));
  dialog.ParseFile();
  EXPECT_EQ(dialog.lstCSV->model()->rowCount(), 3 << 19);
  // The postponed load comes from the event loop, so the test has to keep it running until the two
  // rows appear.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lstCSV->model()->rowCount() == 2; }));
}

TEST_F(CsvImportTest, DataDialogFillsItemsInOrderAndKeepsItsSettingsAfterCancel) {
  const fs::path dir = test::NewTempDir("data");
  test::WriteFileBytes(dir / "v.csv", "a,b\n1,2\n3,4\n");
  TBatchList items;
  for (const char* path : {"/n/one", "/n/two", "/n/three"}) items.Add(std::make_unique<TRenInfo>(path, true));
  // The third item already has a value, to show that the import replaces it instead of adding to
  // it.
  items.GetItem(2).Extra().ListValues = {"kept"};
  {
    TfrmCSVImportData dialog(items);
    dialog.edtColumnSeparator->setText(",");
    dialog.edtFilename->setText(QString::fromStdString((dir / "v.csv").string()));
    dialog.LoadFile();
    EXPECT_EQ(dialog.lstCSV->model()->rowCount(), 3);
    ASSERT_TRUE(dialog.btnOK->isEnabled());
    dialog.btnOK->click();
  }
  // Rows go to items by position. The header box is not ticked, so "a,b" is data and belongs to
  // the first item.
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
  // The dialog was cancelled and its file was missing, yet the ticked header box is remembered.
  EXPECT_TRUE(Config().CsvImportHeader);
}

TEST_F(CsvImportTest, FilesFromCsvAddTheFoundOriginalsAndAListMethod) {
  const fs::path dir = test::NewTempDir("names");
  // There is no b.txt, so the row naming it has to be passed over.
  test::WriteFileBytes(dir / "a.txt", "x");
  test::WriteFileBytes(dir / "c.txt", "x");
  // The last row would rename a.txt to renamed.txt if the zero bytes cut its texts short.
  test::WriteFileBytes(dir / "list.csv",
                       "a.txt;A new.txt\nb.txt;B new.txt\nc.txt\n" + std::string("a\0-b.txt;renamed\0.txt\n", 22));
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  // The handler stands in for running the dialog and has to be set before the menu click. The cast
  // to a reference throws if some other dialog is opened.
  services.OnDialog = [&](QDialog& dialog) {
    auto& import = dynamic_cast<TfrmCSVImport&>(dialog);
    import.edtBaseFolder->setText(QString::fromStdString(dir.string()));
    import.edtFilename->setText(QString::fromStdString((dir / "list.csv").string()));
    import.LoadFile();
    EXPECT_EQ(import.lstCSV->model()->rowCount(), 4);
    return int(QDialog::Accepted);
  };
  window.Adder().mniImportFilesCSVFileClick();
  ASSERT_EQ(window.FilesList().GetCount(), 2);
  EXPECT_EQ(window.FilesList().GetItem(1).Filename(), (dir / "c.txt").string());
  ASSERT_EQ(window.Methods().MethodList().Count(), 1);
  const auto* list = dynamic_cast<const TBatchMethodList*>(window.Methods().MethodList().Methods()[0].get());
  ASSERT_NE(list, nullptr);
  // The names run parallel to the added files. Nothing is kept for the missing b.txt, or its name
  // would land on c.txt, and c.txt gets an empty one because its row has no second column.
  EXPECT_EQ(list->NewNames, (V{"A new.txt", ""}));
  EXPECT_EQ(list->ApplyTo, TApplyTo::NameAndExtension);
  EXPECT_EQ(Config().CsvImportBaseFolder, dir.string());
  // The add ends with the preview of the imported names.
  EXPECT_EQ(window.FilesList().GetItem(0).NewName, "A new.txt");
}

}  // namespace
}  // namespace qorv
