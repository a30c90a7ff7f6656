#pragma once
// Starts outside programs for the rest of the system: ExifTool with its output captured and a time-out, and the
// program's own executable for its maintenance run.

#include <string>
#include <vector>

#include "base/Errors.h"
#include "platform/Process.h"

namespace qorv {

class EFileLauncherException : public Exception {
 public:
  using Exception::Exception;
};

class TFileLauncher {
 public:
  TFileLauncher() = delete;

  // Runs Exe with Args and waits at most TimeoutMs milliseconds (zero or less: the child is stopped at once).
  // Output receives the standard output, also what was written before a failure. True only when the program
  // started, ended on its own within the time and exited with status 0; otherwise false, or, unless NoRaise,
  // EFileLauncherException "Failed to open: " + Exe.
  static bool RunCapture(std::string& output, const std::string& exe, const std::vector<std::string>& args,
                         int timeoutMs, bool noRaise);

  // RunCapture without raising, telling apart a program that ran to its end with a non-zero status (its output is
  // complete) from one that could not start, was stopped or timed out.
  static ProcessResult RunCaptureResult(std::string& output, const std::string& exe,
                                        const std::vector<std::string>& args, int timeoutMs);
  // Raises EFileLauncherException "Failed to open: " + Exe.
  [[noreturn]] static void RaiseFailedToOpen(const std::string& exe);

  // Starts Exe with the single argument Arg (none when Arg is empty) and returns without waiting.
  // Raises EFileLauncherException when it cannot be started.
  static void Execute(const std::string& exe, const std::string& arg);
};

}  // namespace qorv
