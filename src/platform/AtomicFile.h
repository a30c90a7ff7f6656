#pragma once
// Whole-file writes that a crash never leaves half done, a file that grows by flushed appends, and a bounded
// whole-file read. Failures raise qorv::Exception with a message that names the file and the system's reason.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/FileOps.h"
#include "platform/UniqueFd.h"

namespace qorv {

// Writes Bytes to a temporary file in Path's folder, flushes it to disk and renames it over Path, then flushes the
// folder. A replaced file keeps its permission bits; a new one gets 0644 minus the umask, 0600 within the XDG base
// folders (NewPathMode). On failure the temporary file is removed and Path is left as it was.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// A new file that only grows. An append is with the system when Append returns, so that a kill or crash of the
// program leaves every appended piece whole; Sync puts them on the disk. Sync may run on another thread while
// Append runs; Create and Close may not.
//
// Pieces are stored into a shared mapping of space reserved ahead, which costs no system call per piece; once the
// space is allocated, a full disk cannot meet a store there (it would end the program by a signal). Until Close
// the file may therefore end in zero bytes after its last piece. Once the system refuses a reserve (a file system
// that reserves no space, a full disk, the file size limit), the pieces are written.
//
// While open, the file holds an exclusive lock (flock), so that another process can tell, with TFileLock, a file
// that is still being written.
class TAppendFile {
 public:
  TAppendFile() = default;
  TAppendFile(const TAppendFile&) = delete;
  TAppendFile& operator=(const TAppendFile&) = delete;
  ~TAppendFile() { Close(); }

  // Creates Path, which must not exist yet (never an existing file), with the mode that WriteFileAtomic gives a
  // new file, and flushes its folder. Returns 0, or the errno of the failure (EEXIST when something is at Path).
  int Create(const std::string& path);
  // Creates the file in Path's folder without a name: what is appended shows under no name until Name, and a
  // file that is closed (or whose program ends) before it is named is gone. Returns 0 or the errno.
  int CreateUnnamed(const std::string& path);
  // Gives the unnamed file the name Path, never replacing anything (EEXIST), after flushing what was appended,
  // and flushes the folder. Returns 0 or the errno; the file stays unnamed on failure.
  int Name(const std::string& path);
  bool Named() const { return named_; }
  // Cuts the pieces back to their first Size bytes; what was cut reads as zeros until Close, and a later piece
  // takes its place. Raises Exception when it cannot.
  void CutBack(long long size);
  long long Size() const { return size_; }
  // Appends Bytes. On failure, what was appended of them is cut off again where possible, and Exception is
  // raised.
  void Append(std::string_view bytes);
  // Flushes what was appended to the disk; raises Exception when it cannot.
  void Sync();
  // Cuts off the space reserved after the last piece, flushes the cut and closes the file.
  void Close();

 private:
  // Maps a reserve that takes Bytes; false when the system refused one, now or before.
  bool Reserve(std::size_t bytes);
  bool MapAhead(std::size_t bytes);
  void Unmap();

  TNewFile file_;
  int fd_ = -1;        // file_'s
  std::string path_;   // the name, or the one meant for it
  bool named_ = false;
  long long size_ = 0;      // the pieces
  long long reserved_ = 0;  // the file's length, the reserve included
  char* map_ = nullptr;     // the file from mapStart_ to reserved_
  long long mapStart_ = 0;
  bool reserving_ = true;   // false once the system refused a reserve: the pieces are written from then on
};

// The lock that a TAppendFile holds while open, taken on the file at a path for as long as this lives, so that
// what is done to the file meanwhile meets no writer and no other holder.
class TFileLock {
 public:
  // Takes the lock without waiting: 0, EWOULDBLOCK while another holds it, or the errno of the open.
  int TryLock(const std::string& path);
  void Release() { fd_.Reset(); }

 private:
  TUniqueFd fd_;
};

// The whole content of the regular file Path; a file larger than MaxBytes is refused rather than read.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes);
// ReadWholeFile, also of a pipe, FIFO or terminal, read to its end: waits for what its writer still sends.
std::string ReadWholeStream(const std::string& path, std::size_t maxBytes);

namespace platform::testing {
// Set by the fuzz targets, which write each input to a file and read it back: WriteFileAtomic and TAppendFile
// then flush nothing to the disk, which would cost most of their time. False outside them.
extern bool SkipFlushes;
}  // namespace platform::testing

}  // namespace qorv
