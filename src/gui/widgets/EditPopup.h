#pragma once
// The context menu of the method editors' text fields and script editors: insert a tag, undo and the clipboard.

#include <QMenu>
#include <memory>

class QWidget;

namespace qorv {

class TEditPopup {
 public:
  TEditPopup() = delete;
  // Target (a QLineEdit or a TCodeEditor) shows the menu on a right click.
  static void Install(QWidget& target);
  // The menu for Target, its entries enabled for Target's state now.
  static std::unique_ptr<QMenu> Make(QWidget& target);
};

}  // namespace qorv
