#pragma once
// The translated texts of one form's widgets: each widget is listed once with its text, and Apply sets them all,
// at creation and again on every language switch.

#include <QComboBox>
#include <QObject>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/ResourceStrings.h"

class QTabWidget;

namespace qorv {

class TCaptions {
 public:
  // Target: a label, button, group box, action, or a window (its title).
  void Add(QObject* target, const TResourceString& text);
  // The page's tab text.
  void AddTab(QTabWidget* tabs, int page, const TResourceString& text);
  // Appends one item per text to Combo, with the data of the pair; the data stays, the texts follow the language.
  void AddItems(QComboBox* combo, std::initializer_list<std::pair<QVariant, const TResourceString*>> items);
  void Apply() const;

 private:
  struct TEntry {
    QObject* Target;
    int Index;  // the tab or combo item, -1 for the others
    const TResourceString* Text;
  };
  std::vector<TEntry> entries_;
};

}  // namespace qorv
