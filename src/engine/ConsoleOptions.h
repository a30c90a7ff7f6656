#pragma once
// qorvc's options, one row each: what the console reads and its help lists, and what the GUI's command-line
// builder writes.

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace qorv {

// In the order of the help.
enum class TConsoleOption { Help, Verify, Execute, Type, Path, Subs, Items, Files, Order, OrderDesc, Log, Mode,
                            Destination, Mask, Regex };

struct TConsoleOptionRow {
  TConsoleOption Option;
  std::string_view ShortName;  // "-e"
  std::string_view LongName;   // "-execute"
  std::string_view Argument;   // what the help shows after the names ("<methodlist file>")
  // The error of a value option written without its value; empty for a flag.
  std::string_view MissingMessage;
  std::array<std::string_view, 2> Help;  // the help's description, a second line where it needs one

  bool TakesValue() const { return !MissingMessage.empty(); }
};

inline constexpr TConsoleOptionRow kConsoleOptions[] = {
    {TConsoleOption::Help, "-h", "-help", "", "", {"Display help."}},
    {TConsoleOption::Verify, "-v", "-verify", "", "", {"Verify results. Only test the batch."}},
    {TConsoleOption::Execute, "-e", "-execute", "<methodlist file>", "Invalid batch method list file",
     {"Execute batch method list file."}},
    {TConsoleOption::Type, "-t", "-type", "<files|folders>", "Invalid item type",
     {"Perform batch on files or folders.", "Default: files."}},
    {TConsoleOption::Path, "-p", "-path", "<folder path>", "Invalid folder path",
     {"Folder to perform batch on. ", "Cannot be used with -i or -f."}},
    {TConsoleOption::Subs, "-s", "-subs", "", "", {"Also add items from sub folders. Only with -p."}},
    {TConsoleOption::Items, "-i", "-items", "<items file>", "Invalid items file",
     {"File containing files or folders to execute", "batch on. Cannot be used with -p or -f."}},
    {TConsoleOption::Files, "-f", "-files", "<file1;file2...>", "Invalid list of files",
     {"List of files (separated by ;) to perform the ", "batch on. Cannot be used with -i or -p."}},
    {TConsoleOption::Order, "-o", "-order", "<column>", "Invalid order column",
     {"Column to sort items by. Default: filename", "For more info type: qorvc -h order"}},
    {TConsoleOption::OrderDesc, "-od", "-orderdesc", "", "", {"Order in reverse order"}},
    {TConsoleOption::Log, "-l", "-log", "<log file>", "Invalid log file", {"File to output batch result to."}},
    {TConsoleOption::Mode, "-m", "-mode", "<rename|copy|move>", "Invalid batch mode", {"Batch mode. Default: rename."}},
    {TConsoleOption::Destination, "-d", "-destination", "<dest folder>", "Invalid destination folder",
     {"Destination folder when using -m copy or ", "-m move."}},
    {TConsoleOption::Mask, "-msk", "-mask", "<mask1;mask2...>", "Invalid file mask",
     {"Only perform batch on files matching this mask", "Only with -p."}},
    {TConsoleOption::Regex, "-r", "-regex", "", "Invalid regular expression mask",
     {"Only perform batch on files matching this", "regular expression. Only with -p."}},
};

// The rows stand in the order of the options, so an option finds its row by its value.
constexpr bool RowsInOptionOrder() {
  for (std::size_t i = 0; i < std::size(kConsoleOptions); ++i)
    if (static_cast<std::size_t>(kConsoleOptions[i].Option) != i) return false;
  return true;
}
static_assert(RowsInOptionOrder());

constexpr const TConsoleOptionRow& ConsoleOption(TConsoleOption option) {
  return kConsoleOptions[static_cast<std::size_t>(option)];
}

}  // namespace qorv
