#include "console/QorvConsole.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "console/ConsoleController.h"
#include "core/BatchList.h"
#include "core/Column.h"
#include "core/Paths.h"
#include "core/Stuff_AppFiles.h"
#include "core/Utf8.h"

namespace qorv {

namespace {

// What the process leaves to the system at its end; kept reachable, so that leak checkers do not count it.
void LeaveForExit(std::unique_ptr<TBatchList> items) {
  static auto* const left = new std::vector<std::unique_ptr<TBatchList>>;
  left->push_back(std::move(items));
}

struct TValueOption {
  std::string_view ShortName;
  std::string_view LongName;
  std::string_view MissingMessage;
};

// In the order the values are read.
constexpr TValueOption kExecute{"-e", "-execute", "Invalid batch method list file"};
constexpr TValueOption kType{"-t", "-type", "Invalid item type"};
constexpr TValueOption kPath{"-p", "-path", "Invalid folder path"};
constexpr TValueOption kItems{"-i", "-items", "Invalid items file"};
constexpr TValueOption kLog{"-l", "-log", "Invalid log file"};
constexpr TValueOption kFiles{"-f", "-files", "Invalid list of files"};
constexpr TValueOption kMask{"-msk", "-mask", "Invalid file mask"};
constexpr TValueOption kRegex{"-r", "-regex", "Invalid regular expression mask"};
constexpr TValueOption kMode{"-m", "-mode", "Invalid batch mode"};
constexpr TValueOption kDestination{"-d", "-destination", "Invalid destination folder"};
constexpr TValueOption kOrder{"-o", "-order", "Invalid order column"};

constexpr std::string_view kFlagNames[] = {"-h", "-help", "-v", "-verify", "-s", "-subs", "-od", "-orderdesc"};
constexpr const TValueOption* kValueOptions[] = {&kExecute, &kType,  &kPath, &kItems,       &kLog,  &kFiles,
                                                 &kMask,    &kRegex, &kMode, &kDestination, &kOrder};

// Only the option names count as options when written with "/": a Linux path such as "/home/x" is a value.
bool IsOptionName(std::string_view lower) {
  if (std::find(std::begin(kFlagNames), std::end(kFlagNames), lower) != std::end(kFlagNames)) return true;
  return std::any_of(std::begin(kValueOptions), std::end(kValueOptions), [&](const TValueOption* option) {
    return option->ShortName == lower || option->LongName == lower;
  });
}

std::vector<std::string> NormalizeArgs(const std::vector<std::string>& args) {
  std::vector<std::string> list;
  list.reserve(args.size());
  for (const std::string& arg : args) {
    if (!arg.empty() && arg.front() == '-') {
      list.push_back("-" + AsciiLower(std::string_view(arg).substr(1)));
    } else if (!arg.empty() && arg.front() == '/' && IsOptionName("-" + AsciiLower(std::string_view(arg).substr(1)))) {
      list.push_back("-" + AsciiLower(std::string_view(arg).substr(1)));
    } else {
      list.push_back(arg);
    }
  }
  return list;
}

bool HasFlag(const std::vector<std::string>& list, std::string_view shortName, std::string_view longName) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s == shortName || s == longName; });
}

// The value after the option's first occurrence (short form first); empty when the option is absent.
std::string OptionValue(const std::vector<std::string>& list, const TValueOption& option) {
  auto it = std::find(list.begin(), list.end(), option.ShortName);
  if (it == list.end()) it = std::find(list.begin(), list.end(), option.LongName);
  if (it == list.end()) return {};
  ++it;
  if (it == list.end() || it->empty() || it->front() == '-') throw EInvalidInputParam(std::string(option.MissingMessage));
  return *it;
}

// Help lines: the option column is 33 characters wide, so descriptions start in column 34.
constexpr std::string_view kHelpOptions[] = {
    " -h, -help                       Display help.",
    " -v, -verify                     Verify results. Only test the batch.",
    " -e, -execute <methodlist file>  Execute batch method list file.",
    " -t, -type <files|folders>       Perform batch on files or folders.",
    "                                 Default: files.",
    " -p, -path <folder path>         Folder to perform batch on. ",
    "                                 Cannot be used with -i or -f.",
    " -s, -subs                       Also add items from sub folders. Only with -p.",
    " -i, -items <items file>         File containing files or folders to execute",
    "                                 batch on. Cannot be used with -p or -f.",
    " -f, -files <file1;file2...>     List of files (separated by ;) to perform the ",
    "                                 batch on. Cannot be used with -i or -p.",
    " -o, -order <column>             Column to sort items by. Default: filename",
    "                                 For more info type: qorvc -h order",
    " -od, -orderdesc                 Order in reverse order",
    " -l, -log <log file>             File to output batch result to.",
    " -m, -mode <rename|copy|move>    Batch mode. Default: rename.",
    " -d, -destination <dest folder>  Destination folder when using -m copy or ",
    "                                 -m move.",
    " -msk, -mask <mask1;mask2...>    Only perform batch on files matching this mask",
    "                                 Only with -p.",
    " -r, -regex                      Only perform batch on files matching this",
    "                                 regular expression. Only with -p.",
};

}  // namespace

TQorvConsole::TQorvConsole(TLineWriter writeLine) : writeLine_(std::move(writeLine)) {}

void TQorvConsole::WriteHelp() const {
  writeLine_(ProgramTitle);
  writeLine_("");
  writeLine_("Syntax: qorvc [options]");
  writeLine_("");
  writeLine_("Example: qorvc -e batch.qorv -p \"/tmp\" ");
  writeLine_("");
  for (std::string_view line : kHelpOptions) writeLine_(line);
  writeLine_("");
  writeLine_(std::string("More information at ") + ProgramWebAddress);
}

void TQorvConsole::WriteOrderHelp() const {
  writeLine_(ProgramTitle);
  writeLine_("Sorting columns.");
  writeLine_("");
  for (const auto& column : TColumnList::CreateDefault(false))
    if (column->Sortable()) writeLine_(ColumnKey(*column));
  writeLine_("Or use any metadata field");
}

void TQorvConsole::Parse(const std::vector<std::string>& list, TConsoleController& controller) const {
  controller.Verify = HasFlag(list, "-v", "-verify");
  controller.Subs = HasFlag(list, "-s", "-subs");
  controller.OrderDesc = HasFlag(list, "-od", "-orderdesc");

  controller.MethodListFile = OptionValue(list, kExecute);
  if (const std::string type = AsciiLower(OptionValue(list, kType)); !type.empty()) {
    if (type != "files" && type != "folders") throw EInvalidInputParam("Invalid item type: " + type);
    controller.IsFolders = type == "folders";
  }
  if (const std::string path = OptionValue(list, kPath); !path.empty()) controller.FolderPath = ExpandFileName(path);
  controller.ItemsFile = OptionValue(list, kItems);
  if (const std::string log = OptionValue(list, kLog); !log.empty()) controller.LogFile = ExpandFileName(log);
  controller.FilesList = OptionValue(list, kFiles);
  controller.Mask = AsciiLower(OptionValue(list, kMask));
  controller.RegexMask = OptionValue(list, kRegex);
  if (const std::string mode = AsciiLower(OptionValue(list, kMode)); !mode.empty()) {
    if (mode != "rename" && mode != "copy" && mode != "move") throw EInvalidInputParam("Invalid batch mode: " + mode);
    controller.BatchMode = StrToBatchMode(mode);
    controller.BatchModeText = mode;
  }
  if (const std::string destination = OptionValue(list, kDestination); !destination.empty())
    controller.Destination = ExpandFileName(destination);
  controller.OrderColumn = OptionValue(list, kOrder);
}

int TQorvConsole::ParseAndExecute(const std::vector<std::string>& args) {
  const std::vector<std::string> list = NormalizeArgs(args);
  if (list.empty() || list.front().empty() || list.front().front() != '-') {
    WriteHelp();
    return 0;
  }
  if (list.front() == "-help" || list.front() == "-h") {
    if (list.size() > 1 && list[1] == "order")
      WriteOrderHelp();
    else
      WriteHelp();
    return 0;
  }
  return RunWithExitCode(
      [&] {
        TConsoleController controller(writeLine_);
        Parse(list, controller);
        const int exitCode = controller.Execute();
        if (LeaveItemsAtExit) LeaveForExit(controller.TakeItems());
        return exitCode;
      },
      writeLine_);
}

}  // namespace qorv
