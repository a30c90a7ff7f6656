/*
 * Tells a dark desktop from a light one by asking sources in turn; each answers true, false or
 * nullopt for "cannot tell", and the first answer wins. The sources are reached through a probe,
 * so the decision can run without the real environment. The external program runs only when the
 * environment variable leaves the matter open, and the settings file is read last.
 */
#include "platform/DesktopTheme.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "base/Errors.h"
#include "platform/IniFile.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "platform/FileOps.h"
#include "platform/Process.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

// gsettings waits for the settings service; a desktop without one must not hold the start of the program.
constexpr std::chrono::milliseconds kGsettingsTimeout{3000};

std::optional<bool> FromGtkTheme(const std::optional<std::string>& theme) {
  // Only the dark variant decides: "Adwaita:dark" gives true, while plain "Adwaita" leaves the
  // answer to the later sources rather than meaning light.
  if (theme && AsciiLower(*theme).ends_with(":dark")) return true;
  return std::nullopt;
}

std::optional<bool> FromGnomeColorScheme(const std::optional<std::string>& scheme) {
  if (!scheme) return std::nullopt;
  const std::string_view value = TrimBlanks(*scheme);
  // gsettings prints a string value within single quotes, so they are part of the comparison.
  if (value == "'prefer-dark'") return true;
  if (value == "'prefer-light'") return false;
  return std::nullopt;  // 'default': each program's own choice
}

// "r,g,b" with each part 0..255.
std::optional<std::array<int, 3>> ParseRgb(std::string_view text) {
  std::array<int, 3> rgb{};
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const std::size_t comma = text.find(',');
    // A comma must be missing at the last part and only there: "1,2" fails at the second part,
    // "1,2,3,4" at the third. Empty text fails at once, which is how an absent colour reaches the
    // scheme name.
    if ((comma == std::string_view::npos) != (i + 1 == rgb.size())) return std::nullopt;
    const std::string_view part = TrimBlanks(text.substr(0, comma));
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), rgb[i]);
    // The number must fill its part, so "12x" is refused as well as 256.
    if (error != std::errc() || end != part.data() + part.size() || rgb[i] < 0 || rgb[i] > 255) return std::nullopt;
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return rgb;
}

std::optional<bool> FromKdeGlobals(const std::string& path) {
  if (path.empty() || !IsRegularFile(path)) return std::nullopt;
  try {
    const TIniFile globals(path);
    // The window background decides; the scheme's name where the colours are not written out.
    if (const auto rgb = ParseRgb(globals.ReadString("Colors:Window", "BackgroundNormal", ""))) {
      // The weights add up to 1000, which keeps the brightness within 0..255: "35,38,41" gives
      // 37445 / 1000 = 37, dark; "239,240,241" gives 239, light.
      const int luma = (299 * (*rgb)[0] + 587 * (*rgb)[1] + 114 * (*rgb)[2]) / 1000;
      return luma < 128;
    }
    const std::string scheme = globals.ReadString("General", "ColorScheme", "");
    // Any scheme name decides; one without "dark" in it counts as light.
    if (!scheme.empty()) return AsciiLower(scheme).find("dark") != std::string::npos;
  } catch (const Exception&) {
    // An unreadable file tells nothing.
  }
  return std::nullopt;
}

std::optional<std::string> RunGsettings() {
  const std::string exe = FindProgramOnPath("gsettings");
  if (exe.empty()) return std::nullopt;
  std::string output;
  if (!RunProcess(exe, {"get", "org.gnome.desktop.interface", "color-scheme"}, kGsettingsTimeout, output)
           .Succeeded())
    return std::nullopt;
  return output;
}

}  // namespace

TDesktopThemeProbe SystemDesktopThemeProbe() {
  TDesktopThemeProbe probe;
  probe.Environment = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
  probe.GnomeColorScheme = RunGsettings;
  try {
    probe.KdeGlobalsPath = XdgConfigHome() + "kdeglobals";
  } catch (const Exception&) {
    // No home folder: no KDE settings either.
  }
  return probe;
}

std::optional<bool> DesktopPrefersDark(const TDesktopThemeProbe& probe) {
  // The theme given to this process overrides the desktop's setting.
  if (const auto dark = FromGtkTheme(probe.Environment("GTK_THEME"))) return dark;
  // The condition tests whether there is an answer, not its value, so a light result (false) also
  // ends the search.
  if (const auto dark = FromGnomeColorScheme(probe.GnomeColorScheme())) return dark;
  return FromKdeGlobals(probe.KdeGlobalsPath);
}

// Nothing is kept between calls: each one builds a new probe and may run gsettings again, waiting
// up to its time-out.
std::optional<bool> DesktopPrefersDark() { return DesktopPrefersDark(SystemDesktopThemeProbe()); }

}  // namespace qorv
