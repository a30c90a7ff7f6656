#pragma once
// Moving, copying, creating and deleting files and folders on Linux. Nothing here ever replaces an existing
// item: the no-replace guarantee comes from the kernel (RENAME_NOREPLACE, link(), O_EXCL), so it also holds
// when a target appears between a check and the operation. Expected failures are results, not exceptions.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/PassProgress.h"
#include "base/TextTable.h"
#include "platform/UniqueFd.h"

namespace qorv {

class TKeptFolder;

struct TFileOpResult {
  bool Ok = true;
  int Error = 0;        // errno of the failure, 0 on success
  std::string Message;  // for the user; empty on success
  // The failure: the old path holds another item than the one the witness expected there.
  bool Changed = false;

  explicit operator bool() const { return Ok; }
};

// What is at a path, enough to tell later whether it is still the same item: the inode, and its size and
// modification time (nanoseconds since 1970), which an edit changes.
struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t Modified = 0;

  bool SameInode(const TFileIdentity& other) const { return Device == other.Device && Inode == other.Inode; }
  bool operator==(const TFileIdentity&) const = default;
};

// The identity of what is at Path (a link itself, not followed); nullopt when nothing is. Through Folders when
// Path lies in a folder worth keeping, so that a path longer than the system takes whole is reached too.
std::optional<TFileIdentity> IdentityAt(const std::string& path, TKeptFolder* folders = nullptr);
// The identity of what Path leads to, links followed; nullopt when nothing is there.
std::optional<TFileIdentity> TargetIdentityAt(const std::string& path);

// Whether Found, what is at an item's path now, is still the item Expected describes: the same inode, and, as
// inode numbers are reused, the same size and modification time, except for a folder, whose time changes with
// its entries.
bool IsSameItem(const TFileIdentity& expected, const TFileIdentity& found, bool folder);

// Told by a file operation what it is about to make appear at the new path, right before it does: a record
// kept by then is never missing an operation. An exception from Record cancels the operation, which then
// changes nothing and passes the exception on. After a failed operation, what Record was told did not happen.
class TFileOpWitness {
 public:
  // Called again, with another identity, when the operation had to take another way (a move that turned into a
  // copy to another file system): the later call replaces the earlier one.
  virtual void Record(const TFileIdentity& made) = 0;

  // The item the caller means to move or copy, as it was when the caller met it. The operation looks once at what
  // is at the old path (through the kept folder, before anything else), and when that is another item (see
  // IsSameItem) fails with Changed and does nothing. What a rename records is what it found there.
  std::optional<TFileIdentity> Expected;
  // What a copy copies (links followed), set before its Record: the file whose copy the record names.
  std::optional<TFileIdentity> Copied;

 protected:
  ~TFileOpWitness() = default;
};

// A regular file opened for reading, or why it was not.
struct TReadFile {
  TUniqueFd Fd;
  struct stat Stat {};
  int Error = 0;  // errno of the failure, kNotRegular for a FIFO, socket or device; 0 when open

  static constexpr int kNotRegular = -1;
  explicit operator bool() const { return Fd.IsOpen(); }
  // The failure for the user: the system's text, or "not a regular file".
  std::string Why() const;
};

// Opens Path for reading when it is a regular file (links followed unless FollowLinks is false), without ever
// waiting: a FIFO whose writer never comes, or a device, is refused at once, and so is a file replaced by one
// between a look at its kind and the open.
TReadFile OpenRegularFile(const std::string& path, bool followLinks = true);

// Moves a file, folder or link (never followed) from OldPath to NewPath, which must not exist. A file may go
// to another file system (copied with content, mode and times under a temporary name beside NewPath, then put
// in place and the source removed: NewPath never names a partial file); a folder may not.
// With Folders, the move goes from OldPath's folder kept open (and into it, when NewPath lies there too); a move
// that has to take another way forgets it.
TFileOpResult MovePath(const std::string& oldPath, const std::string& newPath, TKeptFolder* folders = nullptr,
                       TFileOpWitness* witness = nullptr);

// Copies the regular file Source (links followed) to the new file Target, keeping its permission bits and
// modification time, or giving it Times (accessed, modified; UTIME_OMIT keeps that default) when given. Target
// must not exist; the copy is made under a temporary name and put in place whole, and a failed copy leaves no
// file behind.
TFileOpResult CopyFile(const std::string& source, const std::string& target, TFileOpWitness* witness = nullptr,
                       const struct timespec* times = nullptr);

// Removes the file or link at Path through Folders (see IdentityAt).
TFileOpResult DeletePathAt(const std::string& path, TKeptFolder& folders);

// The template for mkstemp of a hidden temporary file beside Path: recognisably Path's, and short enough for
// NAME_MAX whatever Path's name.
std::string TempFileTemplate(const std::string& path);

// A file made without a name in the folder of the path it is meant for, so that it never shows under that
// name before it is whole: unnamed where the file system can (O_TMPFILE), else under a hidden temporary name.
class TNewFile {
 public:
  TNewFile() = default;
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;
  ~TNewFile() { Discard(); }

  // Opens the new file for reading and writing with Mode (less the umask). Returns 0 or the errno.
  int Create(const std::string& path, mode_t mode);
  // Gives the file the name Path, never replacing anything there (EEXIST). Returns 0 or the errno; the file stays
  // open either way.
  int Name(const std::string& path);
  // Closes the file, and removes it when it has no name yet.
  void Discard();
  // Closes a named file; returns 0 or the errno of the close.
  int Close();

  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string temp_;  // the temporary name while it has one; empty for an unnamed file
};

// Creates Path and every missing folder above it; an existing folder is success. Within the XDG base folders
// the folders made are private (NewPathMode).
TFileOpResult ForceDirectories(const std::string& path);

// Removes one file or link (not a folder); undoes a copy.
TFileOpResult DeletePath(const std::string& path);

// Whether Target would lie on another file system than Source. Target need not exist: its nearest existing
// ancestor folder decides. False when Source does not exist.
bool IsOnOtherFileSystem(const std::string& source, const std::string& target);

// Whether anything (a file, folder or link, dangling or not) is at Path.
bool PathExists(const std::string& path);
// Whether Path, links followed, is a regular file or a folder.
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// Whether Path, links followed, is a regular file or what a program reads a stream from: a pipe, a FIFO or a
// terminal ("/dev/stdin", "<(find ...)").
bool IsFileOrPipe(const std::string& path);

// Whether both paths name one inode. Links are not followed, so two links to one file are not the same.
bool SameFile(const std::string& a, const std::string& b);

// Writes all of Bytes to Fd at Offset, again after a short or interrupted write. Returns 0 or the errno.
int WriteAllAt(int fd, std::string_view bytes, long long offset);

// PathExists for many paths, answered for a folder asked about often from one listing of it instead of a look at
// each path. A name that the listing holds only in another letter case is looked up itself, so that a file system
// that ignores case answers as PathExists does; a folder that cannot be listed is asked path by path. A listing is
// as old as its making: it serves the checks before a batch's file operations, which the no-replace flag guards.
class TFolderNames {
 public:
  bool PathExists(const std::string& path);
  // Asks for the memory that PathExists(Path) will read, when Path is in the folder last asked about.
  void Prefetch(std::string_view path) const;
  // Adds Name to the listing of the folder whose paths begin with Prefix (ending in "/"), for a caller that reads
  // the folder anyway and hands on every name it finds; the folder counts as listed from then on.
  void AddListed(std::string_view prefix, std::string_view name);

  // Counts the entries of a folder being listed; a large folder takes a while.
  TPassProgress Progress;

 private:
  // A folder's names, found by the hash of their lower-case form so that a name listed in another letter case is
  // found too.
  using TListing = TTextTable<std::monostate>;
  struct TFolder {
    int Asks = 0;
    std::optional<TListing> Names;  // once listed
  };
  // Few questions about a folder are cheaper asked one by one than by listing a large folder.
  static constexpr int kAsksBeforeListing = 16;

  std::optional<TListing> List(const std::string& folderPath) const;
  // The entry of the folder holding Path (up to its last "/", which is at Slash).
  TFolder& FolderOf(std::string_view path, std::size_t slash);

  std::unordered_map<std::string, TFolder> folders_;
  // The folder of the last question; the next one is mostly about the same.
  std::string lastPath_;
  TFolder* last_ = nullptr;
};

namespace platform::testing {

// Injected failures for tests, which run as root and cannot provoke them otherwise. A non-zero field makes
// the next call of that kind fail with that errno (once) without reaching the system; IgnoreCase holds while set.
struct TFaults {
  int Rename = 0;     // renameat2
  int Link = 0;       // link() of the no-replace fallback
  int CopyWrite = 0;  // the data copy, after its first chunk was written
  int Utimens = 0;    // utimensat when setting file times
  int Create = 0;     // the exclusive create of TAppendFile
  int Append = 0;     // a TAppendFile append
  int Replace = 0;    // WriteFileAtomic, before anything is written
  // The file operations and tests above look names up as a file system that ignores letter case does: a name
  // that is not there finds an entry of its folder that differs only in case, and a rename onto it is refused.
  bool IgnoreCase = false;
  // Counted, never failed: how often a metadata reader opened a file.
  int MetaFileOpens = 0;
  // Called, never failed: right before each rename ("rename") and after each piece of a copy ("copy"), so that
  // a test can end the program there.
  void (*At)(const char* point) = nullptr;
};


// Null outside tests.
extern TFaults* Faults;

// Calls Faults->At when it is set.
inline void ReachPoint(const char* point) {
  if (Faults && Faults->At) Faults->At(point);
}

// Installs itself as the active faults for its lifetime.
struct TInjectFaults : TFaults {
  TInjectFaults() { Faults = this; }
  ~TInjectFaults() { Faults = nullptr; }
  TInjectFaults(const TInjectFaults&) = delete;
  TInjectFaults& operator=(const TInjectFaults&) = delete;
};

// The injected errno for Field, consumed; 0 when none is set.
inline int TakeFault(int TFaults::*field) {
  if (!Faults) return 0;
  const int error = Faults->*field;
  Faults->*field = 0;
  return error;
}

}  // namespace platform::testing

}  // namespace qorv
