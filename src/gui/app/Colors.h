#pragma once
// The colour modes and the colour set every form draws with. Colours of the settings and of the tables are written
// as 0xBBGGRR and converted once, here.

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qorv {

// 1 follow the system, 2 dark, 3 light; fixed at start-up from the setting "colormode".
enum : int { kColorModeSystem = 1, kColorModeDark = 2, kColorModeLight = 3 };
extern int AppColorMode;
// Exactly "dark" 2, exactly "light" 3, anything else 1.
int ColorModeFromSetting(const std::string& text);

QColor ColorFromBgr(std::uint32_t bgr);

// Set by InitColors.
struct TAppColors {
  bool IsDarkMode = false;
  QColor ThemeColorA;           // title bars of the main window's panels
  QColor ThemeColorB;           // their title texts
  QColor StatusColorError;      // items with an error status
  QColor StatusColorSpecialOK;  // OK with a remark: 128, 129, 130
  QColor StatusColorNote;       // the other OK statuses except 100
  QColor StatusColorUnchanged;  // new values equal to the old ones
  QColor StatusColorDefault;    // invalid: the widget's own text colour
};
TAppColors& AppColors();

// Whether the desktop wants dark applications; when it does not say, whether the application palette is dark.
bool IsSystemDarkMode();
// Puts the question to the desktop on a worker, so that the program's start need not wait for its answer.
void AskDesktopForDarkMode();
// Replaces the desktop query (for tests); an empty one goes back to the real one.
using TDarkModeProbe = std::function<std::optional<bool>()>;
void SetDarkModeProbe(TDarkModeProbe probe);

// Whether Mode draws dark: 2 does, 3 does not, 1 asks IsSystemDarkMode.
bool IsDarkModeFor(int mode);
// AppColors() for AppColorMode, asking the desktop afresh.
void InitColors();

// The Fusion palettes of the two modes.
QPalette LightPalette();
QPalette DarkPalette();
// Fusion with the palette of Mode (following the system for kColorModeSystem), for the whole application.
void ApplyAppStyle(int mode);

}  // namespace qorv
