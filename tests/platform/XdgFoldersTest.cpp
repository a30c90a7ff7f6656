/*
 * Checks the permission modes of new files and folders: private to the user within the XDG base
 * folders, the mode asked for elsewhere. The first test puts paths to NewPathMode, which only
 * computes a mode. The second makes real folders and files through ForceDirectories,
 * WriteFileAtomic and TAppendFile and reads their modes back. Both depend on HOME and the XDG
 * variables, and the second on the umask too.
 */
#include "platform/XdgFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// lstat reports a symbolic link itself and not its target. The mask 07777 keeps the set-id and
// sticky bits, so an unexpected one shows as well.
unsigned ModeOf(const fs::path& path) {
  struct stat st{};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The umask of a fresh account, for the lifetime of the object.
class TScopedUmask {
 public:
  explicit TScopedUmask(mode_t mask) : old_(umask(mask)) {}
  ~TScopedUmask() { umask(old_); }
  TScopedUmask(const TScopedUmask&) = delete;
  TScopedUmask& operator=(const TScopedUmask&) = delete;

 private:
  mode_t old_;
};

TEST(XdgFolders, NewPathModeIsPrivateWithinTheBaseFolders) {
  const fs::path home = test::NewTempDir("home");
  const test::TScopedEnv homeEnv("HOME", home.string());
  const test::TScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  const test::TScopedEnv data("XDG_DATA_HOME", (home / "data").string());
  const test::TScopedEnv state("XDG_STATE_HOME", "relative/is/ignored");
  const test::TScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
  // A path counts as inside only by whole folder names after ".." is resolved: ".configs/x" keeps
  // 0644, while "work/../.config/x" becomes 0600. The base folder itself is private too, with or
  // without a closing slash.
  const struct {
    std::string path;
    mode_t mode;
  } cases[] = {
      {home.string() + "/.config", 0700},
      {home.string() + "/.config/", 0700},
      {home.string() + "/.config/Pemdrake/Qorvane 4/Data/config.json", 0600},
      {home.string() + "/data/applications/x.desktop", 0600},
      {home.string() + "/.local/share/x", 0644},  // XDG_DATA_HOME lies elsewhere
      {home.string() + "/.local/state/qorvane/run.log", 0600},
      {home.string() + "/.cache/thumbnails", 0700},
      {home.string() + "/work/../.config/x", 0600},
      {home.string() + "/.configs/x", 0644},
      {home.string() + "/Documents/list.qorv", 0644},
      {home.string(), 0755},
  };
  for (const auto& c : cases) {
    // The mode to ask for follows from the expected one. An owner execute bit marks a folder: 0700
    // & 0100 is set, so 0755 is asked for; 0600 & 0100 is 0, so 0644 is. A private answer is thus
    // the asked mode without the bits for group and others.
    const mode_t asked = (c.mode & 0100) ? 0755 : 0644;
    EXPECT_EQ(NewPathMode(c.path, asked), c.mode) << c.path;
  }
}

// A fresh account (umask 022, no ~/.config yet): what the programs make in their folders there is private, what
// they make elsewhere is not, and what exists keeps its mode.
TEST(XdgFolders, FreshHomeGetsPrivateFoldersAndFiles) {
  // With 022 the modes 0755 and 0644 pass unchanged. A stricter umask from the environment, such
  // as 077, would make the public files private and fail the checks on Documents.
  const TScopedUmask mask(022);
  const fs::path home = test::NewTempDir("home");
  const test::TScopedEnv homeEnv("HOME", home.string());
  const test::TScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  const test::TScopedEnv data("XDG_DATA_HOME", std::nullopt);

  const fs::path dataFolder = home / ".config/Pemdrake/Qorvane 4/Data";
  ASSERT_TRUE(ForceDirectories((dataFolder / "UndoLists").string() + "/").Ok);
  // Every level made on the way is checked, since one call creates them all and not just the last
  // one.
  for (const fs::path& folder : {home / ".config", home / ".config/Pemdrake", home / ".config/Pemdrake/Qorvane 4",
                                 dataFolder, dataFolder / "UndoLists"}) {
    EXPECT_EQ(ModeOf(folder), 0700u) << folder;
  }
  WriteFileAtomic((dataFolder / "config.json").string(), "{}");
  EXPECT_EQ(ModeOf(dataFolder / "config.json"), 0600u);
  TAppendFile undo;
  ASSERT_EQ(undo.Create((dataFolder / "UndoLists/1.json").string()), 0);
  undo.Close();
  EXPECT_EQ(ModeOf(dataFolder / "UndoLists/1.json"), 0600u);
  ASSERT_TRUE(ForceDirectories((home / ".local/share/mime/packages").string()).Ok);
  // .local lies above the base folder .local/share, but is made private along with it.
  EXPECT_EQ(ModeOf(home / ".local"), 0700u);
  EXPECT_EQ(ModeOf(home / ".local/share/mime/packages"), 0700u);

  ASSERT_TRUE(ForceDirectories((home / "Documents/lists").string()).Ok);
  EXPECT_EQ(ModeOf(home / "Documents"), 0755u);
  WriteFileAtomic((home / "Documents/lists/a.qorv").string(), "{}");
  EXPECT_EQ(ModeOf(home / "Documents/lists/a.qorv"), 0644u);

  // Existing modes are left alone.
  ASSERT_EQ(chmod((home / ".config").c_str(), 0755), 0);
  ASSERT_EQ(chmod((dataFolder / "config.json").c_str(), 0644), 0);
  // The parent now has 0755, and the new folder still gets 0700: the mode follows from the place
  // and is not taken from the parent.
  ASSERT_TRUE(ForceDirectories((home / ".config/other").string()).Ok);
  // Writing a file anew must keep its 0644, although a new file in this place would get 0600.
  WriteFileAtomic((dataFolder / "config.json").string(), "{\"a\":1}");
  EXPECT_EQ(ModeOf(home / ".config"), 0755u);
  EXPECT_EQ(ModeOf(home / ".config/other"), 0700u);
  EXPECT_EQ(ModeOf(dataFolder / "config.json"), 0644u);
}

}  // namespace
}  // namespace qorv
