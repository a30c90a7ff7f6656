/*
 * Lets the user edit one script in a JavaScript editor, under a description of when that script
 * runs. The constructor builds the labels for both kinds of script and hides them all. The opener
 * then calls either EditPreScript or EditScript to reveal the right ones and load the text, runs
 * the dialog, and fetches the result with Text. The dialog writes no script back itself, so
 * applying the change is left to the opener.
 */
#include "gui/dialogs/JSScriptU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/EditPopup.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tfrmjsscript.caption", "Script");
const TResourceString rsPreScript("tfrmjsscript.lbldescriptionprescript.caption",
                                  "This script will be executed only once and prior to iterating and processing all "
                                  "the items in the list. Use it to set up any initial values.");
const TResourceString rsScript("tfrmjsscript.lbldescriptionscript.caption",
                               "This script will be executed one time for every item in the list.");
const TResourceString rsClose("tfrmjsscript.btnclose.caption", "Close and apply script");

}  // namespace

// The editor belongs to the given parent, which deletes it; the returned pointer is only for use.
TCodeEditor* MakeJavaScriptEditor(QWidget* parent, const char* name) {
  auto* editor = new TCodeEditor(TCodeEditor::JavaScript, parent);
  editor->setObjectName(name);
  SetupScriptEditor(*editor);
  return editor;
}

TfrmJSScript::TfrmJSScript(QWidget* parent) : QDialog(parent) {
  setObjectName("frmJSScript");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(true);
  TAppGuiHelper::SetHelpKeyword(*this, "scriptwindow");
  TAppGuiHelper::InstallHelpKey(*this);
  setMinimumSize(625, 625);
  captions_.Add(this, rsCaption);

  pnlTop = Named(new QWidget(this), "pnlTop");
  auto* top = new QVBoxLayout(pnlTop);
  top->setContentsMargins(0, 0, 0, 4);
  lblDescriptionPreScript = Named(new QLabel(pnlTop), "lblDescriptionPreScript");
  captions_.Add(lblDescriptionPreScript, rsPreScript);
  lblDescriptionScript = Named(new QLabel(pnlTop), "lblDescriptionScript");
  captions_.Add(lblDescriptionScript, rsScript);
  // Both descriptions start hidden, and so does their panel. A child hidden explicitly stays
  // hidden when its parent is shown, so the Edit methods must show the panel and one label.
  for (QLabel* label : {lblDescriptionPreScript, lblDescriptionScript}) {
    label->setWordWrap(true);
    label->hide();
    top->addWidget(label);
  }
  pnlTop->hide();

  pnlClient = Named(new QWidget(this), "pnlClient");
  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(0, 0, 0, 0);
  lblScriptBegin = Named(new QLabel(pnlClient), "lblScriptBegin");
  Editor = MakeJavaScriptEditor(pnlClient, "Editor");
  TEditPopup::Install(*Editor);
  lblScriptEnd = Named(new QLabel(pnlClient), "lblScriptEnd");
  // These labels show the code lines around the script. With the editor's font they read as one
  // piece with it, and their text can be selected for copying.
  for (QLabel* label : {lblScriptBegin, lblScriptEnd}) {
    label->setFont(Editor->textFont());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->hide();
  }
  client->addWidget(lblScriptBegin);
  client->addWidget(Editor, 1);
  client->addWidget(lblScriptEnd);

  pnlBottom = Named(new QWidget(this), "pnlBottom");
  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  btnClose = new QPushButton(pnlBottom);
  btnClose->setObjectName("btnClose");
  // Enter belongs to the editor; only a click (or Space on the button) applies.
  btnClose->setAutoDefault(false);
  captions_.Add(btnClose, rsClose);
  bottom->addStretch(1);
  bottom->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(pnlTop);
  layout->addWidget(pnlClient, 1);
  layout->addWidget(pnlBottom);

  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  OnLanguageChanged(this, [this] { retranslate(); });
  retranslate();
  // The default size comes first, so that a restored placement can replace it.
  resize(760, 680);
  TAppGuiHelper::RestoreFormPlacement(*this);
}

void TfrmJSScript::retranslate() { captions_.Apply(); }

// Neither Edit method hides what the other has shown, so call just one of them on a dialog.
void TfrmJSScript::EditPreScript(const QString& text) {
  pnlTop->show();
  lblDescriptionPreScript->show();
  Editor->setText(text);
}

// The begin and end lines stand in labels outside the editor. The user can't alter them, and Text
// returns only the body between them.
void TfrmJSScript::EditScript(const QString& text, const QString& begin, const QString& end) {
  pnlTop->show();
  lblDescriptionScript->show();
  lblScriptBegin->setText(begin);
  lblScriptEnd->setText(end);
  lblScriptBegin->show();
  lblScriptEnd->show();
  Editor->setText(text);
}

// Gives the editor's content whatever way the dialog ended, so the caller must check for an
// accepted result before using it.
QString TfrmJSScript::Text() const { return Editor->text(); }

// Runs for accept and reject alike, so the window's placement is kept even when the script is not
// applied.
void TfrmJSScript::done(int result) {
  TAppGuiHelper::SaveFormPlacement(*this);
  QDialog::done(result);
}

}  // namespace qorv
