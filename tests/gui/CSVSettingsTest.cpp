/*
 * Checks that the CSV settings dialog and the configuration agree in both directions, and that the
 * list export obeys what the dialog holds. The dialog tests set Config() first and build the form
 * afterwards, or change the form and read Config() once it is gone. The export tests queue a file
 * name as the answer to the save question, let a hook fill in and confirm the settings dialog, and
 * compare the bytes of the written file. Config() is the state shared by all of this, so a setting
 * confirmed in one export is still there for the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "items/Column.h"
#include "settings/Config.h"
#include "items/RenInfo.h"
#include "gui/app/GuiHelper.h"
#include "gui/dialogs/CSVSettingsU.h"

namespace qorv {
namespace {

using CSVSettingsTest = GuiTest;

// Encodings outside 0 to 3, here 7 and -1, fall back to index 0 and UTF-8. An empty delimiter
// becomes a semicolon, but an empty quote stays empty, because it means no quoting.
TEST_F(CSVSettingsTest, GettersReadTheSettings) {
  struct Case {
    int Encoding;
    const char* Delimiter;
    const char* Quote;
    TTextEncoding WantEncoding;
    int WantIndex;
    const char* WantDelimiter;
    const char* WantQuote;
  };
  const Case cases[] = {
      {0, ",", "\"", TTextEncoding::Utf8, 0, ",", "\""},
      {1, "", "", TTextEncoding::Utf16LE, 1, ";", ""},
      {2, "\t", "'", TTextEncoding::Ansi, 2, "\t", "'"},
      {3, "\xC3\xA9", "\xC2\xAB", TTextEncoding::Ascii, 3, "\xC3\xA9", "\xC2\xAB"},
      {7, ";", "\"", TTextEncoding::Utf8, 0, ";", "\""},
      {-1, ";", "\"", TTextEncoding::Utf8, 0, ";", "\""},
  };
  for (const Case& c : cases) {
    Config().CsvSettingsEncoding = c.Encoding;
    Config().CsvSettingsSeparator = c.Delimiter;
    Config().CsvSettingsQuote = c.Quote;
    // The two flags are opposites, so swapped getters would fail. For -1 the remainder is -1, not
    // 1, which is why the tests compare with 0: header off, quote all on.
    Config().CsvSettingsHeader = c.Encoding % 2 == 0;
    Config().CsvSettingsQuoteAll = c.Encoding % 2 != 0;
    TfrmCSVSettings form;
    EXPECT_EQ(form.GetEncoding(), c.WantEncoding) << c.Encoding;
    EXPECT_EQ(form.cbEncoding->currentIndex(), c.WantIndex) << c.Encoding;
    EXPECT_EQ(form.GetDelimiter(), c.WantDelimiter) << c.Encoding;
    EXPECT_EQ(form.GetQuoteChar(), c.WantQuote) << c.Encoding;
    EXPECT_EQ(form.GetHeaderRow(), c.Encoding % 2 == 0);
    EXPECT_EQ(form.GetQuoteAll(), c.Encoding % 2 != 0);
  }
}

// The inner block destroys the form before Config() is read, so the copy back has to be complete
// by then, even though the dialog was rejected.
TEST_F(CSVSettingsTest, CancelStillCopiesBack) {
  {
    TfrmCSVSettings form;
    form.cbEncoding->setCurrentIndex(1);
    form.edtDelimiter->setText(",");
    form.edtQuote->clear();
    form.chkHeaderRow->setChecked(false);
    form.chkQuoteAll->setChecked(true);
    form.btnCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(Config().CsvSettingsEncoding, 1);
  EXPECT_EQ(Config().CsvSettingsSeparator, ",");
  EXPECT_EQ(Config().CsvSettingsQuote, "");
  EXPECT_FALSE(Config().CsvSettingsHeader);
  EXPECT_TRUE(Config().CsvSettingsQuoteAll);
}

class CSVExportTest : public GuiTest {
 protected:
  CSVExportTest() {
    // One name with a space, one with a comma and one plain, to show which cells get quoted
    // without being asked to.
    for (const char* name : {"a b.jpg", "c,d.jpg", "e.jpg"}) list_.Add(std::make_unique<TRenInfo>("/photos/" + std::string(name), true));
  }
  // Exports with the settings dialog confirmed after Change.
  std::string Export(const std::function<void(TfrmCSVSettings&)>& change) {
    const auto file = test::NewTempDir("csv") / "list.csv";
    services.Answers.push_back(QString::fromStdString(file.string()));
    // The hook outlives this call, so it holds its own copy of the change function. OK is clicked
    // last, after the fields are filled.
    services.OnDialog = [change](QDialog& dialog) {
      auto& form = static_cast<TfrmCSVSettings&>(dialog);
      change(form);
      form.btnOK->click();
      return form.result();
    };
    SaveListToCSV(nullptr, columns_, list_);
    return std::filesystem::exists(file) ? test::ReadFileBytes(file) : "(none)";
  }

  TBatchList list_;
  TColumnList columns_ = TColumnList::CreateCompact();
};

TEST_F(CSVExportTest, HeaderAndOneLinePerItem) {
  const std::string text = Export([](TfrmCSVSettings& form) {
    form.edtDelimiter->setText(",");
    form.chkHeaderRow->setChecked(true);
  });
  EXPECT_EQ(text,
            "Filename,\"New Filename\",Path,Status\n"
            "\"a b.jpg\",,/photos/,\n"
            "\"c,d.jpg\",,/photos/,\n"
            "e.jpg,,/photos/,\n");
  EXPECT_EQ(services.Last("save"), "");  // no caption
}

// Quoting every cell needs a quotation character; without one nothing is quoted.
TEST_F(CSVExportTest, QuoteAllAndEncoding) {
  // The delimiter is left alone, so the semicolon comes from the settings.
  std::string text = Export([](TfrmCSVSettings& form) {
    form.chkHeaderRow->setChecked(false);
    form.chkQuoteAll->setChecked(true);
    form.edtQuote->setText("'");
  });
  EXPECT_EQ(text.substr(0, text.find('\n')), "'a b.jpg';'';'/photos/';''");
  // The header box is not touched here, yet the file must open with the first item: the header
  // stays off from the export above.
  text = Export([](TfrmCSVSettings& form) {
    form.chkQuoteAll->setChecked(true);
    form.edtQuote->clear();
    form.cbEncoding->setCurrentIndex(1);
  });
  EXPECT_EQ(text.substr(0, 2), "\xFF\xFE");
  // Two bytes follow for each character after the byte order mark. The length 6 is given because
  // the literal contains zero bytes.
  EXPECT_EQ(text.substr(2, 6), std::string("a\0 \0b\0", 6));
}

TEST_F(CSVExportTest, CancelWritesNothing) {
  // With no file name queued the export ends before the settings dialog. With one queued the
  // dialog opens once, but nothing confirms it, so no file appears.
  SaveListToCSV(nullptr, columns_, list_);
  EXPECT_EQ(services.Count("dialog"), 0);
  const auto file = test::NewTempDir("csv") / "list.csv";
  services.Answers.push_back(QString::fromStdString(file.string()));
  SaveListToCSV(nullptr, columns_, list_);
  EXPECT_EQ(services.Count("dialog"), 1);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace qorv
