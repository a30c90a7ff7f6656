/*
 * Edits the list of saved patterns beside a single edit box and writes both out on OK. The
 * constructor loads the list from Config().Patterns and the box from TargetEdit; after that the
 * click handlers change just the widgets, until btnOKClick copies list and text back. btnAdd
 * either adds or replaces, and its caption is the record of which, so lstPatternsClick and
 * btnNewClick set it whenever the selection changes. Cancel goes through reject and drops the
 * edits to the list.
 */
#include "gui/dialogs/PatternU.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "settings/Config.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tfrmpattern.caption", "Patterns");
const TResourceString rsSelected("tfrmpattern.lblselectedpattern.caption", "&Selected Pattern:");
const TResourceString rsAvailable("tfrmpattern.lblavailablepatterns.caption", "Available &Patterns:");
const TResourceString rsNew("tfrmpattern.btnnew.caption", "&New");
const TResourceString rsDelete("tfrmpattern.delete1.caption", "&Delete");
const TResourceString rsOk("tfrmpattern.btnok.caption", "OK");
const TResourceString rsCancel("tfrmpattern.btncancel.caption", "Cancel");
const TResourceString rsTxtAdd("lang.txtadd", "Add");
const TResourceString rsTxtEdit("lang.txtedit", "Edit");

}  // namespace

TfrmPattern::TfrmPattern(QLineEdit* target, QWidget* parent) : QDialog(parent), TargetEdit(target) {
  setObjectName("frmPattern");
  TAppGuiHelper::SetHelpKeyword(*this, "method_newname");
  TAppGuiHelper::InstallHelpKey(*this);
  setMinimumSize(300, 200);
  resize(624, 358);
  auto* layout = new QGridLayout(this);
  lblSelectedPattern = new QLabel;
  edtSelectedPattern = new QLineEdit;
  edtSelectedPattern->setObjectName("edtSelectedPattern");
  lblSelectedPattern->setBuddy(edtSelectedPattern);
  auto button = [](const char* name) {
    auto* b = new QPushButton;
    b->setObjectName(name);
    return b;
  };
  btnAdd = button("btnAdd");
  btnNew = button("btnNew");
  lblAvailablePatterns = new QLabel;
  lstPatterns = new QListWidget;
  lstPatterns->setObjectName("lstPatterns");
  lstPatterns->setFrameShape(QFrame::NoFrame);
  lblAvailablePatterns->setBuddy(lstPatterns);
  btnOK = button("btnOK");
  btnOK->setDefault(true);
  btnCancel = button("btnCancel");
  // Buttons in a QDialog are auto-default at first and would take the default mark from btnOK when
  // they get the focus.
  for (QPushButton* b : {btnAdd, btnNew, btnCancel}) b->setAutoDefault(false);
  layout->addWidget(lblSelectedPattern, 0, 0, 1, 3);
  layout->addWidget(edtSelectedPattern, 1, 0);
  layout->addWidget(btnAdd, 1, 1);
  layout->addWidget(btnNew, 1, 2);
  layout->addWidget(lblAvailablePatterns, 2, 0, 1, 3);
  layout->addWidget(lstPatterns, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons, 4, 0, 1, 3);
  layout->setRowStretch(3, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* deleteAction = PopupMenu1->addAction(QString());
  deleteAction->setObjectName("Delete1");
  lstPatterns->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lstPatterns, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu1->popup(lstPatterns->mapToGlobal(pos)); });
  connect(deleteAction, &QAction::triggered, this, Guarded([this] { Delete1Click(); }));
  connect(lstPatterns, &QListWidget::itemClicked, this, Guarded([this] { lstPatternsClick(); }));
  // The row's text has to be in the edit box before btnOKClick runs, because that is the text
  // handed to the target.
  connect(lstPatterns, &QListWidget::itemDoubleClicked, this, Guarded([this] {
            lstPatternsClick();
            btnOKClick();
          }));
  connect(btnAdd, &QPushButton::clicked, this, Guarded([this] { btnAddClick(); }));
  connect(btnNew, &QPushButton::clicked, this, Guarded([this] { btnNewClick(); }));
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  edtSelectedPattern->installEventFilter(this);
  lstPatterns->installEventFilter(this);

  for (const std::string& pattern : Config().Patterns) lstPatterns->addItem(QString::fromStdString(pattern));
  if (TargetEdit) edtSelectedPattern->setText(TargetEdit->text());
  OnLanguageChanged(this, [this] { retranslate(); });
  // retranslate leaves this button out because its caption depends on the selection. No row is
  // selected yet, so it starts as "Add".
  btnAdd->setText(Tr(rsTxtAdd));
  // Comes after the default resize, which would otherwise override a restored size.
  TAppGuiHelper::RestoreFormPlacement(*this);
}

TfrmPattern::~TfrmPattern() { TAppGuiHelper::SaveFormPlacement(*this); }

void TfrmPattern::Execute(QLineEdit& target, QWidget* parent) {
  TfrmPattern dialog(&target, parent);
  GuiServices().ExecDialog(dialog);
}

void TfrmPattern::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblSelectedPattern->setText(Tr(rsSelected));
  lblAvailablePatterns->setText(Tr(rsAvailable));
  btnNew->setText(Tr(rsNew));
  btnOK->setText(Tr(rsOk));
  btnCancel->setText(Tr(rsCancel));
  // The menu holds a single action, the delete one, so the front entry is the right one.
  PopupMenu1->actions().front()->setText(Tr(rsDelete));
}

// Brings the edit box and the caption of btnAdd in line with the list. btnAddClick and
// Delete1Click call it too, after they have changed the rows.
void TfrmPattern::lstPatternsClick() {
  QListWidgetItem* item = lstPatterns->currentItem();
  // A row can be current without being selected, for instance after its selection was cleared;
  // that counts as no selection, and the edit box keeps its text.
  if (!item || !item->isSelected()) {
    btnAdd->setText(Tr(rsTxtAdd));
    return;
  }
  edtSelectedPattern->setText(item->text());
  btnAdd->setText(Tr(rsTxtEdit));
}

void TfrmPattern::btnNewClick() {
  lstPatterns->clearSelection();
  // Clearing the selection alone leaves the current row set, and btnAddClick and Delete1Click both
  // work on the current row.
  lstPatterns->setCurrentItem(nullptr);
  btnAdd->setText(Tr(rsTxtAdd));
  edtSelectedPattern->clear();
  edtSelectedPattern->setFocus();
}

void TfrmPattern::btnAddClick() {
  // The caption is the state; compared with the current translation, so that a translated "Edit" still updates.
  if (btnAdd->text() != Tr(rsTxtEdit)) {
    lstPatterns->addItem(edtSelectedPattern->text());
    // The new row becomes current, so that lstPatternsClick below switches the button to "Edit".
    // With three rows the new one gets index 3, and a second Enter updates that row instead of
    // adding another.
    lstPatterns->setCurrentRow(lstPatterns->count() - 1);
  } else if (QListWidgetItem* item = lstPatterns->currentItem()) {
    item->setText(edtSelectedPattern->text());
  }
  lstPatterns->setFocus();
  lstPatternsClick();
}

void TfrmPattern::Delete1Click() {
  QListWidgetItem* item = lstPatterns->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = lstPatterns->row(item);
  // takeItem removes the row from the list and passes its ownership to the caller, so it must be
  // deleted here.
  delete lstPatterns->takeItem(row);
  // The row that moved up into the gap is selected, or the new last one: deleting row 2 of three
  // leaves two rows and min(2, 1) selects row 1, while deleting row 0 selects the new row 0.
  if (lstPatterns->count() > 0)
    lstPatterns->setCurrentRow(std::min(row, lstPatterns->count() - 1));
  else
    lstPatterns->setCurrentItem(nullptr);
  // When the list has become empty this sets the button back to "Add"; the edit box still holds
  // the deleted pattern's text.
  lstPatternsClick();
}

void TfrmPattern::btnOKClick() {
  std::vector<std::string> patterns;
  for (int i = 0; i < lstPatterns->count(); ++i) patterns.push_back(lstPatterns->item(i)->text().toStdString());
  Config().Patterns = std::move(patterns);
  // The target gets the text of the edit box, which need not be one of the listed patterns.
  if (TargetEdit) TargetEdit->setText(edtSelectedPattern->text());
  accept();
}

bool TfrmPattern::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the edit box adds or updates the pattern rather than closing the dialog.
  if (watched == edtSelectedPattern && event->type() == QEvent::FocusIn) {
    // The default mark follows the focus: btnAdd has it while the edit box is focused, btnOK
    // otherwise. Neither branch consumes the event, so the edit box still handles its own focus
    // change.
    btnOK->setDefault(false);
    btnAdd->setDefault(true);
  } else if (watched == edtSelectedPattern && event->type() == QEvent::FocusOut) {
    btnAdd->setDefault(false);
    btnOK->setDefault(true);
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // These handlers are called directly and not through Guarded, and an exception must not travel
    // through Qt's event dispatch, so it is shown and stopped here.
    try {
      if (watched == edtSelectedPattern && enter) {
        btnAddClick();
        // Consumes the key. Passed on, Enter would reach the dialog, which clicks its default
        // button, at this point btnAdd, and the handler would run twice.
        return true;
      }
      if (watched == lstPatterns && key->key() == Qt::Key_Delete) {
        Delete1Click();
        return true;
      }
    } catch (...) {
      ShowCurrentException();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qorv
