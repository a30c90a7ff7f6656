/*
 * Checks how a dark or light preference is drawn from the GTK_THEME variable, the GNOME color
 * scheme and a kdeglobals file. One test fills a probe with its own callbacks and file, the other
 * runs the default probe against a private PATH and configuration folder. A source without an
 * opinion passes the question on, and nullopt means that none had one.
 */
#include "platform/DesktopTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/TestSupport.h"

namespace qorv {
namespace {

TEST(DesktopTheme, SourcesInTurn) {
  // The rows fix the precedence: "Adwaita:dark" beats 'prefer-light', which beats BreezeDark.
  // Within kdeglobals the window background beats the scheme's name, so 239,240,241 is light even
  // under ColorScheme=Dark. A component above 255 or a missing one gives no answer.
  struct Case {
    const char* gtkTheme;     // nullptr: not set
    const char* colorScheme;  // gsettings output; nullptr: gsettings fails
    const char* kdeGlobals;   // nullptr: no file
    std::optional<bool> dark;
  } const cases[] = {
      {nullptr, nullptr, nullptr, std::nullopt},
      {nullptr, "'prefer-dark'\n", nullptr, true},
      {nullptr, "'prefer-light'\n", "[General]\nColorScheme=BreezeDark\n", false},
      {nullptr, "'default'\n", nullptr, std::nullopt},
      {"Adwaita:dark", "'prefer-light'\n", nullptr, true},
      {"Adwaita", "'default'\n", nullptr, std::nullopt},
      {"Adwaita", nullptr, "[Colors:Window]\nBackgroundNormal=32,35,38\n", true},
      {nullptr, "'default'\n", "[Colors:Window]\nBackgroundNormal=239,240,241\n[General]\nColorScheme=Dark\n", false},
      {nullptr, nullptr, "[General]\nColorScheme=BreezeDark\n", true},
      {nullptr, nullptr, "[General]\nColorScheme=BreezeLight\n", false},
      {nullptr, nullptr, "[Colors:Window]\nBackgroundNormal=12,300,5\n", std::nullopt},
      {nullptr, nullptr, "[Colors:Window]\nBackgroundNormal=12,30\n", std::nullopt},
  };
  const std::filesystem::path folder = test::NewTempDir("kde");
  for (const Case& c : cases) {
    TDesktopThemeProbe probe;
    // Every other variable reads as unset, so the machine's own environment cannot sway a row.
    probe.Environment = [&](const std::string& name) -> std::optional<std::string> {
      if (name == "GTK_THEME" && c.gtkTheme) return c.gtkTheme;
      return std::nullopt;
    };
    probe.GnomeColorScheme = [&]() -> std::optional<std::string> {
      if (c.colorScheme) return c.colorScheme;
      return std::nullopt;
    };
    probe.KdeGlobalsPath = (folder / "kdeglobals").string();
    // The rows share one path: without this, a row with no file would read the colors of the row
    // before.
    std::filesystem::remove(probe.KdeGlobalsPath);
    if (c.kdeGlobals) test::WriteFileBytes(probe.KdeGlobalsPath, c.kdeGlobals);
    EXPECT_EQ(DesktopPrefersDark(probe), c.dark)
        << (c.gtkTheme ? c.gtkTheme : "-") << " " << (c.colorScheme ? c.colorScheme : "-") << " "
        << (c.kdeGlobals ? c.kdeGlobals : "-");
  }
}

// The system's probe asks the gsettings found on PATH and the kdeglobals of the user's configuration folder.
TEST(DesktopTheme, SystemProbe) {
  const std::filesystem::path bin = test::NewTempDir("bin");
  const std::filesystem::path config = test::NewTempDir("config");
  // The folder is still empty, so no gsettings is found at first and kdeglobals decides.
  const test::TScopedEnv path("PATH", bin.string());
  const test::TScopedEnv configHome("XDG_CONFIG_HOME", config.string());
  const test::TScopedEnv gtkTheme("GTK_THEME", std::nullopt);
  test::WriteFileBytes(config / "kdeglobals", "[General]\nColorScheme=BreezeDark\n");
  EXPECT_EQ(DesktopPrefersDark(), true);

  const std::filesystem::path gsettings = bin / "gsettings";
  // Prints the scheme for exactly these arguments and fails for others.
  test::WriteFileBytes(gsettings,
                       "#!/bin/sh\n"
                       "[ \"$*\" = 'get org.gnome.desktop.interface color-scheme' ] && echo \"'prefer-light'\"\n");
  std::filesystem::permissions(gsettings, std::filesystem::perms::owner_all);
  // The kdeglobals file still says dark, so false shows both that gsettings goes first and that
  // the second call asks again.
  EXPECT_EQ(DesktopPrefersDark(), false);
}

}  // namespace
}  // namespace qorv
