/*
 * Edits which of a file's three times a TBatchMethodTimestamp changes and where the new value
 * comes from. The constructor stacks five panels, then binds their controls to the method's
 * fields; the three check boxes share the bits of ApplyTo. The source chosen in cbSetTo travels as
 * item data, not as a row number, and ApplyRules reads it back from the method to show the panel
 * that source needs. The metadata field is an editable combo that refills its list when opened.
 */
#include "gui/frames/MethodFrameTimestampU.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/app/GuiHelper.h"
#include "metadata/MetaData.h"

namespace qorv {

namespace {

// These three texts serve twice: as captions of the check boxes and as items of cbSetTo, so a new
// wording has to fit both places.
const TResourceString rsCreated("tmethodframetimestamp.chkapplytocreated.caption", "Created date and time");
const TResourceString rsAccessed("tmethodframetimestamp.chkapplytoaccessed.caption", "Accessed date and time");
const TResourceString rsModified("tmethodframetimestamp.chkapplytomodified.caption", "Modified date and time");
const TResourceString rsSetTo("tmethodframetimestamp.lblsetto.caption", "Set to:");
const TResourceString rsYear("tmethodframetimestamp.lblyear.caption", "Year:");
const TResourceString rsMonth("tmethodframetimestamp.lblmonth.caption", "Month:");
const TResourceString rsDay("tmethodframetimestamp.lblday.caption", "Day:");
const TResourceString rsHour("tmethodframetimestamp.lblhour.caption", "Hour:");
const TResourceString rsMin("tmethodframetimestamp.lblmin.caption", "Min:");
const TResourceString rsSec("tmethodframetimestamp.lblsec.caption", "Sec:");
const TResourceString rsPattern("tmethodframetimestamp.lblpattern.caption", "Pattern:");
const TResourceString rsField("tmethodframetimestamp.lblmetadatafield.caption", "Field:");
const TResourceString rsNow("tmethodframetimestamp.now", "Now");
const TResourceString rsImage("tmethodframetimestamp.image", "Image date and time");
const TResourceString rsAbsolute("tmethodframetimestamp.absolute", "Absolute date and time");
const TResourceString rsRelative("tmethodframetimestamp.relative", "Relative date and time");
const TResourceString rsFileNamePattern("tmethodframetimestamp.filenamepattern", "Filename pattern");
const TResourceString rsDirNamePattern("tmethodframetimestamp.dirnamepattern", "Parent folder pattern");
const TResourceString rsMetadata("tmethodframetimestamp.metadata", "Metadata field");

using C = TTimestampChange;
// The items of cbSetTo in display order, each with the change it stands for.
const std::pair<const TResourceString*, C> kSetToItems[] = {
    {&rsNow, C::Now},           {&rsCreated, C::Created},   {&rsModified, C::Modified},
    {&rsAccessed, C::Accessed}, {&rsImage, C::Image},       {&rsAbsolute, C::Absolute},
    {&rsRelative, C::Relative}, {&rsFileNamePattern, C::FileNamePattern}, {&rsDirNamePattern, C::DirNamePattern},
    {&rsMetadata, C::Metadata}};

class TMetadataFieldCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    {
      // The shown text stays, so rebuilding the list is no change.
      const QSignalBlocker keep(this);
      // Copied before clear(), which empties the edit text of an editable combo along with its
      // items.
      const QString text = currentText();
      clear();
      for (const std::string& key : TMetaDataDictionary::GetAllKeyNames()) {
        const QString name = QString::fromStdString(key);
        // A plain substring test that ignores case: "DateTimeOriginal" is listed, and so is
        // "Updated", because it contains "date". Other keys can still be typed.
        if (name.contains("time", Qt::CaseInsensitive) || name.contains("date", Qt::CaseInsensitive)) addItem(name);
      }
      // Has to follow the filling: the first item added to an empty combo becomes current and puts
      // its own name into the edit.
      setEditText(text);
    }
    // The blocker's scope has ended, so an item picked from the open list is reported as a change.
    QComboBox::showPopup();
  }
};

}  // namespace

TMethodFrameTimestamp::TMethodFrameTimestamp(QWidget* parent) : TMethodFrameOf(parent) {
  auto* layout = new QVBoxLayout(this);
  pnlApplyTo = new QWidget(this);
  pnlApplyTo->setObjectName("pnlApplyTo");
  auto* applyTo = new QVBoxLayout(pnlApplyTo);
  applyTo->setContentsMargins(0, 0, 0, 0);
  // The pairs hold the addresses of the members because this loop creates the boxes. The binding
  // loop further down copies the pointers themselves and so depends on this one having run.
  for (auto [check, name] : {std::pair{&chkApplyToCreated, "chkApplyToCreated"},
                             std::pair{&chkApplyToAccessed, "chkApplyToAccessed"},
                             std::pair{&chkApplyToModified, "chkApplyToModified"}}) {
    *check = new QCheckBox(pnlApplyTo);
    (*check)->setObjectName(name);
    applyTo->addWidget(*check);
  }
  // Each MakeFormPanel call points form at the new panel's layout, so a row lands in the panel
  // made last before it.
  QFormLayout* form;
  pnlSetTo = MakeFormPanel("pnlSetTo", form);
  AddFormRow(*form, lblSetTo, "lblSetTo", cbSetTo, "cbSetTo");

  pnlDateTimeParts = new QWidget(this);
  pnlDateTimeParts->setObjectName("pnlDateTimeParts");
  auto* parts = new QHBoxLayout(pnlDateTimeParts);
  parts->setContentsMargins(0, 0, 0, 0);
  for (auto [label, labelName, edit, name] :
       {std::tuple{&lblYear, "lblYear", &edtYear, "edtYear"}, std::tuple{&lblMonth, "lblMonth", &edtMonth, "edtMonth"},
        std::tuple{&lblDay, "lblDay", &edtDay, "edtDay"}, std::tuple{&lblHour, "lblHour", &edtHour, "edtHour"},
        std::tuple{&lblMin, "lblMin", &edtMin, "edtMin"}, std::tuple{&lblSec, "lblSec", &edtSec, "edtSec"}}) {
    auto* part = new QFormLayout;
    // Puts each label above its edit, so the six narrow parts fit side by side in one row.
    part->setRowWrapPolicy(QFormLayout::WrapAllRows);
    AddFormRow(*part, *label, labelName, *edit, name);
    (*edit)->setMaximumWidth(70);
    parts->addLayout(part);
  }
  parts->addStretch();

  pnlPattern = MakeFormPanel("pnlPattern", form);
  AddFormRow(*form, lblPattern, "lblPattern", edtPattern, "edtPattern");

  pnlMetadata = MakeFormPanel("pnlMetadata", form);
  // Built by hand because the combo has to be the subclass above; showPopup is virtual, so the
  // member can stay a plain QComboBox pointer.
  lblMetadataField = new QLabel;
  lblMetadataField->setObjectName("lblMetadataField");
  cbMetadataField = new TMetadataFieldCombo;
  cbMetadataField->setObjectName("cbMetadataField");
  cbMetadataField->setEditable(true);
  lblMetadataField->setBuddy(cbMetadataField);
  form->addRow(lblMetadataField, cbMetadataField);

  for (QWidget* panel : {pnlApplyTo, pnlSetTo, pnlDateTimeParts, pnlPattern, pnlMetadata}) layout->addWidget(panel);
  layout->addStretch();
  retranslate();

  for (auto [check, bit] : {std::pair{chkApplyToCreated, tsCreated}, std::pair{chkApplyToAccessed, tsAccessed},
                            std::pair{chkApplyToModified, tsModified}}) {
    Binder.Bind(
        check, [check, bit](TBatchMethodTimestamp& m) { check->setChecked(m.ApplyTo & bit); },
        [check, bit](TBatchMethodTimestamp& m) {
          // Changes this box's bit and keeps the other two. If the bit were 4, clearing it would
          // turn 5 into 1. The operators work in int, hence the cast back to the field's width.
          m.ApplyTo = static_cast<std::uint8_t>(check->isChecked() ? (m.ApplyTo | bit) : (m.ApplyTo & ~bit));
        });
  }
  Binder.Bind(
      cbSetTo,
      [this](TBatchMethodTimestamp& m) {
        // Looks the row up by its data: Absolute is found at row 5, whatever its enum value.
        // findData gives -1 for a change that has no item, and max turns that into row 0, "Now".
        cbSetTo->setCurrentIndex(std::max(0, cbSetTo->findData(static_cast<int>(m.Change))));
      },
      [this](TBatchMethodTimestamp& m) {
        // Without a current item the data would read as 0 and overwrite Change with whatever that
        // value means, so the method is left as it is.
        if (cbSetTo->currentIndex() >= 0) m.Change = static_cast<TTimestampChange>(cbSetTo->currentData().toInt());
      });
  Binder.Bind(edtYear, &TBatchMethodTimestamp::Year);
  Binder.Bind(edtMonth, &TBatchMethodTimestamp::Month);
  Binder.Bind(edtDay, &TBatchMethodTimestamp::Day);
  Binder.Bind(edtHour, &TBatchMethodTimestamp::Hour);
  Binder.Bind(edtMin, &TBatchMethodTimestamp::Minute);
  Binder.Bind(edtSec, &TBatchMethodTimestamp::Second);
  Binder.Bind(edtPattern, &TBatchMethodTimestamp::Pattern);
  // No control of its own: the edit text alone is connected below, so that picking an item counts once.
  Binder.Bind(
      nullptr,
      [this](TBatchMethodTimestamp& m) { cbMetadataField->setEditText(QString::fromStdString(m.MetadataField)); },
      [this](TBatchMethodTimestamp& m) { m.MetadataField = cbMetadataField->currentText().toStdString(); });
  FinishBindings();
  // Typing and picking both arrive here, while the rebuild in showPopup does not, since the
  // combo's signals are blocked during it.
  connect(cbMetadataField, &QComboBox::editTextChanged, this, Guarded([this] { ControlChanged(); }));
}

void TMethodFrameTimestamp::retranslate() {
  chkApplyToCreated->setText(Tr(rsCreated));
  chkApplyToAccessed->setText(Tr(rsAccessed));
  chkApplyToModified->setText(Tr(rsModified));
  lblSetTo->setText(Tr(rsSetTo));
  lblYear->setText(Tr(rsYear));
  lblMonth->setText(Tr(rsMonth));
  lblDay->setText(Tr(rsDay));
  lblHour->setText(Tr(rsHour));
  lblMin->setText(Tr(rsMin));
  lblSec->setText(Tr(rsSec));
  lblPattern->setText(Tr(rsPattern));
  lblMetadataField->setText(Tr(rsField));
}

// Fills the list just once, so a repeated call neither doubles the items nor moves the selection.
// The change stored with each item is what the cbSetTo binding searches for and writes back, which
// leaves the display order free except for the first row, its fallback.
void TMethodFrameTimestamp::FillLists() {
  if (cbSetTo->count() > 0) return;
  for (const auto& [text, change] : kSetToItems) cbSetTo->addItem(Tr(*text), static_cast<int>(change));
}

// Shows at most one of the three detail panels: FileNamePattern brings up pnlPattern alone, while
// Now, Created, Modified, Accessed and Image need none. It goes by the method and not by cbSetTo,
// so Change has to be written before this runs. Hiding a panel leaves the texts in its edits.
void TMethodFrameTimestamp::ApplyRules() {
  const TTimestampChange change = GetMethod()->Change;
  pnlDateTimeParts->setVisible(change == C::Absolute || change == C::Relative);
  pnlPattern->setVisible(change == C::FileNamePattern || change == C::DirNamePattern);
  pnlMetadata->setVisible(change == C::Metadata);
}

}  // namespace qorv
