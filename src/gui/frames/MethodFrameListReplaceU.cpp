/*
 * Edits two parallel string lists as the rows of a two-column grid and carries them to and from a
 * TBatchMethodListReplace. One pair of bound functions fills the grid from the lists and rebuilds
 * the lists from the grid. Edited cells report through a debounce timer, while removing and
 * clearing rows call ControlChanged at once. The widgets have to exist before retranslate and the
 * bindings run, and Detach stops the timer before the base lets go of the method.
 */
#include "gui/frames/MethodFrameListReplaceU.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"

namespace qorv {

namespace {

const TResourceString rsReplace("tmethodframelistreplace.replace", "Replace");
const TResourceString rsReplaceWith("tmethodframelistreplace.replacewith", "Replace with");
const TResourceString rsAdd("tmethodframelistreplace.btnadd.caption", "Add");
const TResourceString rsRemove("tmethodframelistreplace.btnremove.caption", "Remove");
const TResourceString rsRemoveRow("tmethodframelistreplace.mniremoverow.caption", "Remove row");
const TResourceString rsClear("tmethodframelistreplace.mniclear.caption", "Clear");
const TResourceString rsCaseSensitive("tmethodframelistreplace.chkcasesensitive.caption", "Case sensitive");
const TResourceString rsRegularExpressions("tmethodframelistreplace.chkregularexpressions.caption",
                                           "Use regular expressions");
const TResourceString rsRemoveAllRows("tmethodframelistreplace.removeallrows", "Remove all rows?");

// A cell that was never filled has no item, as in a row fresh from btnAddClick, and item() then
// gives null. Such a cell reads as an empty string.
QString Cell(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

TMethodFrameListReplace::TMethodFrameListReplace(QWidget* parent) : TMethodFrameOf(parent) {
  auto* layout = new QVBoxLayout(this);
  edtReplaceValues = new QTableWidget(0, 2, this);
  edtReplaceValues->setObjectName("edtReplaceValues");
  edtReplaceValues->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  edtReplaceValues->verticalHeader()->hide();
  edtReplaceValues->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // the scroll value is the top row
  edtReplaceValues->setMinimumHeight(140);
  layout->addWidget(edtReplaceValues);

  pmReplaceValues = new QMenu(this);
  pmReplaceValues->setObjectName("pmReplaceValues");
  mniRemoveRow = pmReplaceValues->addAction(QString());
  mniRemoveRow->setObjectName("mniRemoveRow");
  mniClear = pmReplaceValues->addAction(QString());
  mniClear->setObjectName("mniClear");
  edtReplaceValues->setContextMenuPolicy(Qt::CustomContextMenu);
  // An item view reports this position in viewport coordinates, so the viewport has to map it;
  // mapping from the table itself would shift the menu by the header and frame.
  connect(edtReplaceValues, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmReplaceValues->popup(edtReplaceValues->viewport()->mapToGlobal(at)); });

  auto* buttons = new QHBoxLayout;
  btnAdd = new QPushButton(this);
  btnAdd->setObjectName("btnAdd");
  btnRemove = new QPushButton(this);
  btnRemove->setObjectName("btnRemove");
  buttons->addWidget(btnAdd);
  buttons->addSpacing(8);
  buttons->addWidget(btnRemove);
  buttons->addStretch();
  layout->addLayout(buttons);

  chkCaseSensitive = new QCheckBox(this);
  chkCaseSensitive->setObjectName("chkCaseSensitive");
  chkRegularExpressions = new QCheckBox(this);
  chkRegularExpressions->setObjectName("chkRegularExpressions");
  layout->addWidget(chkCaseSensitive);
  layout->addWidget(chkRegularExpressions);

  // Fills in both cbApplyTo and btnCondition, so it has to run before the combo box is bound
  // below.
  layout->addWidget(MakeApplyToPanel(cbApplyTo, true, &btnCondition));
  retranslate();

  ValuesTimer = new TDebounceTimer(300, this);
  // The timer's end is what passes typed cell text on; ControlChanged then leads to the grid being
  // read as a whole, not just the edited cell.
  connect(ValuesTimer, &TDebounceTimer::timeout, this, Guarded([this] { ControlChanged(); }));

  // Every row a pair, as many rows as the longer list, so that no entry of an uneven list is lost unseen; each cell
  // goes to its own entry, so a text is never split at line breaks.
  Binder.Bind(
      nullptr,
      [this](TBatchMethodListReplace& m) {
        // setItem makes the table emit itemChanged. Without the blocker, showing a method would
        // start the timer and report the loaded values as if the user had typed them.
        const QSignalBlocker loading(edtReplaceValues);
        const std::size_t rows = std::max(m.ReplaceText.size(), m.ReplaceWith.size());
        edtReplaceValues->setRowCount(static_cast<int>(rows));
        for (std::size_t row = 0; row < rows; ++row) {
          // Pointers to the two lists let one loop fill both columns. With three replace texts and
          // one replacement there are three rows, and column 1 is empty in the last two. The table
          // owns the new items and deletes the ones they replace.
          const std::vector<std::string>* columns[] = {&m.ReplaceText, &m.ReplaceWith};
          for (int column = 0; column < 2; ++column) {
            const auto& list = *columns[column];
            edtReplaceValues->setItem(static_cast<int>(row), column,
                                      new QTableWidgetItem(row < list.size() ? QString::fromStdString(list[row])
                                                                             : QString()));
          }
        }
      },
      [this](TBatchMethodListReplace& m) {
        // Both lists are rebuilt from nothing, so removed rows vanish from the method. Each row
        // adds one entry to each list, which keeps them equally long and paired by index: lists of
        // three and one entries come back as three and three.
        m.ReplaceText.clear();
        m.ReplaceWith.clear();
        for (int row = 0; row < edtReplaceValues->rowCount(); ++row) {
          m.ReplaceText.push_back(Cell(*edtReplaceValues, row, 0).toStdString());
          m.ReplaceWith.push_back(Cell(*edtReplaceValues, row, 1).toStdString());
        }
      });
  Binder.Bind(chkCaseSensitive, &TBatchMethodListReplace::CaseSensitive);
  Binder.Bind(chkRegularExpressions, &TBatchMethodListReplace::RegularExpressions);
  Binder.Bind(cbApplyTo, &TBatchMethodListReplace::ApplyTo);
  FinishBindings();
  // The grid's binding names no widget, so its changes are wired here by hand. Each itemChanged
  // restarts the wait, and a run of quick edits ends in a single ControlChanged.
  connect(edtReplaceValues, &QTableWidget::itemChanged, ValuesTimer, &TDebounceTimer::Restart);
  connect(btnAdd, &QPushButton::clicked, this, Guarded([this] { btnAddClick(); }));
  connect(btnRemove, &QPushButton::clicked, this, Guarded([this] { btnRemoveClick(); }));
  connect(mniRemoveRow, &QAction::triggered, this, Guarded([this] { btnRemoveClick(); }));
  connect(mniClear, &QAction::triggered, this, Guarded([this] { mniClearClick(); }));
}

void TMethodFrameListReplace::retranslate() {
  TMethodFrameOf::retranslate();
  edtReplaceValues->setHorizontalHeaderLabels({Tr(rsReplace), Tr(rsReplaceWith)});
  btnAdd->setText(Tr(rsAdd));
  btnRemove->setText(Tr(rsRemove));
  mniRemoveRow->setText(Tr(rsRemoveRow));
  mniClear->setText(Tr(rsClear));
  chkCaseSensitive->setText(Tr(rsCaseSensitive));
  chkRegularExpressions->setText(Tr(rsRegularExpressions));
}

// The timer has to stop first: a timeout still pending from the last edit would otherwise call
// ControlChanged on a frame that has already been detached.
void TMethodFrameListReplace::Detach() {
  ValuesTimer->Stop();
  TMethodFrameOf::Detach();
}

void TMethodFrameListReplace::FillLists() { TAppGuiHelper::FillApplyToItems(*cbApplyTo); }

// Adding a row emits no itemChanged and nothing is reported here, so the blank row starts no
// update of its own; it is read with the others at the next one.
void TMethodFrameListReplace::btnAddClick() {
  const int rows = edtReplaceValues->rowCount() + 1;
  edtReplaceValues->setRowCount(rows);
  // Aims to show the last five rows. With 12 rows the top row becomes 7, leaving rows 7 to 11 in
  // view; with 3 rows the difference is -2 and is raised to 0.
  edtReplaceValues->verticalScrollBar()->setValue(std::max(0, rows - 5));
}

// Serves both the button and the menu entry, and works on the grid's current row, which is -1 when
// there is none. Removing a row emits no itemChanged, so the change is reported directly.
void TMethodFrameListReplace::btnRemoveClick() {
  const int row = edtReplaceValues->currentRow();
  if (row < 0) return;
  edtReplaceValues->removeRow(row);
  ControlChanged();
}

void TMethodFrameListReplace::mniClearClick() {
  if (!GuiServices().AskYesNo(this, Tr(rsRemoveAllRows))) return;
  // Drops the rows but keeps the columns and their titles. As with a single row, no itemChanged
  // follows, so ControlChanged has to be called; both lists then become empty.
  edtReplaceValues->setRowCount(0);
  ControlChanged();
}

}  // namespace qorv
