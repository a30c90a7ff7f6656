/*
 * Forms one row of the batch list: a file name, the field's current value, an editable new value,
 * an action menu and a status. The form sets FieldName and calls ShowItem to load the row, reads
 * both values when the batch starts, locks the controls and then reports the outcome through the
 * status setters. The menu copies this row's new value into other rows, using the list of panels
 * shared with the form, whose order is the order of the rows.
 */
#include "gui/dialogs/MetaDataBatchPanel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {

const TResourceString rsAction("lang.txtaction", "Action");
const TResourceString rsCopyToAll("lang.txtcopyvaluetoall", "Copy value to all");
const TResourceString rsCopyToAllAbove("lang.txtcopyvaluetoallabove", "Copy value to all above");
const TResourceString rsCopyToAllBelow("lang.txtcopyvaluetoallbelow", "Copy value to all below");

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TMetaDataBatchPanel::TMetaDataBatchPanel(TRenInfo& item, std::vector<TMetaDataBatchPanel*>& panels, QWidget* parent)
    : QWidget(parent), Item(item), panels_(panels) {
  setObjectName("MetaDataBatchPanel");
  setFixedHeight(36);
  setMinimumWidth(900);
  // The widgets have fixed places without a layout. Each field is 169 wide and starts 175 after
  // the last, leaving a gap of 6: 8 + 169 = 177, and the next is at 183.
  auto edit = [this](const char* name, int x) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setGeometry(x, 6, 169, 24);
    return e;
  };
  edtFileName = edit("edtFileName", 8);
  edtFileName->setReadOnly(true);
  edtCurrentValue = edit("edtCurrentValue", 183);
  edtCurrentValue->setReadOnly(true);
  edtNewValue = edit("edtNewValue", 358);
  btnAction = new QPushButton(this);
  btnAction->setObjectName("btnAction");
  btnAction->setGeometry(533, 5, 90, 26);
  btnAction->setAutoDefault(false);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName("lblStatus");
  lblStatus->setGeometry(632, 8, 260, 20);
  mnuAction = new QMenu(this);
  mnuAction->setObjectName("mnuAction");
  // Worked out at each click, because more rows are added after this one is built.
  auto last = [this] { return static_cast<int>(panels_.size()) - 1; };
  // The actions are created without text. The retranslate method labels them by position, so their
  // order here must match it.
  connect(mnuAction->addAction(QString()), &QAction::triggered, this, Guarded([this, last] {
            CopyValueTo(0, last());
          }));
  // The range includes this row: from index 2 it writes rows 0 to 2. The first row has nothing
  // above it and does nothing.
  connect(mnuAction->addAction(QString()), &QAction::triggered, this, Guarded([this] {
            if (const int index = GetIndex(); index > 0) CopyValueTo(0, index);
          }));
  // From index 2 of 5 rows it writes rows 2 to 4; the last row does nothing.
  connect(mnuAction->addAction(QString()), &QAction::triggered, this, Guarded([this, last] {
            if (const int index = GetIndex(); index < last()) CopyValueTo(index, last());
          }));
  connect(btnAction, &QPushButton::clicked, this,
          Guarded([this] { mnuAction->popup(btnAction->mapToGlobal(QPoint(0, btnAction->height()))); }));
  OnLanguageChanged(this, [this] { retranslate(); });
}

void TMetaDataBatchPanel::retranslate() {
  btnAction->setText(Tr(rsAction));
  const QList<QAction*> actions = mnuAction->actions();
  actions[0]->setText(Tr(rsCopyToAll));
  actions[1]->setText(Tr(rsCopyToAllAbove));
  actions[2]->setText(Tr(rsCopyToAllBelow));
}

// Puts the row back to its starting state: both fields get the item's value and the old status is
// cleared. Without a field name the values are empty and the new value can't be edited.
void TMetaDataBatchPanel::ShowItem() {
  edtFileName->setText(ToQ(std::string(Item.Name()) + std::string(Item.Extension())));
  const QString value = FieldName.empty() ? QString() : ToQ(Item.ExifToolValue(FieldName));
  edtCurrentValue->setText(value);
  edtNewValue->setText(value);
  edtNewValue->setEnabled(!FieldName.empty());
  lblStatus->clear();
}

std::string TMetaDataBatchPanel::GetCurrentValue() const { return edtCurrentValue->text().toStdString(); }

std::string TMetaDataBatchPanel::GetNewValue() const {
  // The outer std::string makes its copy within this expression, while the temporary text being
  // trimmed still exists.
  return std::string(TrimBlanks(edtNewValue->text().toStdString()));
}

// The status label is left out, since the batch goes on to write its results there.
void TMetaDataBatchPanel::DisableControls() {
  for (QWidget* w : std::initializer_list<QWidget*>{edtFileName, edtCurrentValue, edtNewValue, btnAction})
    w->setEnabled(false);
}

// An invalid colour means the normal one: it is taken from the panel's own palette, which also
// undoes a colour set earlier. SetStatusText relies on this by passing an empty QColor.
void TMetaDataBatchPanel::SetStatus(const QString& text, const QColor& color) {
  // The rows lie on the list's base colour, where labels draw with the Text role.
  QPalette palette = lblStatus->palette();
  for (const auto role : {QPalette::WindowText, QPalette::Text})
    palette.setColor(role, color.isValid() ? color : this->palette().color(role));
  lblStatus->setPalette(palette);
  lblStatus->setText(text);
}

void TMetaDataBatchPanel::SetStatusText(const QString& text) { SetStatus(text, QColor()); }
void TMetaDataBatchPanel::SetStatusOK(const QString& text) { SetStatus(text, AppColors().StatusColorOK); }
void TMetaDataBatchPanel::SetStatusError(const QString& text) { SetStatus(text, AppColors().StatusColorError); }

// The position in the shared list is also the row's number in the batch. A panel that is not in
// the list raises an exception instead of giving a false index.
int TMetaDataBatchPanel::GetIndex() const {
  const auto found = std::find(panels_.begin(), panels_.end(), this);
  if (found == panels_.end()) throw Exception("Index not found for self");
  return static_cast<int>(found - panels_.begin());
}

// Both ends are included, and a range with first above last writes nothing. The value is read
// once, trimmed, before the loop, because this row may itself lie in the range.
void TMetaDataBatchPanel::CopyValueTo(int first, int last) {
  const QString value = QString::fromStdString(GetNewValue());
  for (int i = first; i <= last; ++i) panels_[static_cast<std::size_t>(i)]->edtNewValue->setText(value);
}

}  // namespace qorv
