#pragma once
// The console program's command line: options into a TConsoleController, the help texts, and the exit code of
// errors met while parsing. Everything after the parsing is the controller's.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qorv {

class TConsoleController;

// Writes one line of standard output (the line break is the writer's).
using TLineWriter = std::function<void(std::string_view line)>;

class TQorvConsole {
 public:
  explicit TQorvConsole(TLineWriter writeLine);

  // Parses Args (the program name left out) and runs the controller; the result is the process exit code.
  int ParseAndExecute(const std::vector<std::string>& args);
  void WriteHelp() const;
  void WriteOrderHelp() const;
  // "qorvc (Qorvane) 4.11.0": the release, as the package names it.
  void WriteVersion() const;

  // Set by a program whose process ends after the run: the items are then left to the system, which takes their
  // memory back at once, where freeing 100 000 items one by one costs a tenth of a test run.
  bool LeaveItemsAtExit = false;

 private:
  // Steps that raise: options into the controller.
  void Parse(const std::vector<std::string>& args, TConsoleController& controller) const;

  TLineWriter writeLine_;
};

}  // namespace qorv
