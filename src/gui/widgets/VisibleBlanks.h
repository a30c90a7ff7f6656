#pragma once
// A blank in a pattern field means something (a Replace of one space, a trailing blank of an Add), but a line
// edit draws it as nothing. The helper draws a faint dot in the middle of every space, over the edit's own painting.

class QLineEdit;

namespace qorv {

// From now on, for as long as Edit lives.
void ShowBlanks(QLineEdit& edit);

}  // namespace qorv
