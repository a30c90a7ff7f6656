#pragma once
// The tag window that the insert-tag buttons and menu entries open. The window itself is a dialog above the
// widgets and frames that offer it, so the program installs it at start-up.

#include <functional>

class QCheckBox;
class QWidget;

namespace qorv {

// Opens the tag window for Target (a QLineEdit or a TCodeEditor): True when it inserted a tag.
using TTagWindow = std::function<bool(QWidget& owner, QWidget& target, bool allowNumericValue, QCheckBox* regex)>;
void SetTagWindow(TTagWindow window);
// Without a tag window installed the insert-tag buttons are disabled and OpenTagWindow returns False.
bool HasTagWindow();
bool OpenTagWindow(QWidget& owner, QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox);

}  // namespace qorv
