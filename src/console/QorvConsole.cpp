/*
 * Turns the program's arguments into a filled-in controller and runs it, or prints the help or the
 * version. NormalizeArgs first brings the options to one spelling, lower case with a leading "-",
 * and the later lookups work on that list; the original arguments serve only to quote an unknown
 * option. Requests for help and version are answered before the option names are checked, so they
 * need no controller. The rest runs inside RunWithExitCode, which makes a message and an exit code
 * out of an exception.
 */
#include "console/QorvConsole.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "console/ConsoleController.h"
#include "engine/ConsoleOptions.h"
#include "items/BatchList.h"
#include "items/Column.h"
#include "base/Paths.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

// What the process leaves to the system at its end; kept reachable, so that leak checkers do not count it.
void LeaveForExit(std::unique_ptr<TBatchList> items) {
  // The vector is on the heap and is not deleted; a plain static one would be destroyed at exit
  // and free the items after all.
  static auto* const left = new std::vector<std::unique_ptr<TBatchList>>;
  left->push_back(std::move(items));
}

// Only the option names count as options when written with "/": a Linux path such as "/home/x" is a value.
bool IsOptionName(std::string_view lower) {
  return std::any_of(std::begin(kConsoleOptions), std::end(kConsoleOptions), [&](const TConsoleOptionRow& row) {
    return row.ShortName == lower || row.LongName == lower;
  });
}

// Gives one entry per argument in the same order, which CheckOptionNames relies on. "-P" and "/P"
// both become "-p", while "/home/x" stays as it is, being no option name.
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

// The GNU names, beside the table's: in any position, as no value may start with "-".
constexpr std::string_view kGnuHelp = "--help";
constexpr std::string_view kGnuVersion = "--version";

// A wrong option would otherwise go unnoticed, and the run's own checks would report something else.
void CheckOptionNames(const std::vector<std::string>& args, const std::vector<std::string>& list) {
  // The index is the same in both lists, so the message shows the option as it was typed, not in
  // lower case.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].starts_with('-') && !IsOptionName(list[i]))
      throw EInvalidInputParam("Unknown option: " + args[i] + " (qorvc --help lists the options)");
}

bool HasFlag(const std::vector<std::string>& list, TConsoleOption flag) {
  const TConsoleOptionRow& row = ConsoleOption(flag);
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& s) { return s == row.ShortName || s == row.LongName; });
}

// The value after the option's first occurrence (short form first); empty when the option is absent.
std::string OptionValue(const std::vector<std::string>& list, TConsoleOption option) {
  const TConsoleOptionRow& row = ConsoleOption(option);
  auto it = std::find(list.begin(), list.end(), row.ShortName);
  if (it == list.end()) it = std::find(list.begin(), list.end(), row.LongName);
  if (it == list.end()) return {};
  ++it;
  // A value that is missing, empty or starts with "-" raises the option's own message: "-p -e x"
  // fails at "-p" instead of taking "-e" for the folder.
  if (it == list.end() || it->empty() || it->front() == '-') throw EInvalidInputParam(std::string(row.MissingMessage));
  return *it;
}

// The option's help lines: its names and argument in a column of 33 characters, then its description.
void WriteOptionHelp(const TConsoleOptionRow& row, const TLineWriter& writeLine) {
  std::string names = fmt::format("{}, {}", row.ShortName, row.LongName);
  if (!row.Argument.empty()) names += fmt::format(" {}", row.Argument);
  // The leading space and the 32 padded characters make the 33. The width is a minimum, so longer
  // names are not cut but push the description to the right.
  writeLine(fmt::format(" {:<32}{}", names, row.Help[0]));
  if (!row.Help[1].empty()) writeLine(fmt::format("{:33}{}", "", row.Help[1]));
}

}  // namespace

TQorvConsole::TQorvConsole(TLineWriter writeLine) : writeLine_(std::move(writeLine)) {}

void TQorvConsole::WriteHelp() const {
  writeLine_(ProgramTitle);
  writeLine_("");
  writeLine_("Syntax: qorvc [options]");
  writeLine_("");
  writeLine_("Example: qorvc -e batch.qorv -p \"/tmp\" ");
  writeLine_("");
  for (const TConsoleOptionRow& row : kConsoleOptions) WriteOptionHelp(row, writeLine_);
  writeLine_(fmt::format(" {:<32}{}", fmt::format("{}, {}", kGnuHelp, kGnuVersion), "Display help or the version."));
  writeLine_("");
  writeLine_(std::string("More information at ") + ProgramWebAddress);
}

void TQorvConsole::WriteVersion() const {
  writeLine_(fmt::format("qorvc ({}) {}", ProgramName, QORV_VERSION));
}

void TQorvConsole::WriteOrderHelp() const {
  writeLine_(ProgramTitle);
  writeLine_("Sorting columns.");
  writeLine_("");
  // Prints the same keys that GetOrderColumn compares the order option with.
  for (const auto& column : TColumnList::CreateDefault(false))
    if (column->Sortable()) writeLine_(ColumnKey(*column));
  writeLine_("Or use any metadata field");
}

// Options that were not given leave the controller's text fields empty, which is how the
// controller tells them from given ones. Paths are therefore expanded only when there is something
// to expand.
void TQorvConsole::Parse(const std::vector<std::string>& list, TConsoleController& controller) const {
  using enum TConsoleOption;
  controller.Verify = HasFlag(list, Verify);
  controller.Subs = HasFlag(list, Subs);
  controller.OrderDesc = HasFlag(list, OrderDesc);

  controller.MethodListFile = OptionValue(list, Execute);
  if (const std::string type = AsciiLower(OptionValue(list, Type)); !type.empty()) {
    if (type != "files" && type != "folders") throw EInvalidInputParam("Invalid item type: " + type);
    controller.IsFolders = type == "folders";
  }
  if (const std::string path = OptionValue(list, Path); !path.empty()) controller.FolderPath = ExpandFileName(path);
  controller.ItemsFile = OptionValue(list, Items);
  if (const std::string log = OptionValue(list, Log); !log.empty()) controller.LogFile = ExpandFileName(log);
  controller.FilesList = OptionValue(list, Files);
  controller.Mask = AsciiLower(OptionValue(list, Mask));
  // Kept as typed, unlike the mask: in lower case, "\D" (anything but a digit) would turn into
  // "\d" (a digit).
  controller.RegexMask = OptionValue(list, Regex);
  if (const std::string mode = AsciiLower(OptionValue(list, Mode)); !mode.empty()) {
    // Checked first, so that StrToBatchMode gets only these three words.
    if (mode != "rename" && mode != "copy" && mode != "move") throw EInvalidInputParam("Invalid batch mode: " + mode);
    controller.BatchMode = StrToBatchMode(mode);
    // The text records that a mode was given at all; Run overrides the method list's mode only
    // then.
    controller.BatchModeText = mode;
  }
  if (const std::string destination = OptionValue(list, Destination); !destination.empty())
    controller.Destination = ExpandFileName(destination);
  controller.OrderColumn = OptionValue(list, Order);
}

int TQorvConsole::ParseAndExecute(const std::vector<std::string>& args) {
  const std::vector<std::string> list = NormalizeArgs(args);
  // No arguments, or a first one that is no option, shows the help and counts as success. The
  // order of the tests matters, as front() may be called only on a list and a text that are not
  // empty.
  if (list.empty() || list.front().empty() || list.front().front() != '-' ||
      std::find(list.begin(), list.end(), kGnuHelp) != list.end()) {
    WriteHelp();
    return 0;
  }
  if (std::find(list.begin(), list.end(), kGnuVersion) != list.end()) {
    WriteVersion();
    return 0;
  }
  // The table's own help option is looked for only in first place, where "order" may follow it to
  // list the sorting columns.
  if (const TConsoleOptionRow& help = ConsoleOption(TConsoleOption::Help);
      list.front() == help.LongName || list.front() == help.ShortName) {
    if (list.size() > 1 && list[1] == "order")
      WriteOrderHelp();
    else
      WriteHelp();
    return 0;
  }
  return RunWithExitCode(
      [&] {
        // Comes before the controller is made, so a mistyped option stops the run before settings
        // are loaded or a log is opened.
        CheckOptionNames(args, list);
        TConsoleController controller(writeLine_);
        Parse(list, controller);
        const int exitCode = controller.Execute();
        // The items have to be taken before the controller goes out of scope, as its destructor
        // would free them. The controller has no list afterwards, so nothing may use it after
        // this.
        if (LeaveItemsAtExit) LeaveForExit(controller.TakeItems());
        return exitCode;
      },
      writeLine_);
}

}  // namespace qorv
