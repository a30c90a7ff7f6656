/*
 * Cuts a path at its last slash and holds one O_PATH descriptor for the folder part, reopening
 * only when that text changes or after Forget.
 */
#include "platform/KeptFolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace qorv {

std::size_t KeptFolderLength(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == path.size()) return std::string_view::npos;
  return slash;
}

TKeptFolder::TAt TKeptFolder::At(const std::string& path) {
  const std::size_t length = KeptFolderLength(path);
  if (length == std::string_view::npos) return {};
  const std::string_view folder = std::string_view(path).substr(0, length);
  if (folder != folder_) {
    Forget();
    folder_ = folder;
    fd_ = open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  // A folder that failed to open stays in folder_ with fd_ at -1, so further paths in it return
  // without another open.
  if (fd_ < 0) return {};
  return {fd_, path.c_str() + length + 1};
}

void TKeptFolder::Forget() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  folder_.clear();
}

}  // namespace qorv
