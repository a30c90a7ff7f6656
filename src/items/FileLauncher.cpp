/*
 * Runs outside programs: RunCapture and RunCaptureResult collect the output under a time-out,
 * while Execute starts a program detached and checks only the result of the start.
 */
#include "items/FileLauncher.h"

#include <chrono>

namespace qorv {

void TFileLauncher::RaiseFailedToOpen(const std::string& exe) { throw EFileLauncherException("Failed to open: " + exe); }

ProcessResult TFileLauncher::RunCaptureResult(std::string& output, const std::string& exe,
                                              const std::vector<std::string>& args, int timeoutMs) {
  output.clear();
  return RunProcess(exe, args, std::chrono::milliseconds(timeoutMs), output);
}

bool TFileLauncher::RunCapture(std::string& output, const std::string& exe, const std::vector<std::string>& args,
                               int timeoutMs, bool noRaise) {
  const bool ok = RunCaptureResult(output, exe, args, timeoutMs).Succeeded();
  // With noRaise the caller learns of a failure only from the result.
  if (!ok && !noRaise) RaiseFailedToOpen(exe);
  return ok;
}

void TFileLauncher::Execute(const std::string& exe, const std::string& arg) {
  std::vector<std::string> args;
  // An empty arg is left out rather than passed as an empty argument.
  if (!arg.empty()) args.push_back(arg);
  if (StartDetached(exe, args) != 0) RaiseFailedToOpen(exe);
}

}  // namespace qorv
