#pragma once
// What the code-editor module gives the program: one editing widget behind TCodeEditor. The module is the only
// code that links the editing component, and it is opened at the first editor, so a start that shows none never
// loads it. This header is shared by both sides and holds nothing but Qt types and pure virtual functions.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace qorv {

struct TCodeEditorOptions {
  QFont Font;
  int TabWidth = 2;
  bool ScrollPastEol = true;
};

struct TCodeEditorColors {
  QColor Paper, Text, MarginText, Selection, SelectedText;
  // The highlighting's, used by an editor with JavaScript highlighting only.
  QColor Comment, Keyword, String;
};

// Positions count UTF-8 bytes of the text.
class TCodeEditorBackend {
 public:
  struct TEvents {
    std::function<void()> TextChanged;
    std::function<void(int character)> CharAdded;
    std::function<void(const QString& entry)> ListEntryChosen;
  };

  virtual ~TCodeEditorBackend() = default;

  virtual QWidget* View() = 0;
  // Line numbers and the options; the colours follow.
  virtual void Setup(const TCodeEditorOptions& options) = 0;
  virtual void SetColors(const TCodeEditorColors& colors) = 0;
  virtual void SetTabWidth(int width) = 0;
  // Read-only hides the caret too.
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual bool IsReadOnly() const = 0;

  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual QString TextBetween(long start, long end) const = 0;
  virtual long CaretPosition() const = 0;
  virtual void SetCaretPosition(long position) = 0;
  virtual long LineStart(long position) const = 0;
  virtual void SetSelection(long anchor, long caret) = 0;
  virtual bool HasSelectedText() const = 0;
  virtual QString SelectedText() const = 0;
  virtual void ReplaceSelectedText(const QString& text) = 0;
  virtual void Undo() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void SelectAll() = 0;
  // A list of Entries at the caret, in the order given and searched without regard to case; a choice is reported
  // through ListEntryChosen.
  virtual void ShowList(const QStringList& entries) = 0;
};

// The module's one export. JavaScript: the highlighting of the script editors and their brace matching.
using TMakeCodeEditor = TCodeEditorBackend*(QWidget* parent, bool javaScript, TCodeEditorBackend::TEvents events);
inline constexpr char kMakeCodeEditorSymbol[] = "qorv_make_code_editor";
inline constexpr char kCodeEditorModule[] = "libqorv_editor.so";

}  // namespace qorv
