/*
 * Edits the script of a TBatchMethodScript in a code editor, with a pre batch script and a larger
 * window reached through buttons. Typing only enables the Apply button; btnApplyClick is what
 * copies the text into the method and reports the change, and both dialogs end in it when
 * accepted. Typing a "." starts completion: ShowCompletion takes the word before the dot, offers
 * the entries for it and remembers the position, and InsertCompletion later replaces what was
 * typed since then. The free functions for the completion work on plain strings, without the
 * editor.
 */
#include "gui/frames/MethodFrameScriptU.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/dialogs/JSScriptU.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/EditPopup.h"
#include "metadata/MetaData.h"

namespace qorv {

namespace {

const TResourceString rsApply("tmethodframescript.btnapply.caption", "Apply script");
const TResourceString rsPreScript("tmethodframescript.btnprescript.caption", "Pre batch script...");
const TResourceString rsWindow("tmethodframescript.btnwindow.caption", "Show in window...");

const TMethodFrame::TCaption kCaptions[] = {
    {"btnApply", &rsApply}, {"btnPreScript", &rsPreScript}, {"btnWindow", &rsWindow}};

// Entries are both shown in the list and parsed by ScriptCompletionText, so they have to begin
// with the name to insert. A "(" anywhere marks a method, which is why remarks such as [readonly]
// use square brackets.
const char* const kAppEntries[] = {
    "currentIndex: integer [readonly]", "currentItem: object [readonly]", "itemCount: integer [readonly]",
    "prevItem: object [readonly]",      "parseTags(tags): string",        "exifToolValue(tag): string",
    "log(str)",                         "getItem(index): object"};
const char* const kItemEntries[] = {
    "createdDate: string", "errorcode: integer",  "errorMessage: string", "ext: string",
    "filename: string",    "isAudio: boolean",    "isDocument: boolean",  "isImage: boolean",
    "isVideo: boolean",    "GPSExists: boolean",  "mediaDate: string",    "mediaType: string",
    "modifiedDate: string", "name: string",       "newBasename: string",  "newExt: string",
    "newName: string",     "newPath: string",     "path: string",         "size: integer"};
const char* const kObjectEntries[] = {"app: object", "item: object"};

constexpr std::string_view kMetadataPrefix = "metadata('";
constexpr std::string_view kMetadataSuffix = "'): string";

// Accepts ASCII only, so bytes of other UTF-8 characters end a word.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Decides whether a key can follow "item." directly. An empty key, or one that starts with a digit
// or underscore, is refused, and so is one with a colon or space inside.
bool IsIdentifier(std::string_view key) {
  if (key.empty() || !((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) return false;
  for (char c : key)
    if (!IsWordChar(c)) return false;
  return true;
}

// Key as the inside of a single-quoted JavaScript string.
std::string JsSingleQuoted(std::string_view key) {
  std::string out;
  // A bare quote would end the string early and a raw line break is not allowed inside it. The key
  // it's becomes it\'s, and a backslash is doubled so that it does not escape the character after
  // it.
  for (char c : key) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Walks back from the end over word characters: "x = app.item" gives "item", and a text ending in
// ")" or a space gives an empty word. The result is a view into text, so it is valid only as long
// as that buffer.
std::string_view ScriptCompletionWord(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  return text.substr(start);
}

// An unknown word gives an empty list, which ShowCompletion takes as a sign to show nothing. An
// empty word offers the two objects themselves. The keys matter for "item" only.
std::vector<std::string> ScriptCompletionEntries(std::string_view word, std::span<const std::string> keys) {
  if (word == "app" || word == "document" || word == "window")
    return {std::begin(kAppEntries), std::end(kAppEntries)};
  if (word.empty()) return {std::begin(kObjectEntries), std::end(kObjectEntries)};
  if (word != "item") return {};
  std::vector<std::string> entries(std::begin(kItemEntries), std::end(kItemEntries));
  // The key Model is listed as "Model: string", while Exif:Model, not being an identifier, becomes
  // "metadata('Exif:Model'): string". The key stays unescaped here; ScriptCompletionText escapes
  // it on insertion.
  for (const std::string& key : keys)
    entries.push_back(IsIdentifier(key) ? key + ": string"
                                        : std::string(kMetadataPrefix) + key + std::string(kMetadataSuffix));
  return entries;
}

std::string ScriptCompletionText(std::string_view entry) {
  // The key is taken whole from between the entry's fixed ends, so a ":" or "'" inside it survives.
  if (entry.starts_with(kMetadataPrefix) && entry.ends_with(kMetadataSuffix) &&
      entry.size() >= kMetadataPrefix.size() + kMetadataSuffix.size()) {
    // The size check above stops the two ends from sharing one quote. In "metadata('): string", 19
    // characters long, both ends match but need 20, and the length computed here would wrap
    // around.
    const std::string_view key =
        entry.substr(kMetadataPrefix.size(), entry.size() - kMetadataPrefix.size() - kMetadataSuffix.size());
    return std::string(kMetadataPrefix) + JsSingleQuoted(key) + "')";
  }
  // Other entries are cut after their leading name: "itemCount: integer [readonly]" gives
  // "itemCount", and "parseTags(tags): string" gives "parseTags()" without the parameter names.
  std::size_t end = 0;
  while (end < entry.size() && IsWordChar(entry[end])) ++end;
  std::string text(entry.substr(0, end));
  if (entry.find('(') != std::string_view::npos) text += "()";
  return text;
}

TMethodFrameScript::TMethodFrameScript(QWidget* parent) : TMethodFrameOf(parent) {
  auto* layout = new QVBoxLayout(this);
  pnlEditor = Named(new QWidget(this), "pnlEditor");
  auto* editor = new QVBoxLayout(pnlEditor);
  editor->setContentsMargins(0, 0, 0, 0);
  editor->setSpacing(2);
  lblScriptTop = Named(new QLabel("function(index, item) {", pnlEditor), "lblScriptTop");
  Editor = MakeJavaScriptEditor(pnlEditor, "Editor");
  Editor->setMinimumHeight(160);
  TEditPopup::Install(*Editor);
  lblScriptBottom = Named(new QLabel("}", pnlEditor), "lblScriptBottom");
  editor->addWidget(lblScriptTop);
  editor->addWidget(Editor);
  editor->addWidget(lblScriptBottom);
  layout->addWidget(pnlEditor);

  pnlButtons = Named(new QWidget(this), "pnlButtons");
  auto* buttons = new QHBoxLayout(pnlButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  btnApply = Named(new QPushButton(pnlButtons), "btnApply");
  btnPreScript = Named(new QPushButton(pnlButtons), "btnPreScript");
  btnWindow = Named(new QPushButton(pnlButtons), "btnWindow");
  for (QPushButton* button : {btnApply, btnPreScript, btnWindow}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addWidget(pnlButtons);

  pnlApplyTo = MakeApplyToPanel(cbApplyTo, false);
  layout->addWidget(pnlApplyTo);
  SetupEditor();
  retranslate();

  // The editor's text reaches the method only through Apply, never with the other controls.
  Binder.Bind(
      Editor,
      [this](TBatchMethodScript& m) {
        // Setting the text can raise textChanged, whose handler enables Apply, so the button is
        // disabled afterwards: freshly loaded text has nothing to apply.
        Editor->setText(QString::fromStdString(m.Script));
        btnApply->setEnabled(false);
      },
      [](TBatchMethodScript&) {});
  Binder.Bind(cbApplyTo, &TBatchMethodScript::ApplyTo);
  FinishBindings();
  connect(Editor, &TCodeEditor::textChanged, btnApply, [this] { btnApply->setEnabled(true); });
  connect(Editor, &TCodeEditor::charAdded, this, Guarded([this](int c) {
            if (c == '.') ShowCompletion();
          }));
  connect(Editor, &TCodeEditor::listEntryChosen, this,
          Guarded([this](const QString& entry) { InsertCompletion(entry); }));
  connect(btnApply, &QPushButton::clicked, this, Guarded([this] { btnApplyClick(); }));
  connect(btnPreScript, &QPushButton::clicked, this, Guarded([this] { btnPreScriptClick(); }));
  connect(btnWindow, &QPushButton::clicked, this, Guarded([this] { btnWindowClick(); }));
}

void TMethodFrameScript::retranslate() {
  TMethodFrameOf::retranslate();
  SetCaptions(kCaptions);
}

// Settings that were applied may have changed the editor's font, tab width or colours.
void TMethodFrameScript::ApplyColorMode() { SetupEditor(); }

void TMethodFrameScript::FillLists() { TAppGuiHelper::FillApplyToItems(*cbApplyTo); }

// The labels copy the editor's font, so SetupScriptEditor, which may change it, has to run first.
// The labels then match the code they enclose.
void TMethodFrameScript::SetupEditor() {
  SetupScriptEditor(*Editor);
  lblScriptTop->setFont(Editor->textFont());
  lblScriptBottom->setFont(Editor->textFont());
}

// Does nothing without a method. The editor's binding stores nothing, so Script is written here
// and ControlChanged is called by hand to report the change.
void TMethodFrameScript::btnApplyClick() {
  if (!GetMethod()) return;
  GetMethod()->Script = Editor->text().toStdString();
  btnApply->setEnabled(false);
  ControlChanged();
}

void TMethodFrameScript::btnPreScriptClick() {
  if (!GetMethod()) return;
  TfrmJSScript window(this);
  window.EditPreScript(QString::fromStdString(GetMethod()->PreScript));
  // The method is checked again because it may have been unset while the dialog was open.
  if (GuiServices().ExecDialog(window) != QDialog::Accepted || !GetMethod()) return;
  GetMethod()->PreScript = window.Text().toStdString();
  // Accepting the pre batch script also applies whatever is in the main editor, including edits
  // not applied before.
  btnApplyClick();
}

// The window gets the editor's current text, applied or not, with the enclosing lines from the two
// labels. Cancelling leaves the editor as it was.
void TMethodFrameScript::btnWindowClick() {
  TfrmJSScript window(this);
  window.EditScript(Editor->text(), lblScriptTop->text(), lblScriptBottom->text());
  if (GuiServices().ExecDialog(window) != QDialog::Accepted) return;
  Editor->setText(window.Text());
  btnApplyClick();
}

void TMethodFrameScript::ShowCompletion() {
  const long caret = Editor->currentPosition();
  // The text of the line up to the "." just typed.
  const std::string before = Editor->text(Editor->lineStart(caret), caret - 1).toStdString();
  const std::string_view word = ScriptCompletionWord(before);
  // The metadata keys are fetched for "item" only. The entries are copies, so the temporary key
  // list may go at the end of the statement.
  const std::vector<std::string> entries =
      ScriptCompletionEntries(word, word == "item" ? TMetaDataDictionary::GetAllKeyNames() : std::vector<std::string>{});
  if (entries.empty()) return;
  QStringList list;
  for (const std::string& entry : entries) list << QString::fromStdString(entry);
  completionStart_ = caret;
  Editor->showList(list);
}

void TMethodFrameScript::InsertCompletion(const QString& entry) {
  // What was typed after the "." to search the list is replaced by the chosen entry's text.
  const long caret = Editor->currentPosition();
  // If the list opened at 10 and "na" was typed, the caret is at 12 and the range 10 to 12 is
  // replaced. With no remembered start, or one behind the caret's new place, the text is simply
  // inserted at the caret.
  const long start = completionStart_ >= 0 && completionStart_ <= caret ? completionStart_ : caret;
  // Cleared so that a later choice cannot reuse an old start.
  completionStart_ = -1;
  Editor->setSelection(start, caret);
  Editor->replaceSelectedText(QString::fromStdString(ScriptCompletionText(entry.toStdString())));
}

}  // namespace qorv
