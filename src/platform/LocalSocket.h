#pragma once
// Unix stream sockets in plain system calls, for the path hand-over. Every descriptor closes on exec and every call
// is retried when a signal interrupts it; the listener and the connections it accepts never block.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/UniqueFd.h"

namespace qorv::localsocket {

// A non-blocking listener at a path. Its socket file, which only this user may use, goes when it closes, unless
// something else has taken the name meanwhile.
class TListener {
 public:
  TListener() = default;
  TListener(const TListener&) = delete;
  TListener& operator=(const TListener&) = delete;
  ~TListener() { Close(); }

  // Listens at Path unless a listener answers there; a socket file that a dead process left is replaced. A lock on
  // Path + ".lock", a file that lasts only as long as the call, keeps two processes from replacing it both. False
  // when another listener answers, another process is taking the name at that moment, or listening fails.
  bool TakeOver(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_.IsOpen(); }
  int Fd() const { return fd_.Get(); }

 private:
  TUniqueFd fd_;
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The next waiting connection, non-blocking; closed when none waits.
TUniqueFd Accept(int listener);
// A blocking connection to Path that waits at most ConnectWait for a busy listener, each later send at most
// SendWait; closed with errno set when it cannot be made.
TUniqueFd Connect(const std::string& path, std::chrono::milliseconds connectWait, std::chrono::milliseconds sendWait);

// Reads at most Size bytes: their count, 0 at the end, -1 with errno set (EAGAIN when a non-blocking Fd has none).
std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size);
// Sends all of Bytes; false when the peer went, a send timed out, or a non-blocking Fd had no room.
bool SendAll(int fd, std::string_view bytes);

}  // namespace qorv::localsocket
