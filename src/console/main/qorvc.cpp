// qorvc: runs a saved method list over files from the command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/QorvConsole.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  qorv::TQorvConsole console([](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  });
  console.LeaveItemsAtExit = true;
  const int exitCode = console.ParseAndExecute(args);
  std::fflush(stdout);
  return exitCode;
}
