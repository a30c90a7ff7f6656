#pragma once
// The colour modes and the colour set every form draws with. Colours of the settings and of the tables are written
// as 0xBBGGRR and converted once, here.

#include <QColor>
#include <QIcon>
#include <QGuiApplication>
#include <QPalette>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qorv {

// 1 follow the system, 2 dark, 3 light; fixed at start-up from the setting "colormode".
enum : int { kColorModeSystem = 1, kColorModeDark = 2, kColorModeLight = 3 };
extern int AppColorMode;
// Exactly "dark" 2, exactly "light" 3, anything else 1.
int ColorModeFromSetting(const std::string& text);

QColor ColorFromBgr(std::uint32_t bgr);

// Set by InitColors. The status colours keep their hue and are made light or dark enough to read on the lists of
// the mode: at least 4.5:1 against the list's rows, its stripes and the window.
struct TAppColors {
  bool IsDarkMode = false;
  QColor ThemeColorA;           // title bars of the main window's panels
  QColor ThemeColorB;           // their title texts
  QColor StatusColorError;      // items with an error status
  QColor StatusColorSpecialOK;  // OK with a remark: 128, 129, 130
  QColor StatusColorNote;       // the other OK statuses except 100
  QColor StatusColorUnchanged;  // new values equal to the old ones
  QColor StatusColorOK;         // a plain "OK" where a list spells it out
  QColor StatusColorDefault;    // invalid: the widget's own text colour
  QColor ListStripe;            // the lists' alternate rows while stripes are on
};
TAppColors& AppColors();

// Whether the desktop wants dark applications; when it does not say, whether Palette is dark.
bool IsSystemDarkMode(const QPalette& palette = QGuiApplication::palette());
// Puts the question to the desktop on a worker, so that the program's start need not wait for its answer.
void AskDesktopForDarkMode();
// Replaces the desktop query (for tests); an empty one goes back to the real one.
using TDarkModeProbe = std::function<std::optional<bool>()>;
void SetDarkModeProbe(TDarkModeProbe probe);

// Whether Mode draws dark: 2 does, 3 does not, 1 asks IsSystemDarkMode.
bool IsDarkModeFor(int mode);
// AppColors() for AppColorMode, asking the desktop afresh.
void InitColors();

// The WCAG contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// Color in its own hue, lightened or darkened just enough to reach Minimum against every one of Backgrounds.
QColor Readable(const QColor& color, const std::vector<QColor>& backgrounds, double minimum = 4.5);
// Source's shape drawn in the application palette's button-text colour of the moment, so that a monochrome icon
// reads in either mode and follows a mode change.
QIcon TintedIcon(const QIcon& source);

// The Fusion palettes of the two modes.
QPalette LightPalette();
QPalette DarkPalette();
// Fusion with the palette of Mode (following the system for kColorModeSystem), for the whole application: check
// boxes keep a visible frame on dark rows and the monochrome standard icons are tinted.
void ApplyAppStyle(int mode);
// A mode chosen while the program runs: AppColorMode, the application's palette and AppColors() at once.
void SetAppColorMode(int mode);

}  // namespace qorv
