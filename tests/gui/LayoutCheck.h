#pragma once
// What the layout tests and the screens tool check on a window: controls that cover each other, are squashed, cut
// or hidden, and non-text controls that hardly stand out; and the pseudo-translation they run the windows in.

#include <QWidget>
#include <map>
#include <string>
#include <vector>

namespace qorv::test {

// The faults of Top as it is laid out now: controls on view that overlap, and controls smaller than their minimum
// (a width the control chose itself to ignore does not count). Controls inside controls are their parts.
std::vector<std::string> LayoutFaults(const QWidget& top);

// Captions that do not fit: a button, check box or label narrower or lower than its text needs (whatever its size
// policy), a control cut by the edge of what holds it (outside scroll areas), and a tool bar that hides commands
// behind its overflow button.
std::vector<std::string> CutControls(const QWidget& top);

// Enabled non-text controls on view whose painted pixels nowhere reach 3:1 against the window colour: the box of a
// check box or radio button, the frame of a field, an icon-only button.
std::vector<std::string> FaintControls(const QWidget& top);

// A translation of every declared text into pseudo-English: each word about 40 % longer and written with accented
// letters, with its placeholders, tags, line breaks and mnemonic kept. Keys as SetTranslations takes them.
std::map<std::string, std::string, std::less<>> PseudoTranslations();
// Switches the GUI to the pseudo-translation (SetGuiLanguage("en") goes back).
void UsePseudoTranslation();

}  // namespace qorv::test
