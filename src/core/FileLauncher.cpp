/*
 * Starts other programs, either waiting for their output (RunCapture) or leaving them to run on
 * their own (Execute). Both report a failure through the same EFileLauncherException, which
 * RunCapture replaces by a false result when noRaise is set.
 */
#include "core/FileLauncher.h"

#include <chrono>

#include "platform/Process.h"

namespace qorv {

namespace {

[[noreturn]] void RaiseFailedToOpen(const std::string& exe) { throw EFileLauncherException("Failed to open: " + exe); }

}  // namespace

bool TFileLauncher::RunCapture(std::string& output, const std::string& exe, const std::vector<std::string>& args,
                               int timeoutMs, bool noRaise) {
  output.clear();
  const bool ok = RunProcess(exe, args, std::chrono::milliseconds(timeoutMs), output).Succeeded();
  if (!ok && !noRaise) RaiseFailedToOpen(exe);
  return ok;
}

void TFileLauncher::Execute(const std::string& exe, const std::string& arg) {
  std::vector<std::string> args;
  // An empty arg means no argument at all, not one empty argument.
  if (!arg.empty()) args.push_back(arg);
  if (StartDetached(exe, args) != 0) RaiseFailedToOpen(exe);
}

}  // namespace qorv
