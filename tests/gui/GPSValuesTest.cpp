/*
 * Tests the dialog that shows the distinct GPS place names of a batch list in a two-column grid
 * and writes edited names back to the items. Each test first fills list_, then builds the form,
 * since the rows come from the items present at that moment; it then edits the value column and
 * stores by OK or StoreValues. The results are read from the items themselves, as city, state and
 * country joined by bars. The last test goes through the menu command instead, with the fake
 * services playing the user.
 */
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"
#include "gui/dialogs/GPSValuesU.h"
#include "gui/main/ToolDialogs.h"
#include "support/GpsPlaces.h"

namespace qorv {
namespace {

struct TPlace {
  const char* City;
  const char* State;
  const char* Country;
};

class GPSValuesTest : public GuiTest {
 protected:
  // The counter gives each place a file of its own (f0.txt, f1.txt and so on), so item N of the
  // list carries the Nth place of the braces and Places(N) can be compared with it.
  void Fill(std::initializer_list<TPlace> places) {
    const auto folder = test::NewTempDir("gps");
    int n = 0;
    for (const TPlace& place : places) {
      const auto path = folder / ("f" + std::to_string(n++) + ".txt");
      test::WriteFileBytes(path, "x");
      test::SetGpsPlaces(list_.Add(std::make_unique<TRenInfo>(path.string(), true)), place.City, place.State,
                         place.Country);
    }
  }
  static std::vector<std::string> Rows(const QTableWidget& grid) {
    std::vector<std::string> rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
      rows.push_back(grid.item(row, 0)->text().toStdString() + "=" + grid.item(row, 1)->text().toStdString());
      // The first column is the key that ties a row to the old name, so the user must not be able
      // to edit it.
      EXPECT_FALSE(grid.item(row, 0)->flags() & Qt::ItemIsEditable);
    }
    return rows;
  }
  // The search covers both columns, so a value set earlier can match as well. Taking the first hit
  // relies on Qt searching column 0 first: after A was set to B, looking up B must still give B's
  // own row.
  static void Set(QTableWidget& grid, const QString& original, const QString& value) {
    const auto found = grid.findItems(original, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << original.toStdString();
    grid.item(found.first()->row(), 1)->setText(value);
  }
  std::string Places(int index) {
    TRenInfo& item = list_.GetItem(index);
    return item.GpsCity() + "|" + item.GpsState() + "|" + item.GpsCountry();
  }

  TBatchList list_;
};

TEST_F(GPSValuesTest, OneRowPerNameRenamingEveryOccurrence) {
  Fill({{"Paris", "Ile-de-France", "France"}, {"Paris", "", "France"}, {"Lyon", "Paris", "France"}, {"", "", ""}});
  TGPSValuesForm form(list_);
  EXPECT_EQ(Rows(*form.ValueListEditor1),
            (std::vector<std::string>{"France=France", "Ile-de-France=Ile-de-France", "Lyon=Lyon", "Paris=Paris"}));
  Set(*form.ValueListEditor1, "Paris", "Paname");
  // An emptied value clears the name wherever it stood; the row is not skipped.
  Set(*form.ValueListEditor1, "Ile-de-France", "");
  form.btnOK->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Places(0), "Paname||France");
  EXPECT_EQ(Places(1), "Paname||France");
  // Paris was a state here and a city in the other items, yet the single row renames both.
  EXPECT_EQ(Places(2), "Lyon|Paname|France");
  EXPECT_EQ(Places(3), "||");
}

TEST_F(GPSValuesTest, NoNamesNoRows) {
  Fill({{"", "", ""}, {"", "", ""}});
  TGPSValuesForm form(list_);
  EXPECT_EQ(form.ValueListEditor1->rowCount(), 0);
}

// Each item's names are mapped as they were before OK, so a swap or a chain renames each name once.
TEST_F(GPSValuesTest, SwapsAndChainsRenameOnce) {
  Fill({{"Paris", "A", ""}, {"Lyon", "B", ""}});
  TGPSValuesForm form(list_);
  Set(*form.ValueListEditor1, "Paris", "Lyon");
  Set(*form.ValueListEditor1, "Lyon", "Paris");
  Set(*form.ValueListEditor1, "A", "B");
  Set(*form.ValueListEditor1, "B", "C");
  form.StoreValues();
  // A becomes B and stops there, although the row for B says C.
  EXPECT_EQ(Places(0), "Lyon|B|");
  EXPECT_EQ(Places(1), "Paris|C|");
}

// Names are compared exactly: two spellings are two rows, sorted without regard to case.
TEST_F(GPSValuesTest, LetterCaseGivesTwoRows) {
  Fill({{"Paris", "", ""}, {"PARIS", "", ""}, {"amiens", "", ""}});
  TGPSValuesForm form(list_);
  EXPECT_EQ(Rows(*form.ValueListEditor1),
            (std::vector<std::string>{"amiens=amiens", "PARIS=PARIS", "Paris=Paris"}));
  Set(*form.ValueListEditor1, "PARIS", "Reims");
  form.StoreValues();
  EXPECT_EQ(Places(0), "Paris||");
  EXPECT_EQ(Places(1), "Reims||");
}

// The command refreshes after OK only, and the refreshed items keep the new names for their tags.
TEST_F(GPSValuesTest, OkRefreshesAndTagsGiveTheNewNames) {
  Fill({{"Paris", "", ""}});
  int refreshed = 0;
  auto refresh = [this, &refreshed] {
    ++refreshed;
    for (TRenInfo* item : list_.Items()) item->ReadFileInfo();
  };
  // OnDialog is not set yet, so the fake rejects the dialog: this is the Cancel path, counted but
  // without a refresh.
  OpenGPSValues(nullptr, list_, refresh);
  EXPECT_EQ(services.Count("dialog"), 1);
  EXPECT_EQ(refreshed, 0);
  EXPECT_EQ(Places(0), "Paris||");

  services.OnDialog = [this](QDialog& dialog) {
    auto& form = static_cast<TGPSValuesForm&>(dialog);
    Set(*form.ValueListEditor1, "Paris", "Lutetia");
    form.btnOK->click();
    return form.result();
  };
  OpenGPSValues(nullptr, list_, refresh);
  EXPECT_EQ(refreshed, 1);
  TBatchRunContext context;
  // The file holds only the byte x, so the name can come from nowhere but the item.
  EXPECT_EQ(context.TagParser().ParseTags(TTagParser::PrepareTagText("<GPS City>"), 0, list_.GetItem(0)), "Lutetia");
}

}  // namespace
}  // namespace qorv
