// The main window's keyboard shortcuts. The user guide's table of keys (docs/index.html) lists the same.
#include <QAction>
#include <QKeySequence>

#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/MenuBand.h"
#include "gui/main/TQorvMain.h"

namespace qorv {

namespace {

const TResourceString rsQuit("tqorvmain.mniquit.caption", "&Quit");

// The desktop's own keys for a standard command, else Fallback.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  if (keys.isEmpty()) keys << fallback;
  return keys;
}

}  // namespace

void TQorvMain::BuildShortcuts() {
  auto* quit = new QAction(this);
  quit->setObjectName("mniQuit");
  Caption(quit, rsQuit);
  connect(quit, &QAction::triggered, this, Guarded([this] { close(); }));

  // None of these is a key that a text field uses for itself: Ctrl+Z, Ctrl+A, Ctrl+U and their kind stay with the
  // method fields. The undo window is the list of past batches, so it takes the history key Ctrl+H.
  const std::pair<QAction*, QList<QKeySequence>> keys[] = {
      {mniAddFiles, StandardKeys(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O))},
      {mniAddFolders, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}},
      {&methods_->LoadListAction(), {QKeySequence(Qt::CTRL | Qt::Key_L)}},
      {&methods_->SaveListAction(), StandardKeys(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S))},
      {mniSettings, StandardKeys(QKeySequence::Preferences, QKeySequence(Qt::CTRL | Qt::Key_Comma))},
      {&lists_->RefreshAction(), StandardKeys(QKeySequence::Refresh, QKeySequence(Qt::Key_F5))},
      {menuBand_->Widgets().UndoBatch, {QKeySequence(Qt::CTRL | Qt::Key_H)}},
      {quit, StandardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q))},
  };
  for (const auto& [action, sequences] : keys) {
    action->setShortcuts(sequences);
    // On the window itself, so that the keys work whichever menu size hides the action's buttons.
    addAction(action);
    SetActionToolTip(*action);
  }

  // Select all belongs to the list: in a text field the key selects the field's text.
  QAction& selectAll = lists_->SelectAllAction();
  selectAll.setShortcuts(QKeySequence::SelectAll);
  selectAll.setShortcutContext(Qt::WidgetWithChildrenShortcut);
  SetActionToolTip(selectAll);
  itemsHelper_->Grid().addAction(&selectAll);
}

}  // namespace qorv
