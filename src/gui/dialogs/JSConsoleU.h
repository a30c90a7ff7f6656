#pragma once
// "JS Console": what the last script run logged. The whole run log with its error first, or the log texts of the
// items chosen by number, by a part of the file name or by a regular expression on it.

#include <QDialog>
#include <string>
#include <vector>

#include "gui/app/Captions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace qorv {

class TBatchList;
struct TScriptRunResult;
class TDebounceTimer;
class TCodeEditor;

class TfrmJSConsole : public QDialog {
  Q_OBJECT
 public:
  enum TFilter : int { Everything, ItemNumber, FilenameMatch, FilenameRegexMatch };

  // Items: the list whose items' log texts are shown; Script: what the last run's script left. Both must outlive
  // the console.
  TfrmJSConsole(const TBatchList& items, const TScriptRunResult& script, QWidget* parent = nullptr);

  void retranslate();
  // Shows what the mode and the match fields choose, at once.
  void cbFilterChange();

  QComboBox* cbFilter;
  QLabel *lblFilter, *lblMatch, *lblDesc;
  QLineEdit* edtMatch;
  QSpinBox* edtMatchNumber;  // its own step buttons stand in for a separate up-down
  TCodeEditor* Editor;
  TDebounceTimer* timerChange;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  // The lines that Mode and the match fields choose, and the note beside the match field.
  std::vector<std::string> ChosenLines(int mode, QString& note) const;

  const TBatchList& items_;
  const TScriptRunResult& script_;
  TCaptions captions_;
};

}  // namespace qorv
