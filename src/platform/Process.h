#pragma once
// Starting outside programs: argv arrays through posix_spawn, never a shell. A program name without "/" is
// looked up on PATH; any other is used as the path it is.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace qorv {

struct ProcessResult {
  enum class End {
    Exited,          // ended on its own; ExitStatus holds its status
    Signalled,       // ended by a signal that did not come from us
    TimedOut,        // still running at the deadline: killed
    OutputTooLarge,  // wrote more than the capture limit: killed
    Failed,          // could not be started or watched; Error holds the errno
  };
  End Ending = End::Failed;
  int ExitStatus = -1;
  int Error = 0;

  bool Succeeded() const { return Ending == End::Exited && ExitStatus == 0; }
};

inline constexpr std::size_t kDefaultMaxCapture = std::size_t{256} << 20;

// Runs Exe with Args (argv[0] is Exe) and waits for it: standard input is /dev/null, standard output is appended
// to Output, standard error is read and discarded. The child and everything it starts form a process group that is
// killed (SIGKILL) when the child is still running Timeout after the start, or when its output passes MaxCapture
// bytes; a time-out of zero or less has already passed when the child starts. Output written before that stays.
// Once the child has ended, only the output already waiting in the pipe is read, so a background grandchild that
// keeps the pipe open cannot hold the caller.
ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout, std::string& output,
                         std::size_t maxCapture = kDefaultMaxCapture);

// A regular file that we may execute.
bool IsExecutableFile(const std::string& path);

// The absolute path of the first executable file Name in the folders of PATH, relative entries skipped (they
// would depend on the working folder); "" when there is none.
std::string FindProgramOnPath(const std::string& name);

// Starts Exe with Args in a session of its own and returns at once; a background thread reaps it when it ends.
// Its standard input is /dev/null; its output goes where ours goes. Returns 0, or the errno when it cannot start.
int StartDetached(const std::string& exe, const std::vector<std::string>& args);

}  // namespace qorv
