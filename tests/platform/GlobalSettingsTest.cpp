/*
 * Checks how the location number is read from the "globalsettings" file in the program folder. The
 * fixture puts temporary folders in place of the program folder and the config folder, so the
 * tests write their own settings file and can see that reading it creates no data folder. One test
 * runs Load over a table of file contents; the other shows that EnsureLoaded keeps the first
 * answer until Load is called again.
 */
#include "platform/GlobalSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Stuff_AppFiles.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

class GlobalSettings : public testing::Test {
 protected:
  void SetUp() override { appfiles::testing::ResetAppFolders(exe_.string()); }
  void TearDown() override { appfiles::testing::ResetAppFolders(""); }

  void WriteFile(const std::string& content) { test::WriteFileBytes(exe_ / "globalsettings", content); }

  fs::path exe_ = test::NewTempDir("exe");
  // A config folder of its own: earlier tests of this process may have made data folders in the shared one.
  fs::path config_ = test::NewTempDir("config");
  // Must stay declared after config_: members are initialised in declaration order, and this one
  // reads the path of config_.
  test::TScopedEnv configEnv_{"XDG_CONFIG_HOME", config_.string()};
};

TEST_F(GlobalSettings, LocationFromTheFile) {
  // Section and key match in any letter case, with spaces around the equals sign dropped. A value
  // that is no number, such as "portable" or an empty one, gives 0 just as a missing file does,
  // while -1 is kept.
  const std::pair<std::optional<std::string>, int> cases[] = {
      {std::nullopt, 0},
      {"[globalsettings]\nlocation=1\n", 1},
      {"[GlobalSettings]\r\nLocation = 2\r\n", 2},
      {"[globalsettings]\nlocation=-1\n", -1},
      {"[globalsettings]\nlocation=portable\n", 0},
      {"[globalsettings]\nlocation=\n", 0},
      {"[other]\nlocation=1\n", 0},
  };
  for (const auto& [content, expected] : cases) {
    SCOPED_TRACE(content.value_or("(no file)"));
    fs::remove(exe_ / "globalsettings");
    if (content) WriteFile(*content);
    TGlobalSettings settings;
    EXPECT_FALSE(settings.Loaded);
    settings.Load();
    EXPECT_TRUE(settings.Loaded);
    EXPECT_EQ(settings.Location, expected);
  }
  // Reading "globalsettings" never needs the data folder.
  EXPECT_TRUE(fs::is_empty(config_));
  EXPECT_FALSE(fs::exists(exe_ / "QvdData"));
}

TEST_F(GlobalSettings, EnsureLoadedReadsOnce) {
  WriteFile("[globalsettings]\nlocation=1\n");
  TGlobalSettings settings;
  settings.EnsureLoaded();
  EXPECT_EQ(settings.Location, 1);
  WriteFile("[globalsettings]\nlocation=0\n");
  settings.EnsureLoaded();
  EXPECT_EQ(settings.Location, 1);
  settings.Load();
  EXPECT_EQ(settings.Location, 0);
}

}  // namespace
}  // namespace qorv
