#pragma once
// "Text field value": edits one text field of a method or of a main-window command. The user picks a number or
// types a pattern with the tag picker and, where the field allows regular expressions, a cheat sheet of their
// symbols. While the user types, the pattern is checked for unbalanced tags and, with regular expressions on,
// compiled; the status line names the first problem. OK writes the value back into the field.

#include <QDialog>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace qorv {

class TCodeEditor;
class TDebounceTimer;
class TInsertTag;

class TInsertTagWnd : public QDialog {
  Q_OBJECT
 public:
  explicit TInsertTagWnd(QWidget* owner = nullptr);
  ~TInsertTagWnd() override;

  // Edits Edit's text. With AllowNumericValue the numeric choice is offered; with RegexCheckBox the regular
  // expressions are, starting from that box's state and giving it the window's on OK. True on OK.
  bool ExecuteForEdit(QLineEdit& edit, bool allowNumericValue, QCheckBox* regexCheckBox);
  // Edits a script editor's whole text: no numeric choice, no regular expressions; line breaks survive.
  bool ExecuteForEditor(TCodeEditor& editor);

  // The frame base's tag window: Target is a QLineEdit or a TCodeEditor.
  static bool Open(QWidget& owner, QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox);
  // A main-window pattern command: Value edited under Caption, the pattern on OK. With IsRegex the regular
  // expressions are offered, starting from *IsRegex, which gets the window's choice on OK.
  static std::optional<std::string> AskPattern(QWidget* owner, const QString& caption, const QString& value,
                                               bool* isRegex);

  void retranslate();
  // Only the chosen side's controls are enabled; validation is due.
  void RadioChange();
  // The cheat sheet follows the check box; validation is due.
  void chkUseRegularExpressionsClick();
  // The status line for the pattern as it stands.
  void ValidationTimerTimer();
  // The value into the target, the check box into the caller's, then OK.
  void accept() override;

  QRadioButton* rbNumericValue = nullptr;
  QWidget* pnlNumericValue = nullptr;
  QSpinBox* udNumericValue = nullptr;
  QRadioButton* rbPattern = nullptr;
  QWidget* pnlPattern = nullptr;
  QLineEdit* edtPattern = nullptr;
  QCheckBox* chkUseRegularExpressions = nullptr;
  QToolButton* imgHelpRegEx = nullptr;
  QLabel* lblTags = nullptr;
  TInsertTag* Tags = nullptr;
  QLabel* lblMetaCharRegEx = nullptr;
  QScrollArea* pnlRegExDescription = nullptr;
  QLabel* lblStatus = nullptr;
  QToolButton* imgHelp = nullptr;
  TDebounceTimer* ValidationTimer = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool ExecuteCommon(bool allowNumericValue, QCheckBox* regexCheckBox);
  QString TargetText() const;
  // The target's caret as a position in its text.
  int TargetCaret() const;

  QLineEdit* targetEdit_ = nullptr;
  TCodeEditor* targetEditor_ = nullptr;
  QCheckBox* regexCheckBox_ = nullptr;
};

// The status line's text for Pattern: empty when it is fine.
QString TagWindowStatus(const std::string& pattern, bool useRegex);

}  // namespace qorv
