/*
 * Holds one installed function that opens the tag window and forwards calls to it.
 */
#include "gui/widgets/TagWindow.h"

#include <utility>

namespace qorv {

namespace {

TTagWindow& InstalledTagWindow() {
  static TTagWindow window;
  return window;
}

}  // namespace

void SetTagWindow(TTagWindow window) { InstalledTagWindow() = std::move(window); }

bool HasTagWindow() { return static_cast<bool>(InstalledTagWindow()); }

bool OpenTagWindow(QWidget& owner, QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox) {
  const TTagWindow& window = InstalledTagWindow();
  // An empty function is tested first, since calling it would throw std::bad_function_call.
  return window && window(owner, target, allowNumericValue, regexCheckBox);
}

}  // namespace qorv
