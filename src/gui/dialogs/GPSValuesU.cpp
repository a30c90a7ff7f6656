/*
 * Lets the user rename the place names found in a batch list, using a two-column table as the only
 * store of the edits. The constructor builds the widgets and ends with LoadValues, which fills the
 * table from the items. OK runs StoreValues and then accepts, so the items are already changed
 * when the caller sees the result; Cancel rejects and leaves them alone. Column 0 serves as the
 * key and column 1 as the new name, which is how a row finds its way back to the items.
 */
#include "gui/dialogs/GPSValuesU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "items/GpsPlaceNames.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tgpsvaluesform.caption", "GPS Values");
const TResourceString rsMessage("tgpsvaluesform.lblmessage.caption", "Use the list below to override GPS values.");
const TResourceString rsOriginal("tgpsvaluesform.valuelisteditor1.titlecaptions.key", "Original value");
const TResourceString rsValue("tgpsvaluesform.valuelisteditor1.titlecaptions.value", "Value");
const TResourceString rsOk("tgpsvaluesform.btnok.caption", "OK");
const TResourceString rsCancel("tgpsvaluesform.btncancel.caption", "Cancel");

}  // namespace

// The list is held by reference and read again on OK, so it must outlive the dialog.
TGPSValuesForm::TGPSValuesForm(TBatchList& items, QWidget* parent) : QDialog(parent), items_(items) {
  setObjectName("GPSValuesForm");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(313, 250);
  resize(420, 360);
  lblMessage = new QLabel(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setWordWrap(true);
  ValueListEditor1 = new QTableWidget(0, 2, this);
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  btnOK = new QPushButton(this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName("btnCancel");
  // With auto-default off, Cancel does not become the default button when it gets the focus, so
  // Enter stays with OK.
  btnCancel->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addWidget(ValueListEditor1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  // An exception from StoreValues skips the accept.
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
            StoreValues();
            accept();
          }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  OnLanguageChanged(this, [this] { retranslate(); });
  TAppGuiHelper::RestoreFormPlacement(*this);
  LoadValues();
}

// Touches captions only: the rows stay, so edits survive a change of language.
void TGPSValuesForm::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblMessage->setText(Tr(rsMessage));
  ValueListEditor1->setHorizontalHeaderLabels({Tr(rsOriginal), Tr(rsValue)});
  btnOK->setText(Tr(rsOk));
  btnCancel->setText(Tr(rsCancel));
}

void TGPSValuesForm::LoadValues() {
  const std::vector<std::string> names = GpsPlaceNames(items_.Items());
  ValueListEditor1->setRowCount(static_cast<int>(names.size()));
  for (int row = 0; row < static_cast<int>(names.size()); ++row) {
    const QString name = QString::fromStdString(names[static_cast<std::size_t>(row)]);
    auto* original = new QTableWidgetItem(name);
    // StoreValues looks names up by this cell's text, so the user must not be able to change it.
    original->setFlags(original->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(row, 0, original);
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(name));
  }
}

void TGPSValuesForm::StoreValues() {
  TGpsPlaceRenames renames;
  for (int row = 0; row < ValueListEditor1->rowCount(); ++row) {
    const std::string original = ValueListEditor1->item(row, 0)->text().toStdString();
    const std::string value = ValueListEditor1->item(row, 1)->text().toStdString();
    // Both cells start out equal, so an untouched row adds nothing. A cleared value counts as a
    // change: "Rome" with an empty second cell is passed on as a rename to the empty text.
    if (!original.empty() && value != original) renames.emplace(original, value);
  }
  RenameGpsPlaces(items_.Items(), renames);
}

// QDialog comes through here for accept and reject alike, so the placement is saved whichever way
// the dialog closes.
void TGPSValuesForm::done(int result) {
  TAppGuiHelper::SaveFormPlacement(*this);
  QDialog::done(result);
}

}  // namespace qorv
