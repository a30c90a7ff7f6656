#pragma once
// The editor of the Script method: the body of the per-item function in a JavaScript editor with completion of the
// script objects, the script window for the script and the pre-script, and an explicit "Apply script": typing
// alone never reaches the method.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BatchMethod_Script.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TCodeEditor;

// The identifier that ends Text: the word before a typed ".".
std::string_view ScriptCompletionWord(std::string_view text);
// The completion entries after Word + ".": the members of "app" (also named "document" and "window"), those of
// "item" followed by one entry per metadata key of Keys, the two objects for an empty word, none for another word.
std::vector<std::string> ScriptCompletionEntries(std::string_view word, std::span<const std::string> keys);
// What choosing Entry inserts: the member's name, "()" after a function's, or a metadata call whose key is written
// as a JavaScript string.
std::string ScriptCompletionText(std::string_view entry);

class TMethodFrameScript : public TMethodFrameOf<TBatchMethodScript> {
  Q_OBJECT
 public:
  explicit TMethodFrameScript(QWidget* parent = nullptr);

  void retranslate() override;
  void ApplyColorMode() override;

  // The editor's text becomes the script, then the change handler runs.
  void btnApplyClick();
  void btnPreScriptClick();
  void btnWindowClick();

  QWidget *pnlEditor, *pnlButtons, *pnlApplyTo;
  QLabel *lblScriptTop, *lblScriptBottom;
  TCodeEditor* Editor;
  QPushButton *btnApply, *btnPreScript, *btnWindow;
  QComboBox* cbApplyTo;

 protected:
  void FillLists() override;

 private:
  void SetupEditor();
  void ShowCompletion();
  void InsertCompletion(const QString& entry);

  long completionStart_ = -1;  // where the typed search text after the "." begins
};

}  // namespace qorv
