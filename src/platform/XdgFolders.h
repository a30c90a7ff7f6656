#pragma once
// The user's base folders as the XDG base-directory rules place them. Folders carry a trailing "/".

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace qorv {

// HOME, else the user's entry in the password database. Raises Exception when neither gives one.
std::string HomeFolder();

// $XDG_CONFIG_HOME, else ~/.config/. A relative value is invalid and ignored, as the rules say.
std::string XdgConfigHome();
// $XDG_DATA_HOME, else ~/.local/share/, with the same rule.
std::string XdgDataHome();
// The system's data folders, most important first: $XDG_DATA_DIRS (its absolute entries), else /usr/local/share/
// and /usr/share/.
std::vector<std::string> XdgDataDirs();

// The permission bits to create a file or folder at Path with: Mode, or only its owner's bits of it where Path lies
// at or below one of the user's base folders (config, data, state, cache), which the XDG rules keep private. The
// umask still applies.
mode_t NewPathMode(std::string_view path, mode_t mode);

}  // namespace qorv
