#include "platform/LocalSocket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>

namespace qorv::localsocket {

namespace {

// False with errno ENAMETOOLONG when Path does not fit, rather than bind or connect to a cut name.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  return true;
}

int ConnectRetried(int fd, const sockaddr_un& address) {
  int rc;
  do rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  while (rc != 0 && errno == EINTR);
  // An interrupted connect may have gone through meanwhile.
  return rc != 0 && errno == EISCONN ? 0 : rc;
}

timeval ToTimeval(std::chrono::milliseconds wait) {
  return {static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
}

}  // namespace

namespace {

// Without waiting: a name that refuses or does not exist is free, one whose queue is full is not.
bool IsListenedAt(const sockaddr_un& address) {
  const TUniqueFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  return probe.IsOpen() && (ConnectRetried(probe.Get(), address) == 0 || errno == EAGAIN);
}

}  // namespace

bool TListener::TakeOver(const std::string& path) {
  Close();
  sockaddr_un address;
  if (!MakeAddress(path, address)) return false;
  const std::string lockPath = path + ".lock";
  const TUniqueFd lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
  int locked;
  do locked = flock(lock.Get(), LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  // The lock file goes while still locked, so none is left behind; a lock taken on a file that went meanwhile
  // is no lock.
  struct stat held {}, named {};
  if (locked != 0 || fstat(lock.Get(), &held) != 0 || stat(lockPath.c_str(), &named) != 0 ||
      held.st_dev != named.st_dev || held.st_ino != named.st_ino)
    return false;
  struct TUnlinkLock {
    const std::string& Path;
    ~TUnlinkLock() { unlink(Path.c_str()); }
  } unlinkLock{lockPath};
  if (IsListenedAt(address)) return false;
  unlink(path.c_str());
  TUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.IsOpen() || bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
  // The file appears with the umask's rights; they are narrowed before any connection can be taken.
  struct stat info {};
  if (chmod(path.c_str(), S_IRWXU) != 0 || lstat(path.c_str(), &info) != 0 || listen(fd.Get(), SOMAXCONN) != 0) {
    unlink(path.c_str());
    return false;
  }
  fd_ = std::move(fd);
  path_ = path;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return true;
}

void TListener::Close() {
  if (!fd_.IsOpen()) return;
  struct stat info {};
  if (lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) unlink(path_.c_str());
  fd_.Reset();
}

TUniqueFd Accept(int listener) {
  int fd;
  do fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return TUniqueFd(fd);
}

TUniqueFd Connect(const std::string& path, std::chrono::milliseconds connectWait, std::chrono::milliseconds sendWait) {
  sockaddr_un address;
  if (!MakeAddress(path, address)) return TUniqueFd();
  TUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.IsOpen()) return fd;
  // A blocking connect to a full queue waits as long as a send may.
  const timeval connectTimeout = ToTimeval(connectWait);
  const timeval sendTimeout = ToTimeval(sendWait);
  if (setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &connectTimeout, sizeof connectTimeout) != 0 ||
      ConnectRetried(fd.Get(), address) != 0 ||
      setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout) != 0) {
    const int error = errno;
    fd.Reset();
    errno = error;
  }
  return fd;
}

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size) {
  ssize_t got;
  do got = read(fd, buffer, size);
  while (got < 0 && errno == EINTR);
  return got;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace qorv::localsocket
