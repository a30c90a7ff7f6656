#pragma once
// Whether the desktop is set to a dark theme, as far as it tells.

#include <functional>
#include <optional>
#include <string>

namespace qorv {

// Where the answer comes from; tests replace the parts.
struct TDesktopThemeProbe {
  // The value of an environment variable; nullopt when it is not set.
  std::function<std::optional<std::string>(const std::string& name)> Environment;
  // The output of "gsettings get org.gnome.desktop.interface color-scheme"; nullopt when it cannot be run or fails.
  std::function<std::optional<std::string>()> GnomeColorScheme;
  // KDE's global settings file; it need not exist.
  std::string KdeGlobalsPath;
};

// The probe of the running process: its environment, the installed gsettings (with a time-out) and the user's
// kdeglobals.
TDesktopThemeProbe SystemDesktopThemeProbe();

// True for a dark, false for a light desktop theme; nullopt when no source decides (the caller then judges its
// palette). Asked in turn: GTK_THEME with the variant ":dark", GNOME's color-scheme ('prefer-dark' or
// 'prefer-light'), KDE's window background colour or else the name of its colour scheme.
std::optional<bool> DesktopPrefersDark(const TDesktopThemeProbe& probe);
std::optional<bool> DesktopPrefersDark();

}  // namespace qorv
