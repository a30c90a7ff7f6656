#include "platform/FileOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "base/Paths.h"
#include "platform/KeptFolder.h"
#include "platform/SystemError.h"
#include "platform/XdgFolders.h"
#include "base/Utf8.h"

namespace qorv {

namespace platform::testing {
TFaults* Faults = nullptr;
}

namespace {

using platform::testing::TakeFault;
using platform::testing::TFaults;

TFileOpResult Failure(int error, std::string message) { return {false, error, std::move(message)}; }

TFileOpResult MoveFailure(int error, const std::string& from, const std::string& to, const std::string& why) {
  return Failure(error, fmt::format("Could not move \"{}\" to \"{}\": {}", from, to, why));
}

TFileOpResult MoveFailure(int error, const std::string& from, const std::string& to) {
  return MoveFailure(error, from, to, SystemErrorText(error));
}

TFileOpResult CopyFailure(int error, const std::string& from, const std::string& to, const std::string& why) {
  return Failure(error, fmt::format("Could not copy \"{}\" to \"{}\": {}", from, to, why));
}

TFileOpResult ChangedFailure(const std::string& path) {
  TFileOpResult result = Failure(ESTALE, fmt::format("\"{}\" is not the item that was added", path));
  result.Changed = true;
  return result;
}

// The folder that holds Path ("" for a bare relative name), also when Path ends with "/".
std::string ParentFolder(const std::string& path) { return ExtractFileDir(ExcludeTrailingPathDelimiter(path)); }

const char* FolderOrDot(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

TFileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Whether From and To lie in one folder that Folders can keep.
bool ShareKeptFolder(const std::string& from, const std::string& to) {
  const std::size_t length = KeptFolderLength(from);
  return length != std::string::npos && KeptFolderLength(to) == length && from.compare(0, length, to, 0, length) == 0;
}

// lstat of Path, through Folders when they are given and Path lies in a folder worth keeping.
int LstatAt(const std::string& path, TKeptFolder* folders, struct stat& st) {
  if (folders) {
    if (const TKeptFolder::TAt at = folders->At(path); at.Fd >= 0) {
      return fstatat(at.Fd, at.Name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    }
  }
  return lstat(path.c_str(), &st) == 0 ? 0 : errno;
}

// The entry that Path names where the injected faults make the file system ignore letter case: Path itself when
// it exists, else an entry of its folder whose name differs only in case. Path in every other case.
std::string FoldCase(const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0) return path;
  const std::string folder = ParentFolder(path);
  const std::string name = Utf8Lower(ExtractFileName(ExcludeTrailingPathDelimiter(path)));
  DIR* dir = opendir(FolderOrDot(folder));
  if (!dir) return path;
  std::string found = path;
  while (const dirent* entry = readdir(dir)) {
    if (Utf8Lower(entry->d_name) == name) {
      found = folder.empty() ? entry->d_name : IncludeTrailingPathDelimiter(folder) + entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Outside tests the path itself, without a copy.
const char* CaseFolded(const std::string& path, std::string&& folded = {}) {
  if (!platform::testing::Faults || !platform::testing::Faults->IgnoreCase) return path.c_str();
  folded = FoldCase(path);
  return folded.c_str();
}

// From through Folders when they are given, and To too when it lies in the same folder; ThroughKept tells whether
// it was done so.
int Renameat2NoReplace(const std::string& from, const std::string& to, TKeptFolder* folders, bool& throughKept) {
  if (const int fault = TakeFault(&TFaults::Rename)) return fault;
  if (CaseFolded(to) != to) return EEXIST;
  platform::testing::ReachPoint("rename");
  if (folders) {
    if (const TKeptFolder::TAt at = folders->At(from); at.Fd >= 0) {
      const bool shared = ShareKeptFolder(from, to);
      const char* toName = shared ? to.c_str() + KeptFolderLength(to) + 1 : to.c_str();
      if (renameat2(at.Fd, at.Name, shared ? at.Fd : AT_FDCWD, toName, RENAME_NOREPLACE) != 0) return errno;
      throughKept = true;
      return 0;
    }
  }
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

// Renames From to To, never replacing anything, where RENAME_NOREPLACE is refused through link() and unlink().
int PutInPlace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

// link() does not follow a link given as source, so a link is moved as a link.
int LinkNoFollow(const std::string& from, const std::string& to) {
  if (const int fault = TakeFault(&TFaults::Link)) return fault;
  return link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool HasExactEntry(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(FolderOrDot(folder));
  if (!dir) return true;  // unknown counts as present, so that nothing is risked
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (name == entry->d_name) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

// A case-insensitive file system finds the source again under the new spelling. Two hard links whose names
// differ in case are a different matter: rename() between them would do nothing and still report success.
bool IsCaseOnlyRename(const std::string& from, const std::string& to, const struct stat& source) {
  if (from == to || Utf8Lower(from) != Utf8Lower(to)) return false;
  struct stat target{};
  if (lstat(CaseFolded(to), &target) != 0 || !SameInode(source, target)) return false;
  return !HasExactEntry(ParentFolder(to), ExtractFileName(ExcludeTrailingPathDelimiter(to)));
}

// Whether Path lies inside the folder Folder, judged by the inodes of Path's existing ancestors.
bool IsInsideFolder(const std::string& path, const struct stat& folder) {
  std::string current = ParentFolder(path);
  while (!current.empty()) {
    struct stat st{};
    if (stat(current.c_str(), &st) == 0 && SameInode(st, folder)) return true;
    const std::string up = ParentFolder(current);
    if (up == current) break;
    current = up;
  }
  return false;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(FolderOrDot(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems refuse this for folders; the file itself is already on disk
  close(fd);
}

// Copies the bytes of In to the new file Out. Holes are skipped, not written, so that a sparse file stays sparse
// (as "cp --sparse=auto" keeps it); where the file system cannot tell them, every byte is copied.
int CopyData(int in, int out) {
  std::vector<char> buffer(256 * 1024);
  off_t offset = 0;
  bool seekData = true;
  for (bool atEnd = false; !atEnd;) {
    off_t dataEnd = std::numeric_limits<off_t>::max();
    if (seekData) {
      const off_t data = lseek(in, offset, SEEK_DATA);
      if (data < 0 && errno == ENXIO) break;  // only a hole is left
      if (data < 0) {
        seekData = false;
      } else {
        offset = data;
        if (const off_t hole = lseek(in, data, SEEK_HOLE); hole > data) dataEnd = hole;
      }
    }
    while (offset < dataEnd) {
      const auto want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(buffer.size()), dataEnd - offset));
      const ssize_t n = pread(in, buffer.data(), want, offset);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (n == 0) {
        atEnd = true;
        break;
      }
      if (const int error = WriteAllAt(out, {buffer.data(), static_cast<size_t>(n)}, offset)) return error;
      offset += n;
      platform::testing::ReachPoint("copy");
      if (const int fault = TakeFault(&TFaults::CopyWrite)) return fault;
    }
  }
  // A hole at the end has no data to write: the length makes it.
  struct stat st{};
  if (fstat(in, &st) != 0) return errno;
  return ftruncate(out, std::max(offset, st.st_size)) == 0 ? 0 : errno;
}

// Copies the extended attributes that the target's file system and the caller's rights take: user attributes
// (tags, ratings, where a download came from), security labels, the ACLs. The others stay behind, as with mv.
void CopyExtendedAttributes(int in, int out) {
  std::vector<char> names;
  for (;;) {
    const ssize_t size = flistxattr(in, nullptr, 0);
    if (size <= 0) return;
    names.resize(static_cast<size_t>(size));
    const ssize_t got = flistxattr(in, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<size_t>(got));
      break;
    }
    if (errno != ERANGE) return;  // ERANGE: the list grew meanwhile
  }
  std::vector<char> value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    const ssize_t size = fgetxattr(in, name, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<size_t>(size));
    const ssize_t got = fgetxattr(in, name, value.data(), value.size());
    if (got >= 0) fsetxattr(out, name, value.data(), static_cast<size_t>(got), 0);
  }
}

// Copies a regular file into a new file. KeepAccessTime: a move keeps both times, a copy only the modification
// time; Times, when given, say otherwise. The permission bits are kept, not set-user-ID and the like: the copy
// belongs to whoever runs the program. The copy gets its name only once it is whole and on the disk.
TFileOpResult CopyRegularFile(const std::string& source, const std::string& target, bool followLinks,
                              bool keepAccessTime, TFileOpWitness* witness, const struct timespec* times) {
  const TReadFile in = OpenRegularFile(source, followLinks);
  if (!in) {
    return CopyFailure(in.Error == TReadFile::kNotRegular ? EINVAL : in.Error, source, target,
                       in.Error == EISDIR ? "a folder cannot be copied" : in.Why());
  }
  const struct stat& st = in.Stat;
  if (witness && witness->Expected && !IsSameItem(*witness->Expected, IdentityOf(st), false)) {
    // The item may be a link, known as itself: only then is the path looked at once more.
    struct stat link{};
    if (lstat(source.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
        !IsSameItem(*witness->Expected, IdentityOf(link), false)) {
      return ChangedFailure(source);
    }
  }
  // Nothing is to be at Target when the copy starts, as with an exclusive create.
  if (PathExists(target)) return CopyFailure(EEXIST, source, target, SystemErrorText(EEXIST));
  TNewFile out;
  int error = out.Create(target, st.st_mode & 0777);
  if (!error) error = CopyData(in.Fd.Get(), out.Fd());
  if (!error) CopyExtendedAttributes(in.Fd.Get(), out.Fd());
  struct timespec given[2] = {keepAccessTime ? st.st_atim : timespec{0, UTIME_NOW}, st.st_mtim};
  for (int i = 0; times && i < 2; ++i)
    if (times[i].tv_nsec != UTIME_OMIT) given[i] = times[i];
  if (!error && futimens(out.Fd(), given) != 0) error = errno;
  if (!error && fsync(out.Fd()) != 0) error = errno;
  struct stat made{};
  if (!error && fstat(out.Fd(), &made) != 0) error = errno;
  if (!error && witness) {
    witness->Copied = IdentityOf(st);
    witness->Record(IdentityOf(made));
  }
  if (!error) error = out.Name(target);
  if (!error && (error = out.Close()) != 0) unlink(target.c_str());
  if (error) {
    out.Discard();
    return CopyFailure(error, source, target, SystemErrorText(error));
  }
  return {};
}

TFileOpResult MoveLinkAcross(const std::string& from, const std::string& to, const struct stat& source,
                             TFileOpWitness* witness) {
  // Some file systems report a size of 0 for links.
  std::vector<char> text(std::max<size_t>(static_cast<size_t>(source.st_size), PATH_MAX) + 1);
  const ssize_t n = readlink(from.c_str(), text.data(), text.size());
  if (n < 0 || static_cast<size_t>(n) >= text.size()) return MoveFailure(n < 0 ? errno : EIO, from, to);
  // Made under a free temporary name, so that the witness hears of it before it is at To.
  std::string temp = TempFileTemplate(to);
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return MoveFailure(errno, from, to);
  close(fd);
  unlink(temp.c_str());
  if (symlink(std::string(text.data(), static_cast<size_t>(n)).c_str(), temp.c_str()) != 0) {
    return MoveFailure(errno, from, to);
  }
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  utimensat(AT_FDCWD, temp.c_str(), times, AT_SYMLINK_NOFOLLOW);  // a link's own times are cosmetic
  struct stat made{};
  int error = lstat(temp.c_str(), &made) == 0 ? 0 : errno;
  try {
    if (!error && witness) witness->Record(IdentityOf(made));
  } catch (...) {
    unlink(temp.c_str());
    throw;
  }
  if (!error) error = PutInPlace(temp, to);
  if (error) {
    unlink(temp.c_str());
    return MoveFailure(error, from, to);
  }
  if (unlink(from.c_str()) != 0) {
    error = errno;
    unlink(to.c_str());
    return MoveFailure(error, from, to);
  }
  return {};
}

TFileOpResult MoveAcrossFileSystems(const std::string& from, const std::string& to, const struct stat& source,
                                    TFileOpWitness* witness) {
  if (S_ISDIR(source.st_mode)) {
    return MoveFailure(EXDEV, from, to, "a folder cannot be moved to another file system");
  }
  if (S_ISLNK(source.st_mode)) return MoveLinkAcross(from, to, source, witness);
  if (!S_ISREG(source.st_mode)) {
    return MoveFailure(EXDEV, from, to, "only files, folders and links can be moved to another file system");
  }
  TFileOpResult copied = CopyRegularFile(from, to, false, true, witness, nullptr);
  if (!copied) return MoveFailure(copied.Error, from, to, SystemErrorText(copied.Error));
  SyncFolder(ParentFolder(to));  // the copy's name must be durable before the source goes
  if (unlink(from.c_str()) != 0) {
    const int error = errno;
    unlink(to.c_str());
    return MoveFailure(error, from, to);
  }
  return {};
}

TFileOpResult Move(const std::string& oldPath, const std::string& newPath, TKeptFolder* folders,
                   bool& throughKept, TFileOpWitness* witness) {
  struct stat source{};
  if (witness) {
    // A rename keeps the inode, its size and its times: what will be at NewPath is what is at OldPath now. The
    // same look, through the folder the rename goes through, tells whether that is still the expected item.
    if (const int error = LstatAt(oldPath, folders, source)) return MoveFailure(error, oldPath, newPath);
    const TFileIdentity found = IdentityOf(source);
    if (witness->Expected && !IsSameItem(*witness->Expected, found, S_ISDIR(source.st_mode))) {
      return ChangedFailure(oldPath);
    }
    witness->Record(found);
  }
  int error = Renameat2NoReplace(oldPath, newPath, folders, throughKept);
  if (error == 0) return {};
  // What the source is matters only for the ways around a refused rename.
  if (lstat(oldPath.c_str(), &source) != 0) return MoveFailure(errno, oldPath, newPath);
  if (error == EINVAL || error == ENOSYS) {
    // The file system refuses RENAME_NOREPLACE (or the folder would go into itself).
    if (S_ISDIR(source.st_mode)) {
      if (IsInsideFolder(newPath, source)) {
        return MoveFailure(EINVAL, oldPath, newPath, "a folder cannot be moved into itself");
      }
      return MoveFailure(error, oldPath, newPath,
                         "this file system cannot move a folder without the risk of replacing an existing item");
    }
    error = LinkNoFollow(oldPath, newPath);
    if (error == 0) {
      if (unlink(oldPath.c_str()) == 0) return {};
      error = errno;
      unlink(newPath.c_str());
      return MoveFailure(error, oldPath, newPath);
    }
    if (error != EEXIST && error != EXDEV) {
      return MoveFailure(error, oldPath, newPath,
                         fmt::format("this file system cannot move it without the risk of replacing an existing "
                                     "file ({})",
                                     SystemErrorText(error)));
    }
  }
  if (error == EEXIST && IsCaseOnlyRename(oldPath, newPath, source)) {
    if (std::rename(oldPath.c_str(), newPath.c_str()) == 0) return {};
    error = errno;
  }
  if (error == EXDEV) return MoveAcrossFileSystems(oldPath, newPath, source, witness);
  return MoveFailure(error, oldPath, newPath);
}

}  // namespace

TFileOpResult MovePath(const std::string& oldPath, const std::string& newPath, TKeptFolder* folders,
                       TFileOpWitness* witness) {
  bool throughKept = false;
  TFileOpResult result = Move(oldPath, newPath, folders, throughKept, witness);
  // A move out of the kept folder leaves it what it is, as that is the folder of what moved; one by path may have
  // moved it, under any spelling.
  if (result && folders && !throughKept) folders->Forget();
  return result;
}

TFileOpResult CopyFile(const std::string& source, const std::string& target, TFileOpWitness* witness,
                       const struct timespec* times) {
  return CopyRegularFile(source, target, true, false, witness, times);
}

std::optional<TFileIdentity> IdentityAt(const std::string& path, TKeptFolder* folders) {
  struct stat st{};
  if (LstatAt(CaseFolded(path), folders, st) != 0) return std::nullopt;
  return IdentityOf(st);
}

std::optional<TFileIdentity> TargetIdentityAt(const std::string& path) {
  struct stat st{};
  if (stat(CaseFolded(path), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

bool IsSameItem(const TFileIdentity& expected, const TFileIdentity& found, bool folder) {
  return folder ? expected.SameInode(found) : expected == found;
}

TFileOpResult DeletePathAt(const std::string& path, TKeptFolder& folders) {
  const TKeptFolder::TAt at = folders.At(path);
  if (at.Fd >= 0 ? unlinkat(at.Fd, at.Name, 0) == 0 : unlink(path.c_str()) == 0) return {};
  const int error = errno;
  return Failure(error, fmt::format("Could not delete \"{}\": {}", path, SystemErrorText(error)));
}

std::string TempFileTemplate(const std::string& path) {
  std::string name = ExtractFileName(path);
  name.resize(Utf8CutLength(name, 64));
  return ExtractFilePath(path) + "." + name + ".XXXXXX";
}

int TNewFile::Create(const std::string& path, mode_t mode) {
  Discard();
  // An unnamed file gets its name through /proc, which a chroot or container may lack.
  static const bool canNameUnnamed = access("/proc/self/fd", F_OK) == 0;
  fd_ = canNameUnnamed ? open(FolderOrDot(ParentFolder(path)), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
  if (fd_ < 0) {
    // Not every file system makes unnamed files.
    temp_ = TempFileTemplate(path);
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      temp_.clear();
      return errno;
    }
  }
  if (fchmod(fd_, mode) != 0) {
    const int error = errno;
    Discard();
    return error;
  }
  return 0;
}

int TNewFile::Name(const std::string& path) {
  int error = 0;
  if (temp_.empty()) {
    if (linkat(AT_FDCWD, fmt::format("/proc/self/fd/{}", fd_).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
      error = errno;
  } else {
    error = PutInPlace(temp_, path);
    if (!error) temp_.clear();
  }
  return error;
}

void TNewFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

int TNewFile::Close() {
  const int error = fd_ >= 0 && close(fd_) != 0 ? errno : 0;
  fd_ = -1;
  return error;
}

std::string TReadFile::Why() const { return Error == kNotRegular ? "not a regular file" : SystemErrorText(Error); }

TReadFile OpenRegularFile(const std::string& path, bool followLinks) {
  TReadFile file;
  // O_NONBLOCK: the open of a FIFO returns at once instead of waiting for a writer.
  file.Fd.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW)));
  if (!file.Fd.IsOpen() || fstat(file.Fd.Get(), &file.Stat) != 0) {
    file.Error = errno;
  } else if (!S_ISREG(file.Stat.st_mode)) {
    file.Error = S_ISDIR(file.Stat.st_mode) ? EISDIR : TReadFile::kNotRegular;
  }
  if (file.Error != 0) file.Fd.Reset();
  return file;
}

TFileOpResult ForceDirectories(const std::string& path) {
  if (path.empty()) return {};
  const auto failure = [&](int error) {
    return Failure(error, fmt::format("Could not create folder \"{}\": {}", path, SystemErrorText(error)));
  };
  // The missing folders, deepest first; each is made with the mode that the whole path asks for.
  std::vector<std::string> missing;
  for (std::string folder = ExcludeTrailingPathDelimiter(path); !folder.empty() && !IsDirectory(folder);) {
    if (PathExists(folder)) return failure(ENOTDIR);
    missing.push_back(folder);
    const std::string up = ParentFolder(folder);
    if (up == folder) break;
    folder = up;
  }
  const mode_t mode = NewPathMode(path, 0777);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(it->c_str(), mode) == 0) continue;
    const int error = errno;
    // Another process may have made it meanwhile.
    if (error != EEXIST || !IsDirectory(*it)) return failure(error);
  }
  return {};
}

TFileOpResult DeletePath(const std::string& path) {
  if (unlink(path.c_str()) != 0) {
    const int error = errno;
    return Failure(error, fmt::format("Could not delete \"{}\": {}", path, SystemErrorText(error)));
  }
  return {};
}

bool IsOnOtherFileSystem(const std::string& source, const std::string& target) {
  struct stat src{};
  if (lstat(source.c_str(), &src) != 0) return false;
  std::string folder = ParentFolder(target);
  for (;;) {
    struct stat st{};
    if (stat(FolderOrDot(folder), &st) == 0 && S_ISDIR(st.st_mode)) return st.st_dev != src.st_dev;
    if (folder.empty()) return false;
    const std::string up = ParentFolder(folder);
    if (up == folder) return false;
    folder = up;
  }
}

bool PathExists(const std::string& path) {
  struct stat st{};
  return lstat(CaseFolded(path), &st) == 0;
}

std::optional<TFolderNames::TListing> TFolderNames::List(const std::string& folderPath) const {
  // Progress may throw to end the caller's run.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folderPath.c_str()), closedir);
  if (!dir) return std::nullopt;
  TListing listing;
  try {
    for (std::size_t count = 0; const dirent* entry = readdir(dir.get()); ++count) {
      const std::string_view name = entry->d_name;
      listing.Add(Utf8LowerHash(name), name, {});
      Progress.Item(count);
    }
  } catch (const std::length_error&) {
    return std::nullopt;
  }
  return listing;
}

TFolderNames::TFolder& TFolderNames::FolderOf(std::string_view path, std::size_t slash) {
  const std::string_view folderPath = slash == 0 ? std::string_view("/") : path.substr(0, slash);
  if (!last_ || lastPath_ != folderPath) {
    lastPath_ = folderPath;
    last_ = &folders_[lastPath_];
  }
  return *last_;
}

void TFolderNames::AddListed(std::string_view prefix, std::string_view name) {
  TFolder& folder = FolderOf(prefix, prefix.size() - 1);
  if (folder.Asks < 0) return;  // too large to keep; asked path by path
  if (!folder.Names) folder.Names.emplace();
  try {
    folder.Names->Add(Utf8LowerHash(name), name, {});
  } catch (const std::length_error&) {
    folder.Names.reset();
    folder.Asks = INT_MIN;
  }
}

bool TFolderNames::PathExists(const std::string& path) {
  const std::size_t slash = path.rfind(PathDelim);
  if (slash == std::string::npos) return qorv::PathExists(path);
  const std::string_view name = std::string_view(path).substr(slash + 1);
  TFolder& folder = FolderOf(path, slash);
  if (!folder.Names && ++folder.Asks > kAsksBeforeListing) {
    folder.Names = List(lastPath_);
    if (!folder.Names) folder.Asks = INT_MIN;  // asked path by path from now on
  }
  if (!folder.Names || name.empty()) return qorv::PathExists(path);
  bool exact = false, otherCase = false;
  folder.Names->Find(Utf8LowerHash(name), [&](std::string_view listed, std::monostate) {
    exact = listed == name;
    if (!exact) otherCase = true;
    return exact;
  });
  if (exact) return true;
  // The disk tells whether a name listed in another letter case (or one that shares the hash) is this one.
  return otherCase && qorv::PathExists(path);
}

void TFolderNames::Prefetch(std::string_view path) const {
  const std::size_t slash = path.rfind(PathDelim);
  if (slash == std::string_view::npos || !last_ || !last_->Names || path.substr(0, slash) != lastPath_) return;
  last_->Names->Prefetch(Utf8LowerHash(path.substr(slash + 1)));
}

bool IsRegularFile(const std::string& path) {
  struct stat st{};
  return stat(CaseFolded(path), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFileOrPipe(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

bool IsDirectory(const std::string& path) {
  struct stat st{};
  return stat(CaseFolded(path), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa{};
  struct stat sb{};
  return lstat(CaseFolded(a), &sa) == 0 && lstat(CaseFolded(b), &sb) == 0 && SameInode(sa, sb);
}

int WriteAllAt(int fd, std::string_view bytes, long long offset) {
  while (!bytes.empty()) {
    const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return 0;
}

}  // namespace qorv
