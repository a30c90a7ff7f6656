/*
 * Builds the parts that method editors share: panels, labelled grid rows, number edits and the
 * condition and insert-tag buttons. The Make functions and AddRow run while a frame is being built
 * and remember the row labels, the apply-to combo and the condition button. SetCaptions,
 * retranslate and UpdateConditionButton later work on those remembered widgets, which must
 * therefore live as long as the frame. Combos are refilled with their signals blocked, so a change
 * of language does not count as an edit.
 */
#include "gui/frames/MethodFrame.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "engine/BatchMethod.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/BatchMethodConditionU.h"
#include "gui/widgets/EditPopup.h"
#include "gui/widgets/TagWindow.h"
#include "gui/widgets/TagNumberEdit.h"

namespace qorv {

namespace {

const TResourceString rsApplyTo("tmethodframe.lblapplyto.caption", "Apply to:");
const TResourceString rsConditionHint("tmethodframe.btncondition.hint", "Condition");

const TResourceString rsFirst("tmethodframe.txt1st", "1st");
const TResourceString rsSecond("tmethodframe.txt2nd", "2nd");
const TResourceString rsThird("tmethodframe.txt3rd", "3rd");
const TResourceString rsFourth("tmethodframe.txt4th", "4th");
const TResourceString rsFifth("tmethodframe.txt5th", "5th");
const TResourceString rsSixth("tmethodframe.txt6th", "6th");
const TResourceString rsSeventh("tmethodframe.txt7th", "7th");
const TResourceString rsEighth("tmethodframe.txt8th", "8th");
const TResourceString rsNinth("tmethodframe.txt9th", "9th");
// The order is the meaning: position 0 is "1st" and position 8 is "9th", so a combo filled from
// this list has the occurrence minus one as its index. Pointers are kept instead of texts so that
// each fill translates anew.
const TResourceString* const kOrdinals[] = {&rsFirst, &rsSecond,  &rsThird,  &rsFourth, &rsFifth,
                                            &rsSixth, &rsSeventh, &rsEighth, &rsNinth};

}  // namespace

TMethodFrame::TMethodFrame(QWidget* parent) : QWidget(parent) {
  OnLanguageChanged(this, Guarded([this] { retranslate(); }));
}

// Clears only the callback; the typed base also drops its method pointer, after which BaseMethod
// gives null and a click on the condition button does nothing.
void TMethodFrame::Detach() { OnChange = nullptr; }

QToolButton* TMethodFrame::MakeConditionButton() {
  // Only the button made last is remembered, so a frame should make just one.
  conditionButton_ = new QToolButton(this);
  conditionButton_->setObjectName("btnCondition");
  conditionButton_->setText("{if}");
  conditionButton_->setCheckable(true);
  SetTranslatedToolTip(*conditionButton_, rsConditionHint);
  connect(conditionButton_, &QToolButton::clicked, this, Guarded([this] {
            // Looked up at each click, not captured, because the method is set after the button is
            // made and is gone after Detach.
            TBatchMethod* method = BaseMethod();
            if (!method) return;
            const bool changed = TfrmBatchMethodCondition::Execute(this, *method);
            // The click has already toggled the checkable button, so its state is read back from
            // the method even when the dialog changed nothing.
            UpdateConditionButton();
            // The dialog works on the method itself, so there are no controls to store and
            // OnChange is called directly.
            if (changed && OnChange) OnChange(*this);
          }));
  return conditionButton_;
}

QWidget* TMethodFrame::MakeFormPanel(const char* name, QFormLayout*& form) {
  auto* panel = new QWidget(this);
  panel->setObjectName(name);
  form = new QFormLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  return panel;
}

QToolButton* TMethodFrame::MakeInsertTagButton(QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox) {
  auto* button = new QToolButton(this);
  button->setText("<>");
  SetTranslatedToolTip(*button, rsHintInsertTag);
  // Asked once, when the button is made; a tag window that appears later does not enable it.
  button->setEnabled(HasTagWindow());
  QWidget* targetPtr = &target;
  // The target and the check box are captured as plain pointers and must outlive the button's
  // clicks; the check box may be null.
  connect(button, &QToolButton::clicked, this, Guarded([this, targetPtr, allowNumericValue, regexCheckBox] {
            OpenTagWindow(*this, *targetPtr, allowNumericValue, regexCheckBox);
          }));
  return button;
}

void TMethodFrame::InstallEditPopups() {
  // The search covers nested children but only those that exist now, so call this after the last
  // text field has been placed in the frame.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) TEditPopup::Install(*edit);
}

void TMethodFrame::retranslate() {
  if (!applyTo_) return;
  if (auto* label = findChild<QLabel*>("lblApplyTo")) label->setText(Tr(rsApplyTo));
  // Clearing and refilling moves the index to -1 and then 0; unblocked, a bound combo would write
  // these into the method. The old index is put back at the end, and an empty combo, with index
  // -1, starts at 0.
  const QSignalBlocker blocker(applyTo_);
  const int index = applyTo_->currentIndex();
  applyTo_->clear();
  TAppGuiHelper::FillApplyToItems(*applyTo_);
  applyTo_->setCurrentIndex(std::max(0, index));
}

QWidget* TMethodFrame::MakeApplyToPanel(QComboBox*& cbApplyTo, bool withCondition, QToolButton** condition) {
  auto* panel = Named(new QWidget(this), "pnlApplyTo");
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = Named(new QLabel(panel), "lblApplyTo");
  rowLabels_.push_back(label);
  // The frame keeps its own pointer beside the caller's, since retranslate fills the items through
  // it.
  applyTo_ = cbApplyTo = Named(new QComboBox(panel), "cbApplyTo");
  label->setBuddy(cbApplyTo);
  layout->addWidget(label);
  layout->addWidget(cbApplyTo);
  layout->addStretch();
  if (withCondition) {
    QToolButton* button = MakeConditionButton();
    layout->addWidget(button);
    if (condition) *condition = button;
  }
  return panel;
}

QWidget* TMethodFrame::MakePanel(const char* name, QGridLayout*& grid) {
  auto* panel = Named(new QWidget(this), name);
  grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  return panel;
}

TTagNumberEdit* TMethodFrame::MakeNumberEdit(const char* name, const char* upDownName) {
  auto* edit = Named(new TTagNumberEdit(this), name);
  Named(edit->UpDown(), upDownName);
  return edit;
}

void TMethodFrame::AddRow(QGridLayout& grid, const char* labelName, QWidget* control, QWidget* tail) {
  // A new QGridLayout already counts one row, so the first call fills row 1 and the next row 2.
  const int row = grid.rowCount();
  auto* label = Named(new QLabel(this), labelName);
  rowLabels_.push_back(label);
  label->setBuddy(control);
  grid.setColumnStretch(1, 1);
  grid.addWidget(label, row, 0);
  grid.addWidget(control, row, 1);
  if (tail) grid.addWidget(tail, row, 2);
}

void TMethodFrame::SetCaptions(std::span<const TCaption> captions) {
  for (const TCaption& caption : captions) {
    // A name without a matching child gives null, which both casts pass on, so that caption is
    // skipped.
    QObject* child = findChild<QObject*>(caption.Name);
    if (auto* label = qobject_cast<QLabel*>(child))
      label->setText(Tr(*caption.Text));
    else if (auto* button = qobject_cast<QAbstractButton*>(child))
      button->setText(Tr(*caption.Text));
  }
  int width = 0;
  for (QLabel* label : rowLabels_) {
    // A label's size hint includes its minimum width, so the old minimum must go before measuring
    // or the column could only grow. Labels of 60, 85 and 70 all become 85; if a new language
    // needs 50, 65 and 40, they become 65.
    label->setMinimumWidth(0);
    width = std::max(width, label->sizeHint().width());
  }
  for (QLabel* label : rowLabels_) label->setMinimumWidth(width);
}

void TMethodFrame::SetComboItems(QComboBox& combo, std::span<const TResourceString* const> texts) {
  const QSignalBlocker blocker(&combo);
  const int index = combo.currentIndex();
  combo.clear();
  for (const TResourceString* text : texts) combo.addItem(Tr(*text));
  // Index 5 with three new texts becomes 2, and -1 becomes 0. Texts must not be empty, because
  // clamp needs an upper bound that is not below 0.
  combo.setCurrentIndex(std::clamp(index, 0, combo.count() - 1));
}

std::span<const TResourceString* const> TMethodFrame::OrdinalTexts() { return kOrdinals; }

void TMethodFrame::UpdateConditionButton() {
  // There is no method before LoadMethod or after Detach, and a frame may have no condition
  // button.
  if (conditionButton_ && BaseMethod()) TfrmBatchMethodCondition::UpdateConditionButton(*conditionButton_, *BaseMethod());
}

}  // namespace qorv
