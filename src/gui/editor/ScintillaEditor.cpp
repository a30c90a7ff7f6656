// The code-editor module: the script editors' component, loaded with the first editor.

#include <QFontMetrics>
#include <QKeyEvent>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>

#include "gui/editor/EditorModule.h"

namespace qorv {

namespace {

class TScintillaEditor final : public QsciScintilla, public TCodeEditorBackend {
 public:
  TScintillaEditor(QWidget* parent, bool javaScript, TEvents events) : QsciScintilla(parent) {
    if (javaScript) {
      setLexer(new QsciLexerJavaScript(this));  // a lexer serves one editor
      setBraceMatching(QsciScintilla::SloppyBraceMatch);
    }
    connect(this, &QsciScintilla::textChanged, this, [fn = std::move(events.TextChanged)] { fn(); });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [fn = std::move(events.CharAdded)](int c) { fn(c); });
    connect(this, &QsciScintilla::userListActivated, this,
            [fn = std::move(events.ListEntryChosen)](int, const QString& entry) { fn(entry); });
  }

  QWidget* View() override { return this; }

  void Setup(const TCodeEditorOptions& options) override {
    // Line numbers only: no symbol margin, no folding, no caret-line band.
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 0);
    setFolding(QsciScintilla::NoFoldStyle);
    setCaretLineVisible(false);
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);

    setFont(options.Font);
    if (QsciLexer* highlighter = lexer()) {
      highlighter->setDefaultFont(options.Font);
      highlighter->setFont(options.Font);
    }
    setMarginsFont(options.Font);
    setMarginWidth(0, QFontMetrics(options.Font).horizontalAdvance("00000"));

    // The horizontal scroll bar only once a line is wider than the view.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, true);

    setAutoIndent(false);
    setTabIndents(true);
    setBackspaceUnindents(false);
    setTabWidth(options.TabWidth);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, options.ScrollPastEol ? SCVS_USERACCESSIBLE : SCVS_NONE);

    // Ctrl+Del, Ctrl+Shift+Del and Ctrl+Shift+L delete text too easily next to the program's own shortcuts.
    // (Column selection is on Alt+Shift here, so it has no Ctrl binding to drop.)
    for (QsciCommand* command : standardCommands()->commands()) {
      switch (command->command()) {
        case QsciCommand::DeleteWordRight:
        case QsciCommand::DeleteLineRight:
        case QsciCommand::LineDelete:
          if (command->key() & Qt::CTRL) command->setKey(0);
          if (command->alternateKey() & Qt::CTRL) command->setAlternateKey(0);
          break;
        default:
          break;
      }
    }
  }

  void SetColors(const TCodeEditorColors& colors) override {
    setPaper(colors.Paper);
    setColor(colors.Text);
    setMarginsBackgroundColor(colors.Paper);
    setMarginsForegroundColor(colors.MarginText);
    setCaretForegroundColor(colors.Text);
    setSelectionBackgroundColor(colors.Selection);
    setSelectionForegroundColor(colors.SelectedText);
    auto* highlighter = qobject_cast<QsciLexerJavaScript*>(lexer());
    if (!highlighter) return;
    highlighter->setDefaultPaper(colors.Paper);
    highlighter->setDefaultColor(colors.Text);
    highlighter->setPaper(colors.Paper);
    highlighter->setColor(colors.Text);
    for (int style : {QsciLexerCPP::Comment, QsciLexerCPP::CommentLine, QsciLexerCPP::CommentDoc,
                      QsciLexerCPP::CommentLineDoc, QsciLexerCPP::CommentDocKeyword})
      highlighter->setColor(colors.Comment, style);
    for (int style : {QsciLexerCPP::DoubleQuotedString, QsciLexerCPP::SingleQuotedString,
                      QsciLexerCPP::UnclosedString, QsciLexerCPP::RawString})
      highlighter->setColor(colors.String, style);
    highlighter->setColor(colors.Keyword, QsciLexerCPP::Keyword);
    QFont plain = highlighter->font(QsciLexerCPP::Default);
    plain.setBold(false);
    plain.setItalic(false);
    highlighter->setFont(plain, QsciLexerCPP::Keyword);
    highlighter->setFont(plain, QsciLexerCPP::Operator);
    setMatchedBraceForegroundColor(colors.Text);
    setMatchedBraceBackgroundColor(colors.Paper);
  }

  void SetTabWidth(int width) override { setTabWidth(width); }
  void SetReadOnly(bool readOnly) override {
    setReadOnly(readOnly);
    setCaretWidth(readOnly ? 0 : 1);
  }
  bool IsReadOnly() const override { return isReadOnly(); }

  QString Text() const override { return text(); }
  void SetText(const QString& value) override { setText(value); }
  QString TextBetween(long start, long end) const override {
    return text(static_cast<int>(start), static_cast<int>(end));
  }
  long CaretPosition() const override { return SendScintilla(SCI_GETCURRENTPOS); }
  void SetCaretPosition(long position) override { SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position)); }
  long LineStart(long position) const override {
    return SendScintilla(SCI_POSITIONFROMLINE,
                         static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, position)));
  }
  void SetSelection(long anchor, long caret) override {
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
  }
  bool HasSelectedText() const override { return hasSelectedText(); }
  QString SelectedText() const override { return selectedText(); }
  void ReplaceSelectedText(const QString& value) override { replaceSelectedText(value); }
  void Undo() override { undo(); }
  void Cut() override { cut(); }
  void Copy() override { copy(); }
  void Paste() override { paste(); }
  void SelectAll() override { selectAll(); }

  void ShowList(const QStringList& entries) override {
    // Scintilla cuts an entry at its type separator ("?" unless told otherwise); metadata keys may hold one.
    constexpr unsigned long kNoTypeSeparator = '\x1f';
    constexpr int kUserListId = 1;
    SendScintilla(SCI_AUTOCSETIGNORECASE, true);
    SendScintilla(SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    // Shown in the order given; Scintilla keeps a sorted index of its own for the search.
    SendScintilla(SCI_AUTOCSETORDER, SC_ORDER_CUSTOM);
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, kNoTypeSeparator);
    showUserList(kUserListId, entries);
  }

 protected:
  // Escape first closes an open list or tip; with none it goes on to the window, so a dialog closes as elsewhere.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !isListActive() &&
        !isCallTipActive()) {
      event->ignore();
      return;
    }
    QsciScintilla::keyPressEvent(event);
  }
};

}  // namespace

}  // namespace qorv

extern "C" __attribute__((visibility("default"))) qorv::TCodeEditorBackend* qorv_make_code_editor(
    QWidget* parent, bool javaScript, qorv::TCodeEditorBackend::TEvents events) {
  return new qorv::TScintillaEditor(parent, javaScript, std::move(events));
}

// The program calls the export through this type.
[[maybe_unused]] static constexpr qorv::TMakeCodeEditor* kMakeCodeEditorMatches = &qorv_make_code_editor;
