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
  const std::pair<const char*, QList<QKeySequence>> keys[] = {
      {"mniAddFiles", StandardKeys(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O))},
      {"mniAddFolders", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}},
      {"mniBatchMethodsLoad", {QKeySequence(Qt::CTRL | Qt::Key_L)}},
      {"mniBatchMethodsSave", StandardKeys(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S))},
      {"mniSettings", StandardKeys(QKeySequence::Preferences, QKeySequence(Qt::CTRL | Qt::Key_Comma))},
      {"Refresh1", StandardKeys(QKeySequence::Refresh, QKeySequence(Qt::Key_F5))},
      {"mniUndoBatch", {QKeySequence(Qt::CTRL | Qt::Key_H)}},
      {"mniQuit", StandardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q))},
  };
  for (const auto& [name, sequences] : keys) {
    auto& action = Control<QAction>(*this, name);
    action.setShortcuts(sequences);
    // On the window itself, so that the keys work whichever menu size hides the action's buttons.
    addAction(&action);
    SetActionToolTip(action);
  }

  // Select all belongs to the list: in a text field the key selects the field's text.
  auto& selectAll = Control<QAction>(*this, "mniSelectAll");
  selectAll.setShortcuts(QKeySequence::SelectAll);
  selectAll.setShortcutContext(Qt::WidgetWithChildrenShortcut);
  SetActionToolTip(selectAll);
  ItemsHelper->Grid().addAction(&selectAll);
}

}  // namespace qorv
