#include "platform/Process.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include "platform/UniqueFd.h"

extern char** environ;

namespace qorv {

namespace {

using Clock = std::chrono::steady_clock;

// Both ends close on exec, so a child started meanwhile by another thread never holds our pipe open. Only the
// read end is non-blocking: the child writes normally.
int MakePipe(TUniqueFd& readEnd, TUniqueFd& writeEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return errno;
  readEnd.Reset(fds[0]);
  writeEnd.Reset(fds[1]);
  if (fcntl(fds[0], F_SETFL, O_NONBLOCK) != 0) return errno;
  return 0;
}

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attr_);
    posix_spawn_file_actions_destroy(&actions_);
  }

  // OutFd/ErrFd of -1 leave our own standard output or error to the child. Signal dispositions and the mask go
  // back to their defaults (a SIGPIPE we ignore must not stay ignored in the child); nothing beyond fd 2 leaks.
  int Prepare(int outFd, int errFd, short extraFlags) {
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    int rc = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0 && outFd >= 0) rc = posix_spawn_file_actions_adddup2(&actions_, outFd, 1);
    if (rc == 0 && errFd >= 0) rc = posix_spawn_file_actions_adddup2(&actions_, errFd, 2);
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr_, &all);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&attr_, &none);
    if (rc == 0) rc = posix_spawnattr_setpgroup(&attr_, 0);
    if (rc == 0) rc = posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | extraFlags);
    return rc;
  }

  int Spawn(const std::string& exe, const std::vector<std::string>& args, pid_t& pid) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return posix_spawnp(&pid, exe.c_str(), &actions_, &attr_, argv.data(), environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

int StartProcess(const std::string& exe, const std::vector<std::string>& args, int outFd, int errFd,
                 short extraFlags, pid_t& pid) {
  SpawnSetup setup;
  int rc = setup.Prepare(outFd, errFd, extraFlags);
  return rc != 0 ? rc : setup.Spawn(exe, args, pid);
}

int WaitBlocking(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool TryReap(pid_t pid, int& status) {
  pid_t rc;
  do {
    rc = waitpid(pid, &status, WNOHANG);
  } while (rc < 0 && errno == EINTR);
  return rc == pid;
}

void KillGroup(pid_t pid) {
  if (kill(-pid, SIGKILL) != 0) kill(pid, SIGKILL);
}

// One read per turn, so that a child that writes without pause cannot keep the loop from its deadline check.
// Returns false at the end of the stream or on an error.
bool ReadOnce(int fd, std::string* sink) {
  char buffer[65536];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    if (sink) sink->append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

int MillisecondsUntil(Clock::time_point deadline, Clock::time_point now) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::min<decltype(left)>(left, 60'000));
}

}  // namespace

ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout, std::string& output, std::size_t maxCapture) {
  ProcessResult result;
  const Clock::time_point deadline = Clock::now() + std::max(timeout, std::chrono::milliseconds(0));
  const std::size_t outputStart = output.size();

  TUniqueFd outRead, outWrite, errRead, errWrite;
  pid_t pid = 0;
  result.Error = MakePipe(outRead, outWrite);
  if (result.Error == 0) result.Error = MakePipe(errRead, errWrite);
  if (result.Error == 0)
    result.Error = StartProcess(exe, args, outWrite.Get(), errWrite.Get(), POSIX_SPAWN_SETPGROUP, pid);
  if (result.Error != 0) return result;
  outWrite.Reset();
  errWrite.Reset();

  // Makes the child's end wake the poll (a direct call: glibc's header lacks C++ linkage); where the kernel has
  // no pidfd the loop looks every 10 ms instead.
  TUniqueFd exitFd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  int status = 0;
  bool reaped = false;
  bool stopped = false;
  auto stop = [&](ProcessResult::End why) {
    if (!reaped) KillGroup(pid);
    result.Ending = why;
    stopped = true;
  };
  for (;;) {
    if (!reaped) reaped = TryReap(pid, status);
    if (output.size() - outputStart > maxCapture) {
      stop(ProcessResult::End::OutputTooLarge);
      break;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      if (!reaped) stop(ProcessResult::End::TimedOut);
      break;
    }
    if (reaped && !outRead.IsOpen() && !errRead.IsOpen()) break;

    pollfd fds[3];
    nfds_t count = 0;
    for (const TUniqueFd* fd : {&outRead, &errRead, &exitFd})
      if (fd->IsOpen() && !(fd == &exitFd && reaped)) fds[count++] = {fd->Get(), POLLIN, 0};
    // After the child's end, only what is already waiting is read.
    int waitMs = reaped ? 0 : MillisecondsUntil(deadline, now);
    if (!reaped && !exitFd.IsOpen()) waitMs = std::min(waitMs, 10);
    int ready = poll(fds, count, waitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      result.Error = errno;
      stop(ProcessResult::End::Failed);
      break;
    }
    if (ready == 0 && reaped) break;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0 || fds[i].fd == exitFd.Get()) continue;
      TUniqueFd& pipe = fds[i].fd == outRead.Get() ? outRead : errRead;
      if (!ReadOnce(pipe.Get(), &pipe == &outRead ? &output : nullptr)) pipe.Reset();
    }
  }
  if (!reaped) status = WaitBlocking(pid);
  if (!stopped) {
    if (WIFEXITED(status)) {
      result.Ending = ProcessResult::End::Exited;
      result.ExitStatus = WEXITSTATUS(status);
    } else {
      result.Ending = ProcessResult::End::Signalled;
    }
  }
  return result;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  const std::string_view folders(path);
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    std::string folder(folders.substr(start, end - start));
    if (folder.starts_with('/')) {
      if (!folder.ends_with('/')) folder += '/';
      if (IsExecutableFile(folder + name)) return folder + name;
    }
    start = end + 1;
  }
  return {};
}

int StartDetached(const std::string& exe, const std::vector<std::string>& args) {
  pid_t pid = 0;
  if (int rc = StartProcess(exe, args, -1, -1, POSIX_SPAWN_SETSID, pid)) return rc;
  try {
    std::thread([pid] { WaitBlocking(pid); }).detach();
  } catch (const std::system_error&) {
    // The program runs all the same; without a reaper it stays a zombie only until we end.
  }
  return 0;
}

}  // namespace qorv
