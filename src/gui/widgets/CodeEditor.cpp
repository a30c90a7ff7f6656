/*
 * Puts an editing component from a separately loaded library into a plain widget that still works
 * when the library cannot be opened. The constructor opens the module and shows either the view of
 * the backend it makes or a label with the load error. The other methods forward to backend_ when
 * there is one; without it the text, the read-only flag and the font are kept here, and the rest
 * do nothing or return empty values. SetupScriptEditor and ApplyEditorColors fill such an editor
 * from the settings and the application palette.
 */
#include "gui/widgets/CodeEditor.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ResourceStrings.h"
#include "settings/Config.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"
#include "platform/LazyLibrary.h"

namespace qorv {

namespace {

const TResourceString rsNotLoaded("tcodeeditor.notloaded", "The editor could not be loaded:\n%1");

// Make is the one symbol looked up in the module; everything after it goes through the backend
// object that it returns.
struct TEditorModuleFunctions {
  explicit TEditorModuleFunctions(TLibraryBinder& bind) { bind(Make, kMakeCodeEditorSymbol); }
  TMakeCodeEditor* Make = nullptr;
};

using TEditorModule = TLazyLibrary<TEditorModuleFunctions>;

// One module object serves all editors, and UseEditorModule changes this same object.
TEditorModule& EditorModule() {
  static TEditorModule module(ProgramLibraryPath(kCodeEditorModule), "Qorvane: no script editor");
  return module;
}

}  // namespace

TCodeEditor::TCodeEditor(TKind kind, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const std::shared_ptr<const TEditorModule::TOpened> module = EditorModule().Open();
  QWidget* shown = nullptr;
  if (module->Error.empty()) {
    // The callbacks capture this editor and turn the backend's events into its signals, so the
    // backend must not outlive it.
    backend_ = module->Fn.Make(this, kind == JavaScript,
                               {[this] { emit textChanged(); }, [this](int c) { emit charAdded(c); },
                                [this](const QString& entry) { emit listEntryChosen(entry); }});
    shown = backend_->View();
  } else {
    missing_ = new QLabel(this);
    missing_->setObjectName("lblEditorMissing");
    missing_->setWordWrap(true);
    missing_->setAlignment(Qt::AlignCenter);
    missing_->setFrameShape(QFrame::StyledPanel);
    missing_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString why = QString::fromStdString(module->Error);
    // The error is captured by value because the message is put together again, in the new
    // language, after each change.
    OnLanguageChanged(missing_, [this, why] { missing_->setText(Tr(rsNotLoaded).arg(why)); });
    shown = missing_;
  }
  layout->addWidget(shown);
  // Layouts and focus calls deal with this outer widget, so it takes over the size policy of the
  // inner one and passes the focus on to it.
  setSizePolicy(shown->sizePolicy());
  setFocusProxy(shown);
}

// The view goes first, while the signals that its events call still have this editor to reach.
TCodeEditor::~TCodeEditor() { delete backend_; }

QWidget* TCodeEditor::view() const { return backend_ ? backend_->View() : missing_; }

void TCodeEditor::Setup(const TCodeEditorOptions& options) {
  // Stored before the backend is asked for, so textFont answers without the module too.
  textFont_ = options.Font;
  if (backend_) backend_->Setup(options);
}

void TCodeEditor::SetColors(const TCodeEditorColors& colors) {
  if (backend_) backend_->SetColors(colors);
}

void TCodeEditor::setTabWidth(int width) {
  if (backend_) backend_->SetTabWidth(width);
}

void TCodeEditor::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (backend_) backend_->SetReadOnly(readOnly);
}

bool TCodeEditor::isReadOnly() const { return backend_ ? backend_->IsReadOnly() : readOnly_; }

QString TCodeEditor::text() const { return backend_ ? backend_->Text() : text_; }

void TCodeEditor::setText(const QString& text) {
  if (backend_) {
    // Nothing is emitted here; with a backend, textChanged comes through the callback given to
    // Make.
    backend_->SetText(text);
    return;
  }
  text_ = text;
  emit textChanged();
}

// Does not fall back on text_: positions are UTF-8 bytes, not QString indexes. An "é" takes two
// bytes but one QString character.
QString TCodeEditor::text(long start, long end) const {
  return backend_ ? backend_->TextBetween(start, end) : QString();
}

long TCodeEditor::currentPosition() const { return backend_ ? backend_->CaretPosition() : 0; }

void TCodeEditor::setCurrentPosition(long position) {
  if (backend_) backend_->SetCaretPosition(position);
}

long TCodeEditor::lineStart(long position) const { return backend_ ? backend_->LineStart(position) : 0; }

void TCodeEditor::setSelection(long anchor, long caret) {
  if (backend_) backend_->SetSelection(anchor, caret);
}

bool TCodeEditor::hasSelectedText() const { return backend_ && backend_->HasSelectedText(); }

QString TCodeEditor::selectedText() const { return backend_ ? backend_->SelectedText() : QString(); }

void TCodeEditor::replaceSelectedText(const QString& text) {
  if (backend_) backend_->ReplaceSelectedText(text);
}

void TCodeEditor::undo() {
  if (backend_) backend_->Undo();
}

void TCodeEditor::cut() {
  if (backend_) backend_->Cut();
}

void TCodeEditor::copy() {
  if (backend_) backend_->Copy();
}

void TCodeEditor::paste() {
  if (backend_) backend_->Paste();
}

void TCodeEditor::selectAll() {
  if (backend_) backend_->SelectAll();
}

void TCodeEditor::showList(const QStringList& entries) {
  if (backend_) backend_->ShowList(entries);
}

namespace gui::testing {

void UseEditorModule(const std::string& soname) { EditorModule().Use(soname); }

}  // namespace gui::testing

namespace {

// The first installed family of the list wins, so with Andale Mono and Consolas present the font
// is Andale Mono; with none of the three, the system's fixed font stays.
QFont ScriptEditorFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QStringList installed = QFontDatabase::families();
  for (const char* family : {"Menlo", "Andale Mono", "Consolas"}) {
    if (installed.contains(QString::fromUtf8(family))) {
      font = QFont(QString::fromUtf8(family));
      break;
    }
  }
  // Qt accepts point sizes above zero, so a setting of 0 or less becomes 1.
  font.setPointSize(std::max(1, Config().ScriptEditorFontSize));
  return font;
}

}  // namespace

// The tab width is held within 1 to 256: a setting of 0 gives 1, and 500 gives 256.
void SetupScriptEditor(TCodeEditor& editor) {
  editor.Setup({.Font = ScriptEditorFont(),
                .TabWidth = std::clamp(Config().ScriptEditorTabSize, 1, 256),
                .ScrollPastEol = Config().ScriptEditorScrollPastEol});
  ApplyEditorColors(editor);
}

// Palette and mode are read at the moment of the call, so a later change of either needs another
// call. ColorFromBgr takes blue in the high byte: 0xFF0000 is blue.
void ApplyEditorColors(TCodeEditor& editor) {
  const QPalette palette = QApplication::palette();
  const bool dark = AppColors().IsDarkMode;
  editor.SetColors({.Paper = palette.color(QPalette::Base),
                    .Text = palette.color(QPalette::Text),
                    .MarginText = palette.color(QPalette::PlaceholderText),
                    .Selection = palette.color(QPalette::Highlight),
                    .SelectedText = palette.color(QPalette::HighlightedText),
                    .Comment = ColorFromBgr(dark ? 0xBFF0C6 : 0x008000),
                    .Keyword = ColorFromBgr(dark ? 0xDBB796 : 0xFF0000),
                    .String = ColorFromBgr(dark ? 0xC1C2F0 : 0x000080)});
}

}  // namespace qorv
