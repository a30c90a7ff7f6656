#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/Errors.h"
#include "base/Paths.h"
#include "platform/FileOps.h"
#include "platform/SystemError.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace platform::testing {
bool SkipFlushes = false;
}

namespace {

[[noreturn]] void RaiseWrite(const std::string& path, int error) {
  throw Exception(fmt::format("Cannot write \"{}\": {}", path, SystemErrorText(error)));
}

[[noreturn]] void RaiseRead(const std::string& path, const std::string& why) {
  throw Exception(fmt::format("Cannot read \"{}\": {}", path, why));
}

// mkstemp creates 0600; a new file should get what open(0644) would have given, or open(0600) where the XDG rules
// keep files private. The umask can only be read without changing it through /proc.
mode_t NewFileMode(const std::string& path) {
  mode_t mask = 022;
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      const std::string_view text(line);
      if (!text.starts_with("Umask:")) continue;
      const std::size_t digits = text.find_first_of("01234567", 6);
      unsigned value = 0;
      if (digits != std::string_view::npos &&
          std::from_chars(text.data() + digits, text.data() + text.size(), value, 8).ec == std::errc()) {
        mask = static_cast<mode_t>(value);
      }
      break;
    }
    std::fclose(f);
  }
  return NewPathMode(path, 0644) & ~mask;
}

// fdatasync, or fsync with its metadata; nothing while the fuzz targets ask for no flushes. 0 or the errno.
int Flush(int fd, bool withMetadata) {
  if (platform::testing::SkipFlushes) return 0;
  return (withMetadata ? fsync(fd) : fdatasync(fd)) == 0 ? 0 : errno;
}

// Flushes the folder that holds Path, so that a new name there lasts. Some file systems refuse to flush a folder;
// the name is in place then all the same.
void FlushFolderOf(const std::string& path) {
  if (platform::testing::SkipFlushes) return;
  const std::string folder = ExtractFileDir(path);
  const TUniqueFd dirFd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.IsOpen()) fsync(dirFd.Get());
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  if (const int fault = platform::testing::TakeFault(&platform::testing::TFaults::Replace)) RaiseWrite(path, fault);
  std::string temp = TempFileTemplate(path);
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) RaiseWrite(path, errno);

  struct stat existing {};
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode(path);
  int error = fchmod(fd, mode) != 0 ? errno : WriteAllAt(fd, bytes, 0);
  if (error == 0) error = Flush(fd, true);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    RaiseWrite(path, error);
  }

  FlushFolderOf(path);
}

int TAppendFile::Create(const std::string& path) {
  const int error = CreateUnnamed(path);
  return error ? error : Name(path);
}

int TAppendFile::CreateUnnamed(const std::string& path) {
  Close();
  if (const int fault = platform::testing::TakeFault(&platform::testing::TFaults::Create)) return fault;
  // Read access is the mapping's.
  if (const int error = file_.Create(path, NewFileMode(path))) return error;
  fd_ = file_.Fd();
  // A new file: nobody else can hold its lock yet. Where the file system has no locks, readers see none.
  flock(fd_, LOCK_EX | LOCK_NB);
  path_ = path;
  named_ = false;
  size_ = 0;
  reserved_ = 0;
  reserving_ = true;
  return 0;
}

int TAppendFile::Name(const std::string& path) {
  if (fd_ < 0) return EBADF;
  // What the name shows must survive a crash as well as the name.
  if (const int error = Flush(fd_, false)) return error;
  if (const int error = file_.Name(path)) return error;
  path_ = path;
  named_ = true;
  FlushFolderOf(path);
  return 0;
}

void TAppendFile::CutBack(long long size) {
  if (fd_ < 0) RaiseWrite(path_, EBADF);
  if (size >= size_) return;
  if (map_ && size >= mapStart_) {
    std::memset(map_ + (size - mapStart_), 0, static_cast<std::size_t>(size_ - size));
  } else {
    // Pieces that were written, or stored before the mapping moved on.
    Unmap();
    if (ftruncate(fd_, size) != 0) RaiseWrite(path_, errno);
    reserved_ = size;
  }
  size_ = size;
}

bool TAppendFile::Reserve(std::size_t bytes) {
  Unmap();
  // Once refused, the space is not asked for again: that would cost a failing call per piece.
  reserving_ = reserving_ && MapAhead(bytes);
  return reserving_;
}

// Maps the file from the page of the end of its pieces to a reserve that takes Bytes and a good deal more.
// fallocate, not posix_fallocate: the latter fills in zeros where the file system cannot allocate ahead, and a
// store into such space could still find the disk full.
bool TAppendFile::MapAhead(std::size_t bytes) {
  constexpr long long kReserveAhead = 1 << 20;
  const long long page = sysconf(_SC_PAGESIZE);
  const long long start = size_ / page * page;
  const long long wanted = size_ - start + static_cast<long long>(bytes) + kReserveAhead;
  const long long length = (wanted + page - 1) / page * page;
  // A reserve beyond the file size limit would end the program by SIGXFSZ before the pieces need the space.
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<unsigned long long>(start + length) > limit.rlim_cur) {
    return false;
  }
  if (fallocate(fd_, 0, start, length) != 0) return false;
  reserved_ = std::max(reserved_, start + length);
  void* map = mmap(nullptr, static_cast<std::size_t>(reserved_ - start), PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                   start);
  if (map == MAP_FAILED) return false;
  map_ = static_cast<char*>(map);
  mapStart_ = start;
  return true;
}

void TAppendFile::Unmap() {
  if (map_) munmap(map_, static_cast<std::size_t>(reserved_ - mapStart_));
  map_ = nullptr;
}

void TAppendFile::Append(std::string_view bytes) {
  if (fd_ < 0) RaiseWrite(path_, EBADF);
  if (const int fault = platform::testing::TakeFault(&platform::testing::TFaults::Append)) RaiseWrite(path_, fault);
  if (bytes.empty()) return;
  const long long end = size_ + static_cast<long long>(bytes.size());
  if ((map_ && end <= reserved_) || Reserve(bytes.size())) {
    // The last byte goes last: a piece that a kill cuts short never ends as a whole one does.
    char* to = map_ + (size_ - mapStart_);
    std::memcpy(to, bytes.data(), bytes.size() - 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    to[bytes.size() - 1] = bytes.back();
    size_ = end;
    return;
  }
  // At the end of the pieces, not of the file, which may hold a reserve.
  if (const int error = WriteAllAt(fd_, bytes, size_)) {
    // No half piece, where the file system lets us; the reserve goes with it.
    if (ftruncate(fd_, size_) == 0) {
      reserved_ = size_;
      fdatasync(fd_);
    }
    RaiseWrite(path_, error);
  }
  size_ = end;
  reserved_ = std::max(reserved_, end);
}

void TAppendFile::Sync() {
  if (fd_ < 0) RaiseWrite(path_, EBADF);
  if (const int error = Flush(fd_, false)) RaiseWrite(path_, error);
}

// A reserve that cannot be cut off stays as zero bytes after the last piece; the journal's reader takes the
// file as one that its batch left incomplete.
void TAppendFile::Close() {
  Unmap();
  if (fd_ < 0) return;
  if (Named() && reserved_ > size_ && ftruncate(fd_, size_) == 0) fdatasync(fd_);
  file_.Discard();
  fd_ = -1;
  named_ = false;
}

int TFileLock::TryLock(const std::string& path) {
  Release();
  TUniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.IsOpen()) return errno;
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return errno;
  fd_ = std::move(fd);
  return 0;
}

namespace {

// Fd to its end; St is what it is.
std::string ReadToEnd(int fd, const struct stat& st, const std::string& path, std::size_t maxBytes) {
  const auto tooLarge = [&] { RaiseRead(path, fmt::format("the file is larger than {} bytes", maxBytes)); };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) tooLarge();
  std::string result;
  if (S_ISREG(st.st_mode)) result.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseRead(path, SystemErrorText(errno));
    }
    // The file may have grown since fstat.
    if (result.size() + static_cast<std::size_t>(n) > maxBytes) tooLarge();
    result.append(buffer, static_cast<std::size_t>(n));
  }
  return result;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  const TReadFile file = OpenRegularFile(path);
  if (!file) RaiseRead(path, file.Why());
  return ReadToEnd(file.Fd.Get(), file.Stat, path, maxBytes);
}

std::string ReadWholeStream(const std::string& path, std::size_t maxBytes) {
  const TUniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat st {};
  if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0) RaiseRead(path, SystemErrorText(errno));
  if (S_ISDIR(st.st_mode)) RaiseRead(path, SystemErrorText(EISDIR));
  return ReadToEnd(fd.Get(), st, path, maxBytes);
}

}  // namespace qorv
