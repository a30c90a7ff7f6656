/*
 * Keeps a list of widgets with their resource texts and writes the translated texts into them. The
 * Add methods only append entries, so Apply has to run once they are made; a later Apply
 * translates the same entries again. Targets and texts are held as bare pointers and must outlive
 * the list's use.
 */
#include "gui/app/Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "gui/app/QorvApplication.h"

namespace qorv {

void TCaptions::Add(QObject* target, const TResourceString& text) { entries_.push_back({target, -1, &text}); }

void TCaptions::AddTab(QTabWidget* tabs, int page, const TResourceString& text) {
  entries_.push_back({tabs, page, &text});
}

void TCaptions::AddItems(QComboBox* combo, std::initializer_list<std::pair<QVariant, const TResourceString*>> items) {
  for (const auto& [data, text] : items) {
    combo->addItem(Tr(*text), data);
    // Counted after addItem, so the index is right even when the combo already held items.
    entries_.push_back({combo, combo->count() - 1, text});
  }
}

void TCaptions::Apply() const {
  for (const TEntry& e : entries_) {
    const QString text = Tr(*e.Text);
    // The plain QWidget test comes last: tabs, combos, labels, buttons and group boxes are widgets
    // too and would get a window title instead.
    if (auto* tabs = qobject_cast<QTabWidget*>(e.Target))
      tabs->setTabText(e.Index, text);
    else if (auto* combo = qobject_cast<QComboBox*>(e.Target))
      combo->setItemText(e.Index, text);
    else if (auto* label = qobject_cast<QLabel*>(e.Target))
      label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(e.Target))
      button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(e.Target))
      group->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(e.Target))
      action->setText(text);
    else if (auto* window = qobject_cast<QWidget*>(e.Target))
      window->setWindowTitle(text);
  }
}

}  // namespace qorv
