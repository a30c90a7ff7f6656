#pragma once
// One console run: the options the command line gave, their checks, the method list, the items and the batch.
// Every line it prints also goes to the log file when one was given.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/QorvConsole.h"
#include "base/Errors.h"
#include "base/Stuff_Text.h"

namespace qorv {

class TBatchList;
class TBatchRunnerConsole;
class TColumn;

// A wrong or incomplete command line; reported with exit code 2.
class EInvalidInputParam : public Exception {
 public:
  using Exception::Exception;
};

// Step's exit code; an EInvalidInputParam writes its message alone and gives 2, any other error writes "Error: "
// and its message and gives 1.
int RunWithExitCode(const std::function<int()>& step, const TLineWriter& output);

// Deletes every path in which Expression finds no match (the whole path is searched).
void FilterByRegex(std::vector<std::string>& paths, const std::string& expression);

class TConsoleController {
 public:
  // Loads the settings file; WriteLine receives every line for standard output.
  explicit TConsoleController(TLineWriter writeLine);
  TConsoleController(const TConsoleController&) = delete;
  TConsoleController& operator=(const TConsoleController&) = delete;
  ~TConsoleController();

  // The run; the result is the exit code (0, 1 other error, 2 bad options, 3 an item failed).
  int Execute();
  // Hands the item list over, to a caller that keeps it past the controller.
  std::unique_ptr<TBatchList> TakeItems() { return std::move(items_); }
  // Writes Line to standard output and, while the log is open, appends it with CR LF.
  void Output(std::string_view line);

  bool Verify = false;
  std::string MethodListFile;
  bool IsFolders = false;
  std::string FolderPath;
  std::string ItemsFile;
  std::string LogFile;
  TBatchMode BatchMode = TBatchMode::Rename;
  std::string Destination;
  std::string FilesList;
  bool Subs = false;
  std::string Mask;
  std::string RegexMask;
  std::string OrderColumn;
  bool OrderDesc = false;
  std::string BatchModeText;

 private:
  // Execute's steps, which raise.
  int Run();
  void OpenLog();
  void ValidateParams() const;
  std::vector<std::string> AddItems();
  // The column named by -o, else a metadata column of that key; the file name without -o.
  TColumn GetOrderColumn() const;

  TLineWriter writeLine_;
  std::unique_ptr<TBatchList> items_;
  std::unique_ptr<TBatchRunnerConsole> runner_;
  std::FILE* log_ = nullptr;
};

}  // namespace qorv
