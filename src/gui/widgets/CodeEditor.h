#pragma once
// The script editors and the List method's names: a code editor whose component lives in a module of its own,
// opened with the first editor made, so that starting the program does not load it. Without the module the editor
// says why where it would be, keeps the text it is given, and the rest of the window works.
// Positions count UTF-8 bytes of the text.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "gui/editor/EditorModule.h"

class QLabel;

namespace qorv {

class TCodeEditor : public QWidget {
  Q_OBJECT
 public:
  // JavaScript: highlighting and brace matching.
  enum TKind { Plain, JavaScript };
  explicit TCodeEditor(TKind kind, QWidget* parent = nullptr);
  ~TCodeEditor() override;

  // What takes the keys, the focus and the context menu: the editing view, or the message that stands for it.
  QWidget* view() const;
  // False without the module: the message that stands for the editor takes no edits.
  bool canEdit() const { return backend_ != nullptr; }

  void Setup(const TCodeEditorOptions& options);
  void SetColors(const TCodeEditorColors& colors);
  // The font of the text, as set up.
  QFont textFont() const { return textFont_; }
  void setTabWidth(int width);
  // Read-only hides the caret too.
  void setReadOnly(bool readOnly);
  bool isReadOnly() const;

  QString text() const;
  void setText(const QString& text);
  QString text(long start, long end) const;
  long currentPosition() const;
  void setCurrentPosition(long position);
  // Where the line holding Position starts.
  long lineStart(long position) const;
  void setSelection(long anchor, long caret);
  bool hasSelectedText() const;
  QString selectedText() const;
  void replaceSelectedText(const QString& text);
  void undo();
  void cut();
  void copy();
  void paste();
  void selectAll();
  // Entries at the caret, in the order given, searched without regard to case; a choice gives listEntryChosen.
  void showList(const QStringList& entries);

 signals:
  void textChanged();
  void charAdded(int character);
  void listEntryChosen(const QString& entry);

 private:
  TCodeEditorBackend* backend_ = nullptr;  // a child widget; null when the module could not be loaded
  QLabel* missing_ = nullptr;
  QString text_;  // kept without the module, so that nothing given is lost
  bool readOnly_ = false;
  QFont textFont_;
};

// The script-editor settings: fixed font, tab width, virtual space, options, key bindings, then the colours.
void SetupScriptEditor(TCodeEditor& editor);
// Background and text from the application palette's text fields; the highlighting's colours for the mode.
void ApplyEditorColors(TCodeEditor& editor);

namespace gui::testing {
// The next editor opens Soname as its module (for a test of a missing module).
void UseEditorModule(const std::string& soname);
}  // namespace gui::testing

}  // namespace qorv
