/*
 * Lets the user choose, order and size the columns of a list by moving entries between an
 * available and a selected list. Each entry carries the address of a working TColumn that is also
 * put into pool_, and moving an entry keeps that address, so edits to a width follow it. The
 * constructor offers the available columns first and then moves the current ones across. The
 * caller's columns are rewritten in accept alone, so Cancel discards the edits.
 */
#include "gui/dialogs/CustomizeCols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
#include <charconv>

#include "base/Utf8.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "metadata/MetaData.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tcustomizecols.caption", "Columns");
const TResourceString rsAvailable("tcustomizecols.lblavailable.caption", "Available columns:");
const TResourceString rsSelected("tcustomizecols.lblselected.caption", "Selected columns:");
const TResourceString rsDefault("tcustomizecols.btndefault.caption", "Default");
const TResourceString rsTop("tcustomizecols.btntop.caption", "&Top");
const TResourceString rsUp("tcustomizecols.btnup.caption", "&Up");
const TResourceString rsDown("tcustomizecols.btndown.caption", "&Down");
const TResourceString rsBottom("tcustomizecols.btnbottom.caption", "&Bottom");
const TResourceString rsWidth("tcustomizecols.lblcolumnwidth.caption", "Column &Width:");
const TResourceString rsOk("tcustomizecols.btnok.caption", "OK");
const TResourceString rsCancel("tcustomizecols.btncancel.caption", "Cancel");

constexpr int kColumnRole = Qt::UserRole;

}  // namespace

TCustomizeCols::TCustomizeCols(TColumnList& columns, bool fileMode, QWidget* parent)
    : QDialog(parent), columns_(columns), fileMode_(fileMode) {
  setObjectName("CustomizeCols");
  TAppGuiHelper::SetHelpKeyword(*this, "columns");
  TAppGuiHelper::InstallHelpKey(*this);
  auto* layout = new QGridLayout(this);
  auto list = [](const char* name) {
    auto* widget = new QListWidget;
    widget->setObjectName(name);
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    widget->setMinimumSize(200, 260);
    return widget;
  };
  // Buttons with a null text, the arrows, keep their fixed caption and stay out of buttons_, so
  // retranslate passes over them.
  auto button = [this](const char* name, const TResourceString* text, const QString& fixed = {}) {
    auto* b = new QPushButton(fixed);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (text) buttons_.emplace_back(b, text);
    return b;
  };
  // The widgets are created without a parent; the layouts hand them to the dialog once they are
  // attached to it.
  lblAvailable_ = new QLabel;
  lblSelected_ = new QLabel;
  lstUnselected = list("lstUnselected");
  lstColumns = list("lstColumns");
  auto* middle = new QVBoxLayout;
  QPushButton* add = button("btnAdd", nullptr, ">");
  QPushButton* remove = button("btnRemove", nullptr, "<");
  QPushButton* removeAll = button("btnRemoveAll", nullptr, "<<");
  QPushButton* defaults = button("btnDefault", &rsDefault);
  middle->addStretch(1);
  for (QPushButton* b : {add, remove, removeAll}) middle->addWidget(b);
  middle->addSpacing(12);
  middle->addWidget(defaults);
  middle->addStretch(1);
  auto* right = new QVBoxLayout;
  QPushButton* top = button("btnTop", &rsTop);
  QPushButton* up = button("btnUp", &rsUp);
  QPushButton* down = button("btnDown", &rsDown);
  QPushButton* bottom = button("btnBottom", &rsBottom);
  right->addStretch(1);
  for (QPushButton* b : {top, up, down, bottom}) right->addWidget(b);
  right->addStretch(1);
  lblColumnWidth_ = new QLabel;
  edtColumnWidth = new QLineEdit;
  edtColumnWidth->setObjectName("edtColumnWidth");
  edtColumnWidth->setMaxLength(3);
  edtColumnWidth->setMaximumWidth(60);
  lblColumnWidth_->setBuddy(edtColumnWidth);
  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(lblColumnWidth_);
  widthRow->addWidget(edtColumnWidth);
  widthRow->addStretch(1);
  auto* buttonsRow = new QHBoxLayout;
  QPushButton* ok = button("btnOK", &rsOk);
  QPushButton* cancel = button("btnCancel", &rsCancel);
  // Enter presses OK, also from the width field, as the other buttons are neither default nor
  // auto-default.
  ok->setDefault(true);
  buttonsRow->addStretch(1);
  buttonsRow->addWidget(ok);
  buttonsRow->addWidget(cancel);
  layout->addWidget(lblAvailable_, 0, 0);
  layout->addWidget(lblSelected_, 0, 2);
  layout->addWidget(lstUnselected, 1, 0);
  layout->addLayout(middle, 1, 1);
  layout->addWidget(lstColumns, 1, 2);
  layout->addLayout(right, 1, 3);
  layout->addLayout(widthRow, 2, 2);
  layout->addLayout(buttonsRow, 3, 0, 1, 4);

  connect(add, &QPushButton::clicked, this, Guarded([this] { AddSelected(); }));
  connect(remove, &QPushButton::clicked, this, Guarded([this] { RemoveSelected(); }));
  connect(removeAll, &QPushButton::clicked, this, Guarded([this] { RemoveAll(); }));
  connect(defaults, &QPushButton::clicked, this, Guarded([this] { SetDefault(); }));
  // INT_MIN and INT_MAX stand for the ends of the list; MoveSelected handles them before doing
  // arithmetic.
  connect(top, &QPushButton::clicked, this, Guarded([this] { MoveSelected(INT_MIN); }));
  connect(up, &QPushButton::clicked, this, Guarded([this] { MoveSelected(-1); }));
  connect(down, &QPushButton::clicked, this, Guarded([this] { MoveSelected(1); }));
  connect(bottom, &QPushButton::clicked, this, Guarded([this] { MoveSelected(INT_MAX); }));
  connect(ok, &QPushButton::clicked, this, Guarded([this] { accept(); }));
  connect(cancel, &QPushButton::clicked, this, Guarded([this] { reject(); }));
  connect(lstColumns, &QListWidget::currentItemChanged, this, Guarded([this] { ShowWidth(); }));
  connect(lstUnselected, &QListWidget::itemDoubleClicked, this, Guarded([this] { AddSelected(); }));
  connect(lstColumns, &QListWidget::itemDoubleClicked, this, Guarded([this] { RemoveSelected(); }));
  // Text that is not a whole number is left alone until it is one.
  connect(edtColumnWidth, &QLineEdit::textEdited, this, Guarded([this](const QString& text) {
            // textEdited reports typing only, not the setText in ShowWidth, so showing a column's
            // width never writes it back. The number goes into the working column at once and
            // reaches the caller's list on OK.
            bool isNumber = false;
            const int width = text.toInt(&isNumber);
            if (TColumn* column = ColumnOf(lstColumns->currentItem()); column && isNumber) column->SetWidth(width);
          }));

  const TColumnList defaultSet = TColumnList::CreateDefault(!fileMode_);
  for (const auto& column : defaultSet) NewEntry(*lstUnselected, new TColumn(*column));
  if (fileMode_)
    for (const std::string& key : TMetaDataDictionary::GetAllKeyNames())
      NewEntry(*lstUnselected, new TColumn(TColumnKind::Meta, key));
  // Walking the current columns in order and appending each one reproduces their order in the
  // selected list.
  for (const auto& column : columns_) {
    if (QListWidgetItem* entry = Find(*lstUnselected, column->Kind(), column->Field())) {
      // The entry was built from the default set, so the width in use has to be copied onto it
      // before the move.
      ColumnOf(entry)->SetWidth(column->Width());
      MoveEntry(*lstUnselected, entry, *lstColumns);
    } else {
      // A current column with no counterpart among the available ones gets an entry of its own, so
      // opening the dialog does not lose it.
      NewEntry(*lstColumns, new TColumn(*column));
    }
  }
  lstUnselected->setCurrentRow(0);
  // The signals are already connected, so selecting the first row also fills the width field.
  lstColumns->setCurrentRow(0);
  OnLanguageChanged(this, [this] { retranslate(); });
  TAppGuiHelper::RestoreFormPlacement(*this);
}

TCustomizeCols::~TCustomizeCols() = default;

void TCustomizeCols::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblAvailable_->setText(Tr(rsAvailable));
  lblSelected_->setText(Tr(rsSelected));
  lblColumnWidth_->setText(Tr(rsWidth));
  for (const auto& [button, text] : buttons_) button->setText(Tr(*text));
}

QListWidgetItem* TCustomizeCols::NewEntry(QListWidget& list, TColumn* column) {
  pool_.emplace_back(column);
  auto* entry = new QListWidgetItem(QString::fromStdString(column->Caption()), &list);
  // The address travels through the variant as an integer, and ColumnOf casts it back. It must
  // stay valid as long as the entry exists.
  entry->setData(kColumnRole, QVariant::fromValue(reinterpret_cast<quintptr>(column)));
  return entry;
}

TColumn* TCustomizeCols::ColumnOf(const QListWidgetItem* entry) const {
  // Accepts null, so callers can pass currentItem() straight from a list without a selection.
  return entry ? reinterpret_cast<TColumn*>(entry->data(kColumnRole).value<quintptr>()) : nullptr;
}

QListWidgetItem* TCustomizeCols::Find(QListWidget& list, TColumnKind kind, const std::string& field) const {
  for (int i = 0; i < list.count(); ++i) {
    const TColumn* column = ColumnOf(list.item(i));
    // Metadata columns share one kind and differ by field, hence the second test. An empty field
    // matches the first entry of the kind.
    if (column->Kind() == kind && (field.empty() || SameTextAscii(column->Field(), field))) return list.item(i);
  }
  return nullptr;
}

void TCustomizeCols::MoveEntry(QListWidget& source, QListWidgetItem* entry, QListWidget& target) {
  const int row = source.row(entry);
  // takeItem releases the entry without deleting it and addItem appends it to the target, so the
  // caller's pointer stays valid.
  target.addItem(source.takeItem(row));
  // Keeps the selection at the same place for repeated clicks. Taking row 4, the last of five,
  // leaves four entries and selects min(4, 3) = 3.
  if (source.count() > 0) source.setCurrentRow(std::min(row, source.count() - 1));
}

std::vector<const TColumn*> TCustomizeCols::Entries(const QListWidget& list) const {
  std::vector<const TColumn*> result;
  for (int i = 0; i < list.count(); ++i) result.push_back(ColumnOf(list.item(i)));
  return result;
}

void TCustomizeCols::AddSelected() {
  if (QListWidgetItem* entry = lstUnselected->currentItem()) {
    MoveEntry(*lstUnselected, entry, *lstColumns);
    // Selecting the moved entry shows its width, ready to be edited.
    lstColumns->setCurrentItem(entry);
  }
}

void TCustomizeCols::RemoveSelected() {
  if (QListWidgetItem* entry = lstColumns->currentItem()) MoveEntry(*lstColumns, entry, *lstUnselected);
}

void TCustomizeCols::RemoveAll() {
  while (lstColumns->count() > 0) MoveEntry(*lstColumns, lstColumns->item(0), *lstUnselected);
}

void TCustomizeCols::SetDefault() {
  // Emptying the selection first puts the entries all in one list, where Find can reach them. A
  // compact column that has no entry is skipped, and the entries keep their present widths.
  RemoveAll();
  for (const auto& column : TColumnList::CreateCompact())
    if (QListWidgetItem* entry = Find(*lstUnselected, column->Kind(), column->Field()))
      MoveEntry(*lstUnselected, entry, *lstColumns);
  lstColumns->setCurrentRow(0);
}

void TCustomizeCols::MoveSelected(int delta) {
  const int row = lstColumns->currentRow();
  if (row < 0) return;
  int target = row;
  // The two end markers are handled apart, because row 1 plus INT_MAX would overflow.
  if (delta == INT_MIN)
    target = 0;
  else if (delta == INT_MAX)
    target = lstColumns->count() - 1;
  else
    target = row + delta;
  // Up on the first row gives -1 and Down on the last gives count; both do nothing.
  if (target < 0 || target >= lstColumns->count() || target == row) return;
  // The target counts rows before the removal and still fits afterwards. Moving row 1 of five to
  // the bottom gives target 4, and inserting at 4 into the remaining four appends.
  QListWidgetItem* entry = lstColumns->takeItem(row);
  lstColumns->insertItem(target, entry);
  // Removal passed the selection to a neighbour; restoring it lets the next click move the same
  // column.
  lstColumns->setCurrentItem(entry);
}

void TCustomizeCols::ShowWidth() {
  const TColumn* column = ColumnOf(lstColumns->currentItem());
  edtColumnWidth->setText(column ? QString::number(column->Width()) : QString());
}

void TCustomizeCols::accept() {
  // The pointers lead to the working columns, not into columns_, so clearing that list does not
  // affect them.
  const std::vector<const TColumn*> chosen = Entries(*lstColumns);
  columns_.Clear();
  // A list without the name column gets one in front: two chosen columns without it become three.
  if (std::none_of(chosen.begin(), chosen.end(), [](const TColumn* c) { return c->Kind() == TColumnKind::Name; }))
    columns_.Add(TColumn(TColumnKind::Name));
  for (const TColumn* column : chosen) columns_.Add(*column);
  QDialog::accept();
}

void TCustomizeCols::done(int result) {
  // Runs for OK and Cancel alike, so the placement is kept even when the column changes are not.
  TAppGuiHelper::SaveFormPlacement(*this);
  QDialog::done(result);
}

}  // namespace qorv
