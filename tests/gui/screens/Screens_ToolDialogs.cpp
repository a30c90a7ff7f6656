// The tool dialogs: command-line builder, metadata batch write, GPS values and the CSV export settings, filled.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/dialogs/CSVSettingsU.h"
#include "gui/dialogs/CommandLineU.h"
#include "gui/dialogs/GPSValuesU.h"
#include "gui/dialogs/MetaDataBatchFormU.h"
#include "gui/dialogs/MetaDataBatchPanel.h"
#include "Screens.h"
#include "support/TestSupport.h"

namespace qorv::screens {

QORV_SCREEN("command-line") {
  auto form = std::make_unique<TfrmCommandLine>();
  form->edtMethodListFile->setText("/home/user/Presets/holiday photos.qorv");
  form->edtPath->setText("/home/user/Pictures/2024");
  form->edtItemKask->setText("*.jpg");
  // The order is looked up by its data and not by position or label, so reordering or translating
  // the entries does not matter. An unknown key would give -1 and leave nothing selected.
  form->cbItemOrder->setCurrentIndex(form->cbItemOrder->findData("modifieddate"));
  form->cbBatchMode->setCurrentIndex(2);
  form->edtDestinationFolder->setText("/home/user/Pictures/Sorted");
  form->edtOutputToLog->setText("/home/user/qorvc.log");
  return form;
}

// The rows after a batch: written, unchanged and failed.
QORV_SCREEN("metadata-batch") {
  // Supplies the two field names, Author and Title, before the form is built and "Title" is looked
  // up in its field list.
  test::WriteFileBytes(GetAppFilePath(TAppFileKind::WriteableFieldsFile), "Author\nTitle\n");
  // Static because the form works on pointers to these items after this function has returned.
  // Clearing first lets the screen be built again: the list throws on a path it already holds.
  static TBatchList items;
  items.Clear();
  const char* titles[] = {"Quarterly report", "Minutes", "", "Budget 2024", "Travel"};
  for (int i = 0; i < 5; ++i) {
    TRenInfo& item = items.Add(std::make_unique<TRenInfo>("/home/user/Documents/report-0" + std::to_string(i + 1) + ".pdf", true));
    item.FExifToolLoaded = true;
    // The third title is empty, so that item gets no Title value at all, which differs from
    // storing an empty one.
    if (*titles[i]) item.StoredExifToolValues().AddValue("Title", titles[i]);
    item.StoredExifToolValues().AddValue("Author", "Ann Smith");
  }
  auto form = std::make_unique<TMetaDataBatchForm>(std::vector<TRenInfo*>(items.Items().begin(), items.Items().end()));
  form->Fill();
  form->cbMetaDataField->setCurrentIndex(form->cbMetaDataField->findText("Title"));
  // The field is also selected on the form directly, so the rows do not depend on which combo box
  // signal the form listens to.
  form->SelectField("Title");
  // Taken after the field is selected. Only the first three of the five files get a result, so the
  // others show rows still waiting.
  const auto& rows = form->Panels();
  rows[0]->edtNewValue->setText("Quarterly report Q1");
  rows[0]->SetStatusOK("OK");
  rows[1]->SetStatusText("No change");
  rows[2]->edtNewValue->setText("Notes");
  rows[2]->SetStatusError("Could not verify field write");
  form->resize(1125, 500);
  return form;
}

QORV_SCREEN("gps-values") {
  // Kept and cleared for the same reasons as in the batch screen: the form is given the list
  // itself, and the same three paths are added on each build.
  static TBatchList items;
  items.Clear();
  const char* places[][3] = {{"Paris", "Ile-de-France", "France"},
                             {"Lyon", "Auvergne-Rhone-Alpes", "France"},
                             {"Geneva", "Geneva", "Switzerland"}};
  for (int i = 0; i < 3; ++i) {
    TRenInfo& item = items.Add(std::make_unique<TRenInfo>("/home/user/Pictures/IMG_00" + std::to_string(i + 1) + ".jpg", true));
    item.Extra().GpsCity = places[i][0];
    item.Extra().GpsState = places[i][1];
    item.Extra().GpsCountry = places[i][2];
  }
  auto form = std::make_unique<TGPSValuesForm>(items);
  // Geneva is both a city and a state here, so the search may hit more than once. The first hit
  // decides the row, and column 1 of that row gets the replacement "Genf". Without a hit the table
  // stays as filled.
  const auto found = form->ValueListEditor1->findItems("Geneva", Qt::MatchExactly);
  if (!found.isEmpty()) form->ValueListEditor1->item(found.first()->row(), 1)->setText("Genf");
  return form;
}

QORV_SCREEN("csv-settings") { return std::make_unique<TfrmCSVSettings>(); }

}  // namespace qorv::screens
