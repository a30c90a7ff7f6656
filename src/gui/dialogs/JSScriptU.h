#pragma once
// The script window: a large JavaScript editor for the Script method's per-item script or its pre-script. Only
// "Close and apply script" gives OK; Escape and the close box leave the opener's text as it was.

#include <QDialog>

#include "gui/app/Captions.h"

class QLabel;
class QPushButton;

namespace qorv {

class TCodeEditor;

// A script editor with JavaScript highlighting, named Name and set up as every script editor is.
TCodeEditor* MakeJavaScriptEditor(QWidget* parent, const char* name);

class TfrmJSScript : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmJSScript(QWidget* parent = nullptr);

  void retranslate();
  // The pre-script's description above Text; no lines around it.
  void EditPreScript(const QString& text);
  // The per-item script's description, and Begin and End around Text (the function the body goes into).
  void EditScript(const QString& text, const QString& begin, const QString& end);
  QString Text() const;

  QWidget *pnlTop, *pnlClient, *pnlBottom;
  QLabel *lblDescriptionPreScript, *lblDescriptionScript, *lblScriptBegin, *lblScriptEnd;
  TCodeEditor* Editor;
  QPushButton* btnClose;

 protected:
  void done(int result) override;

 private:
  TCaptions captions_;
};

}  // namespace qorv
