/*
 * Gives a text field a right-click menu of its own in place of the built-in one. Install hooks the
 * context menu request of the widget that receives the click, and each request has Make build a
 * new menu from the state of the target and the clipboard at that moment. The entries act on the
 * target directly and then return the focus to it. Nothing is kept between two menus, so no entry
 * has to be updated while a menu is closed.
 */
#include "gui/widgets/EditPopup.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "base/ResourceStrings.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/TagWindow.h"
#include "gui/widgets/CodeEditor.h"

namespace qorv {

namespace {

// The ampersand marks the access key in a Qt menu, so "Cu&t" is reached with T and "Select &All"
// with A.
const TResourceString rsInsertTag("tqorvmain.mniinserttag.caption", "Insert &Tag");
const TResourceString rsUndo("tqorvmain.mniundo.caption", "&Undo");
const TResourceString rsCut("tqorvmain.mnicut.caption", "Cu&t");
const TResourceString rsCopy("tqorvmain.mnicopy.caption", "&Copy");
const TResourceString rsPaste("tqorvmain.mnipaste.caption", "&Paste");
const TResourceString rsSelectAll("tqorvmain.mniselectall2.caption", "Select &All");

}  // namespace

void TEditPopup::Install(QWidget& target) {
  // An editor's click lands on its view, which would show a menu of its own.
  auto* editor = qobject_cast<TCodeEditor*>(&target);
  // Both the policy and the position belong to the clicked widget; for an editor that is its view,
  // while the menu still acts on the editor itself.
  QWidget& clicked = editor ? *editor->view() : target;
  clicked.setContextMenuPolicy(Qt::CustomContextMenu);
  // Target is the context object, so the connection ends when either widget is destroyed and the
  // captured references are not used after that.
  QObject::connect(&clicked, &QWidget::customContextMenuRequested, &target,
                   Guarded([&target, &clicked](const QPoint& pos) {
                     std::unique_ptr<QMenu> menu = Make(target);
                     // popup() returns while the menu is still open. A unique_ptr would destroy it
                     // at the end of this handler, so ownership is released and the menu deletes
                     // itself on closing.
                     QMenu* shown = menu.release();
                     shown->setAttribute(Qt::WA_DeleteOnClose);
                     shown->popup(clicked.mapToGlobal(pos));
                   }));
}

// Target must be one of the two supported classes: for another widget both casts give null, and
// the entries below would call through a null editor.
std::unique_ptr<QMenu> TEditPopup::Make(QWidget& target) {
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName("EditPopup");
  auto* edit = qobject_cast<QLineEdit*>(&target);
  auto* editor = qobject_cast<TCodeEditor*>(&target);
  // Only text counts: with just an image on the clipboard text() is empty and Paste is disabled.
  bool canPaste = !QApplication::clipboard()->text().isEmpty();
  bool canUndo = true, hasSelection = false, allSelected = false;
  if (edit) {
    canUndo = edit->isUndoAvailable();
    hasSelection = edit->hasSelectedText();
    // In an empty field both strings are empty and therefore equal, so Select All is disabled
    // there too.
    allSelected = edit->selectedText() == edit->text();
  } else if (editor && !editor->canEdit()) {
    // Entries that would do nothing are not offered; a tag can still be inserted.
    canUndo = canPaste = false;
    allSelected = true;
  } else if (editor) {
    hasSelection = editor->hasSelectedText();
    allSelected = editor->selectedText() == editor->text();
  }
  QWidget* t = &target;
  // The target is the context of each action's connection, so an entry chosen after the target is
  // gone does nothing.
  auto add = [&](const char* name, const TResourceString& text, bool enabled, auto fn) {
    QAction* action = menu->addAction(Tr(text));
    action->setObjectName(name);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, t, Guarded([t, fn] {
                       fn();
                       t->setFocus();
                     }));
  };
  // Depends on HasTagWindow() alone, not on the state of the text.
  add("mniInsertTag", rsInsertTag, HasTagWindow(),
      [t] { OpenTagWindow(*t, *t, false, nullptr); });
  menu->addSeparator();
  add("mniUndo", rsUndo, canUndo, [edit, editor] { edit ? edit->undo() : editor->undo(); });
  add("mniCut", rsCut, hasSelection, [edit, editor] { edit ? edit->cut() : editor->cut(); });
  add("mniCopy", rsCopy, hasSelection, [edit, editor] { edit ? edit->copy() : editor->copy(); });
  add("mniPaste", rsPaste, canPaste, [edit, editor] { edit ? edit->paste() : editor->paste(); });
  add("mniSelectAll", rsSelectAll, !allSelected, [edit, editor] { edit ? edit->selectAll() : editor->selectAll(); });
  return menu;
}

}  // namespace qorv
