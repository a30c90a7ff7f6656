/*
 * Works out the user's base folders from environment variables, with fixed places under the home
 * folder as the fallback, and narrows the permission bits of new paths inside them. BaseFolder
 * asks HomeFolder only when the variable gives no absolute path, so a missing home raises only
 * then. Nothing is cached: each call reads the environment again.
 */
#include "platform/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/Paths.h"

namespace qorv {

namespace {

std::string BaseFolder(const char* variable, const char* homeRelative) {
  const char* value = std::getenv(variable);
  if (value && IsAbsolutePath(value)) return IncludeTrailingPathDelimiter(value);
  return IncludeTrailingPathDelimiter(HomeFolder()) + homeRelative;
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  std::vector<char> buffer(16384);
  struct passwd pw{};
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    // pw_dir points into buffer; the returned string copies it before buffer is freed.
    return found->pw_dir;
  }
  throw Exception("Cannot find the home folder: HOME is not set");
}

std::string XdgConfigHome() { return BaseFolder("XDG_CONFIG_HOME", ".config/"); }

std::string XdgDataHome() { return BaseFolder("XDG_DATA_HOME", ".local/share/"); }

mode_t NewPathMode(std::string_view path, mode_t mode) {
  const std::string normal = IncludeTrailingPathDelimiter(ExpandFileName(path));
  try {
    for (const std::string& base : {XdgConfigHome(), XdgDataHome(), BaseFolder("XDG_STATE_HOME", ".local/state/"),
                                    BaseFolder("XDG_CACHE_HOME", ".cache/")}) {
      // Both sides end in "/", so "/home/a/.config2" is not taken as inside "/home/a/.config",
      // while that folder itself is. 0755 becomes 0700 and 0644 becomes 0600.
      if (normal.starts_with(IncludeTrailingPathDelimiter(NormalizePath(base)))) return mode & 0700;
    }
  } catch (const Exception&) {
    // No home folder: no base folder lies in it.
  }
  return mode;
}

std::vector<std::string> XdgDataDirs() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  std::string_view dirs = value && *value ? value : "/usr/local/share:/usr/share";
  std::vector<std::string> folders;
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    // "/a:b:/c" gives "/a/" and "/c/"; a value with relative entries alone gives an empty list.
    if (IsAbsolutePath(dir)) folders.push_back(IncludeTrailingPathDelimiter(dir));
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return folders;
}

}  // namespace qorv
