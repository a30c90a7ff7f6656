#pragma once
// What the layout tests and the screens tool check on a window: controls that cover each other, are squashed, cut
// or hidden, and non-text controls that hardly stand out; and the pseudo-translation they run the windows in.

#include <QWidget>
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

// The code of the pseudo-translation, a language that no translation file ships for.
inline constexpr char kPseudoLanguage[] = "qps";
// Switches the GUI, and the settings for a main window made next, to the pseudo-translation: every declared text
// in pseudo-English, each word about 40 % longer and written with accented letters, its placeholders, tags, line
// breaks and mnemonic kept. It is written as a .mo file into the language folder of the test's program folder.
// SetGuiLanguage("en") goes back.
void UsePseudoTranslation();

}  // namespace qorv::test
