#pragma once
// The services every form uses: help keywords and the web pages, the batch-mode and apply-to combos, removing
// failed items, and each form's stored size and position.

#include <QFormLayout>
#include <QLabel>
#include <QRect>
#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QUrl;
class QWidget;

#include "base/Errors.h"
#include "base/ResourceStrings.h"

namespace qorv {

class TBatchList;

// "Name" and "Extension", which other lists show too.
extern const TResourceString rsApplyToName;
extern const TResourceString rsApplyToExtension;

// What placement needs of the screens: the virtual desktop (all monitors together) and the monitor count.
struct TScreenLayout {
  QRect VirtualDesktop;
  int MonitorCount = 1;
};
// Replaces the screen query (for tests); an empty one goes back to the real screens.
void SetScreenLayoutProbe(std::function<TScreenLayout()> probe);
TScreenLayout CurrentScreenLayout();

// A form with word-wrapped text gets as its minimum height what its layout needs at its minimum width with the text
// wrapped there: the layout's own minimum counts the text unwrapped, so the wrapped lines would squash the controls
// below them. Again after every language switch, as the texts change.
void HoldWrappedTextAtMinimumSize(QWidget& form);

class TAppGuiHelper {
 public:
  TAppGuiHelper() = delete;

  // The help keyword is a dynamic property of a widget.
  static void SetHelpKeyword(QWidget& widget, const QString& keyword);
  // The keyword of Control, else of its parents up to Form, else Form's own; empty when none has one.
  static QString FindHelpKeyword(QWidget& form, QWidget* control);
  // Opens the help page of FindHelpKeyword; nothing when Control is null.
  static void HandleHelpKey(QWidget& form, QWidget* control);
  // F1 on Form opens the help of the focused widget.
  static void InstallHelpKey(QWidget& form);
  // The program's web address + Path, with a "/" between them.
  static void OpenWebPage(const QString& path);
  // The page of the user guide that ships with the program, for a help keyword (HelpPage).
  static QUrl HelpUrl(const QString& topic);
  static void OpenHelp(const QString& topic);

  // "Rename", "Move", "Copy" with the data 0, 1, 2; the selected mode stays selected, else the first.
  static void FillBatchModeItems(QComboBox& combo);
  // "Name", "Extension", "Name and extension" (0, 1, 2), the first selected; only when the combo is empty.
  static void FillApplyToItems(QComboBox& combo);
  // Deletes every item whose status is set and does not count as OK, then forgets the folder counts.
  static void RemoveItemsByStatus(TBatchList& items);

  // OK ("btnOK", default) and Cancel ("btnCancel") for Dialog, accepting and rejecting it, captions translated.
  static QDialogButtonBox* MakeOkCancel(QDialog& dialog);

  // Stores Form's size, position, monitor count and maximised state under its objectName in the settings.
  static void SaveFormPlacement(QWidget& form);
  // Puts a window where its stored record says when that lies on the present desktop with the same monitor count;
  // a dialog with a parent is left to open centred on it. A resizable form gets its stored size.
  static void RestoreFormPlacement(QWidget& form);
};

// Widget, named.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// A row of a form: the label and its control, both made and named, the label the control's buddy.
template <class Control>
void AddFormRow(QFormLayout& form, QLabel*& label, const char* labelName, Control*& control, const char* name) {
  label = new QLabel;
  label->setObjectName(labelName);
  control = new Control;
  control->setObjectName(name);
  label->setBuddy(control);
  form.addRow(label, control);
}

}  // namespace qorv
