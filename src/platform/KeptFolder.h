#pragma once
// Many paths, most of them in few folders, reached through the folder of the last one, kept open: the system
// walks each folder's path once, not once per file. A folder renamed by someone else meanwhile is seen where it
// was when it was opened; the owner forgets the folder whenever it may have moved it itself.

#include <string>
#include <string_view>

namespace qorv {

class TKeptFolder {
 public:
  TKeptFolder() = default;
  TKeptFolder(const TKeptFolder&) = delete;
  TKeptFolder& operator=(const TKeptFolder&) = delete;
  ~TKeptFolder() { Forget(); }

  // Path's folder, opened, and Path's name in it. Fd is -1 when Path has no folder part worth keeping (no
  // folder, the root's entries, a trailing "/") or its folder cannot be opened: Path is then to be used whole.
  struct TAt {
    int Fd = -1;
    const char* Name = nullptr;
  };
  TAt At(const std::string& path);

  void Forget();

 private:
  std::string folder_;
  int fd_ = -1;
};

// The length of Path's folder part when Path has one worth keeping (see TAt), else npos.
std::size_t KeptFolderLength(std::string_view path);

}  // namespace qorv
