/*
 * Runs the batch metadata form on temporary files against a fake ExifTool whose stored tags can be
 * read back after a write. A test fills list_, hands its item pointers to a form, calls Fill and
 * then SelectField, edits the new values in the panels and starts the batch. Results are checked
 * in three places: the status label of a row, the tag store and the messages recorded by services.
 * The last test goes through OpenMetadataBatch instead, which decides from the list whether the
 * form opens at all.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "gui/app/Colors.h"
#include "gui/dialogs/MetaDataBatchFormU.h"
#include "gui/dialogs/MetaDataBatchPanel.h"
#include "gui/main/ToolDialogs.h"
#include "support/FakeExifTool.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// The fake ExifTool with a value store: each file's tags live in store/<name>.
class MetaDataBatchTest : public GuiTest {
 protected:
  // The writable fields are written to the program's folder before a form exists. Keywords is left
  // out on purpose, so a test can show that a field the files have but cannot be written is not
  // offered.
  MetaDataBatchTest() {
    test::WriteFileBytes(exifTool_.Program / "writeable.txt", "Title\nAuthor\nSubject\n");
    files_ = test::NewTempDir("files");
  }
  // A file with its stored tags.
  void AddFile(const std::string& name, const std::string& tags) {
    test::WriteFileBytes(files_ / name, "%PDF-1.4");
    exifTool_.Store(name, tags);
    list_.AddFile((files_ / name).string());
  }
  // Copies the pointers and not the items, so a value that a form writes can be checked through
  // list_ afterwards. The list has to keep its items for as long as the form is in use.
  std::vector<TRenInfo*> Items() const { return {list_.Items().begin(), list_.Items().end()}; }
  // N files with Title "Old <i>".
  void AddTitled(int n) {
    for (int i = 0; i < n; ++i) AddFile("f" + std::to_string(i) + ".pdf", "-Title=Old " + std::to_string(i) + "\n");
  }
  std::string Stored(const std::string& name) const { return exifTool_.Stored(name); }
  static std::string Status(const TMetaDataBatchPanel& row) { return row.lblStatus->text().toStdString(); }

  test::TFakeExifToolStore exifTool_;
  fs::path files_;
  TBatchList list_;
};

TEST_F(MetaDataBatchTest, FieldListHoldsWritableFieldsThatItemsHave) {
  // Keywords is on both files but not writable, and Subject is writable but on neither file, so
  // both drop out. Author is on one file alone, which is enough for it to be offered.
  AddFile("a.pdf", "-Title=Alpha\n-Keywords=k\n-Author=Ann\n");
  AddFile("b.pdf", "-Keywords=k\n");
  TMetaDataBatchForm form(Items());
  form.Fill();
  ASSERT_EQ(form.Panels().size(), 2u);
  std::vector<std::string> fields;
  for (int i = 0; i < form.cbMetaDataField->count(); ++i) fields.push_back(form.cbMetaDataField->itemText(i).toStdString());
  EXPECT_EQ(fields, (std::vector<std::string>{"Author", "Title"}));
  EXPECT_EQ(form.cbMetaDataField->currentIndex(), -1);
  EXPECT_FALSE(form.btnStart->isEnabled());
  const TMetaDataBatchPanel& a = *form.Panels()[0];
  EXPECT_EQ(a.edtFileName->text(), "a.pdf");
  EXPECT_FALSE(a.edtNewValue->isEnabled());

  form.SelectField("Title");
  EXPECT_TRUE(form.btnStart->isEnabled());
  EXPECT_EQ(a.edtCurrentValue->text(), "Alpha");
  EXPECT_EQ(a.edtNewValue->text(), "Alpha");
  EXPECT_TRUE(a.edtNewValue->isEnabled());
  // b.pdf has no Title: its row stays in the form, with both values empty.
  EXPECT_EQ(form.Panels()[1]->edtCurrentValue->text(), "");
  EXPECT_EQ(form.Panels()[1]->edtNewValue->text(), "");
}

TEST_F(MetaDataBatchTest, CopyValueToRows) {
  AddTitled(3);
  TMetaDataBatchForm form(Items());
  form.Fill();
  form.SelectField("Title");
  const auto& rows = form.Panels();
  auto values = [&rows] {
    std::string text;
    for (const auto* row : rows) text += row->edtNewValue->text().toStdString() + "|";
    return text;
  };
  // Triggers a row's menu action by position: 0 copies its value to all rows, 1 to the rows above
  // and 2 to the rows below. A new or moved menu entry shifts these numbers.
  auto menu = [](TMetaDataBatchPanel& row, int entry) { row.mnuAction->actions()[entry]->trigger(); };
  rows[0]->edtNewValue->setText("  First ");
  menu(*rows[0], 1);  // above the first: nothing
  // With no row to copy to, the source keeps its blanks too. The copy from the same row further
  // down trims them, in the source as well as in the targets.
  EXPECT_EQ(values(), "  First |Old 1|Old 2|");
  rows[2]->edtNewValue->setText("Last");
  menu(*rows[2], 2);  // below the last: nothing
  EXPECT_EQ(values(), "  First |Old 1|Last|");
  menu(*rows[0], 2);
  EXPECT_EQ(values(), "First|First|First|");
  rows[1]->edtNewValue->setText("Mid");
  menu(*rows[1], 1);
  EXPECT_EQ(values(), "Mid|Mid|First|");
  menu(*rows[2], 0);
  EXPECT_EQ(values(), "First|First|First|");
}

// 10 rows: 7 written, 2 unchanged (one with blanks around the old value), 1 that the file refuses.
TEST_F(MetaDataBatchTest, WritesChangedRowsAndVerifies) {
  AddTitled(10);
  exifTool_.Refuse("f9.pdf");
  TMetaDataBatchForm form(Items());
  form.Fill();
  form.SelectField("Title");
  const auto& rows = form.Panels();
  for (int i = 0; i < 7; ++i) rows[static_cast<std::size_t>(i)]->edtNewValue->setText("New " + QString::number(i));
  // Blanks at the ends do not count as a change: "  Old 8\t" is compared as "Old 8", so the row is
  // reported as unchanged and the store keeps the old text.
  rows[8]->edtNewValue->setText("  Old 8\t");
  rows[9]->edtNewValue->setText("New 9");
  form.btnStart->click();

  // A refused write raises no error message. It shows in the summary's error count and in the
  // status of its own row, here row 9.
  EXPECT_EQ(services.Count("error"), 0) << services.Last("error").toStdString();
  EXPECT_EQ(services.Last("info"), "Batch write completed.\n\n10 items processed.\n7 OK.\n2 not changed.\n1 error.");
  EXPECT_EQ(Stored("f3.pdf"), "-Title=New 3\n");
  EXPECT_EQ(Stored("f8.pdf"), "-Title=Old 8\n");
  // A successful write also updates the item in memory, not just the stored tags.
  EXPECT_EQ(list_.GetItem(3).ExifToolValue("title"), "New 3");
  EXPECT_EQ(Status(*rows[0]), "OK");
  EXPECT_EQ(rows[0]->lblStatus->palette().color(rows[0]->lblStatus->foregroundRole()), AppColors().StatusColorOK);
  EXPECT_EQ(Status(*rows[7]), "No change");
  EXPECT_EQ(Status(*rows[8]), "No change");
  EXPECT_EQ(Status(*rows[9]), "Could not verify field write");
  EXPECT_EQ(rows[9]->lblStatus->palette().color(rows[9]->lblStatus->foregroundRole()), AppColors().StatusColorError);
  // One batch per opening.
  EXPECT_FALSE(form.btnStart->isEnabled());
  EXPECT_FALSE(form.cbMetaDataField->isEnabled());
  EXPECT_FALSE(rows[0]->edtNewValue->isEnabled());
  EXPECT_TRUE(form.btnCancelBatch->isHidden());
  EXPECT_FALSE(form.btnClose->isHidden());
}

// Cancel, and closing the window, stop before the next row; the summary counts what was done.
TEST_F(MetaDataBatchTest, CancelAndCloseStopAfterTheFirstRow) {
  AddTitled(3);
  for (const bool byClose : {false, true}) {
    TMetaDataBatchForm form(Items());
    form.Fill();
    form.SelectField("Title");
    // The two rounds need different texts because they share the files. The first leaves
    // "Cancelled" in f0.pdf, and the same text again would make row 0 "not changed" instead of OK.
    for (auto* row : form.Panels()) row->edtNewValue->setText(byClose ? "Closed" : "Cancelled");
    form.show();
    // Queued before StartBatch, which returns only when the batch has ended. The timer fires when
    // events are processed during the batch, so the stop request arrives while the first row is
    // being handled.
    QTimer::singleShot(0, &form, [&form, byClose] {
      if (byClose) {
        form.close();
      } else {
        form.btnCancelBatch->click();
      }
    });
    form.StartBatch();
    EXPECT_EQ(services.Last("info"), "Batch write completed.\n\n1 item processed.\n1 OK.\n0 not changed.\n0 errors.");
    EXPECT_EQ(Status(*form.Panels()[1]), "");
    EXPECT_EQ(Stored("f1.pdf"), "-Title=Old 1\n");
    // A close during the batch is put off: the window is still visible when StartBatch returns and
    // goes away once the pending events run. After a cancel it stays open.
    EXPECT_EQ(form.isVisible(), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.isVisible(), !byClose);
  }
}

TEST_F(MetaDataBatchTest, MissingExifToolStopsAtTheFirstRowWithoutSummary) {
  AddTitled(2);
  TMetaDataBatchForm form(Items());
  form.Fill();
  form.SelectField("Title");
  for (auto* row : form.Panels()) row->edtNewValue->setText("New");
  // Removed only after the form is filled and a field chosen, so the failure happens at the first
  // write and not while loading.
  fs::remove(exifTool_.Program / "exiftool");
  form.btnStart->click();
  EXPECT_EQ(services.Count("info"), 0);
  ASSERT_EQ(services.Count("error"), 1);
  EXPECT_TRUE(services.Last("error").contains("ExifTool not found")) << services.Last("error").toStdString();
  EXPECT_EQ(Status(*form.Panels()[0]), "");
  EXPECT_TRUE(form.btnCancelBatch->isHidden());
  EXPECT_FALSE(form.btnClose->isHidden());
  EXPECT_FALSE(form.btnStart->isEnabled());
}

TEST_F(MetaDataBatchTest, CommandChecksTheListFirst) {
  OpenMetadataBatch(nullptr, list_);
  EXPECT_EQ(services.Last("error"), "List is empty");
  AddFile("a.pdf", "");
  // The extensions are compared with their case, so ".pdf" and ".PDF" count as different.
  AddFile("b.PDF", "");
  OpenMetadataBatch(nullptr, list_);
  EXPECT_EQ(services.Last("error"), "All items in the list must have the same file extension");
  list_.Clear();
  test::WriteFileBytes(files_ / "a.jpg", "");
  list_.AddFile((files_ / "a.jpg").string());
  test::WriteFileBytes(files_ / "b.png", "");
  list_.AddFile((files_ / "b.png").string());
  OpenMetadataBatch(nullptr, list_);
  EXPECT_EQ(services.Last("error"), "All items in the list must have the same file extension");
  list_.Clear();
  test::WriteFileBytes(files_ / "a.txt", "");
  list_.AddFile((files_ / "a.txt").string());
  OpenMetadataBatch(nullptr, list_);
  EXPECT_EQ(services.Last("error"), "File format \".txt\" is not supported");
  EXPECT_EQ(services.Count("dialog"), 0);

  list_.Clear();
  AddFile("c.pdf", "");
  OpenMetadataBatch(nullptr, list_);
  // The two mixed lists give the same text, so Last alone could not tell the second refusal from
  // the first. The count proves that all four refusals raised a message and that the accepted list
  // raised none.
  EXPECT_EQ(services.Count("error"), 4);
  EXPECT_EQ(services.Count("dialog"), 1);
  EXPECT_EQ(services.Last("dialog"), "MetaDataBatchForm");
}

}  // namespace
}  // namespace qorv
