/*
 * Carries one console run from the given options to an exit code. Run opens the log first, so that
 * later lines, error messages included, reach it too; then it checks the options, loads the method
 * list, lays the command line's choices over it, gathers the paths, sorts them and runs the batch.
 * Failures travel as exceptions up to RunWithExitCode, which turns them into a line and a code.
 * The controller owns the item list and the runner, and the batch works on both by reference.
 */
#include "console/ConsoleController.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "console/BatchRunnerConsole.h"
#include "items/BatchList.h"
#include "items/Column.h"
#include "settings/Config.h"
#include "items/ItemsFile.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "items/FolderListing.h"
#include "base/Utf8.h"
#include "engine/BatchUseCase.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/SystemError.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

// QORV_RANDOM_SEED, a whole number, makes the random tags repeat from run to run, so that tests can compare one
// run with another; users leave it unset and get new values every time.
std::optional<std::uint32_t> RandomSeedFromEnvironment() {
  const char* text = std::getenv("QORV_RANDOM_SEED");
  if (text == nullptr) return std::nullopt;
  const std::string_view view(text);
  std::uint32_t seed = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), seed);
  // The whole text has to be a number that fits 32 bits: "12" gives 12, while "12x" stops early,
  // "-1" and an empty text do not parse, and 4294967296 is out of range. All of these count as
  // unset.
  if (error != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return seed;
}

// Items moved or copied there would get folder names that the undo list cannot hold.
void CheckDestinationIsUtf8(const std::string& destination, bool fromCommandLine) {
  if (Utf8IsValid(destination)) return;
  const std::string message = "Destination folder is not valid UTF-8: " + Utf8ShowInvalidBytes(destination);
  // The same message ends in exit code 2 for a folder from the command line and in 1 for one from
  // the method list.
  if (fromCommandLine) throw EInvalidInputParam(message);
  throw Exception(message);
}

}  // namespace

void FilterByRegex(std::vector<std::string>& paths, const std::string& expression) {
  TRegex regex(expression);
  regex.Compile();
  std::erase_if(paths, [&regex](const std::string& path) { return !regex.IsMatch(path); });
}

TConsoleController::TConsoleController(TLineWriter writeLine)
    : writeLine_(std::move(writeLine)), items_(std::make_unique<TBatchList>()),
      runner_(std::make_unique<TBatchRunnerConsole>()) {
  // The list gets a function instead of a value, so the settings are read when it is called; they
  // are loaded only on the next line.
  items_->AnalysisSettings = [] { return Config().ItemAnalysis(); };
  Config().Load();
  runner_->OnOutput = [this](std::string_view line) { Output(line); };
}

TConsoleController::~TConsoleController() {
  if (log_ != nullptr) std::fclose(log_);
}

void TConsoleController::Output(std::string_view line) {
  writeLine_(line);
  if (log_ != nullptr) {
    std::fwrite(line.data(), 1, line.size(), log_);
    std::fwrite("\r\n", 1, 2, log_);
    // Flushed after each line, so that the log is complete up to the last line even when the
    // process is killed in mid-run.
    std::fflush(log_);
  }
}

void TConsoleController::OpenLog() {
  if (LogFile.empty()) return;
  // fopen's mode, made private within the XDG base folders.
  const int fd =
      open(LogFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, NewPathMode(LogFile, 0666));
  if (fd >= 0) log_ = fdopen(fd, "ab");
  if (log_ == nullptr) {
    // Saved before close, which may change errno. The descriptor is closed by hand only here, as a
    // successful fdopen passes it to the stream.
    const int error = errno;
    if (fd >= 0) close(fd);
    throw Exception(fmt::format("Cannot open log file \"{}\": {}", LogFile, SystemErrorText(error)));
  }
}

void TConsoleController::ValidateParams() const {
  if (MethodListFile.empty()) throw EInvalidInputParam("No method list file");
  if (!IsRegularFile(MethodListFile)) throw EInvalidInputParam("Method list file not found: " + MethodListFile);
  if (!ItemsFile.empty() && !IsFileOrPipe(ItemsFile)) throw EInvalidInputParam("Items file not found: " + ItemsFile);
  if (!FolderPath.empty() && !IsDirectory(FolderPath)) throw EInvalidInputParam("Folder path not found: " + FolderPath);
  if (ItemsFile.empty() && FolderPath.empty() && FilesList.empty())
    throw EInvalidInputParam("No items file, folder path, or files list supplied");
  // This judges the command line's mode, which is Rename when none was given; the method list's
  // mode is not loaded yet.
  if (BatchMode != TBatchMode::Rename && Destination.empty())
    throw EInvalidInputParam("Destination folder needed when using the copy or move batch mode");
  CheckDestinationIsUtf8(Destination, true);
}

// Uses one source only: the items file, else the files list, else the folder path. The mask
// applies just to files listed from a folder, while the regular expression filters the paths of
// every source.
std::vector<std::string> TConsoleController::AddItems() {
  std::vector<std::string> paths;
  if (!ItemsFile.empty()) {
    paths = ReadItemsFile(ItemsFile, true);
  } else if (!FilesList.empty()) {
    for (const std::string& part : SplitAtSemicolons(FilesList))
      if (!part.empty()) paths.push_back(ExpandFileName(part));
  } else if (IsFolders) {
    ListSubFolders(FolderPath, paths, Subs);
  } else {
    std::vector<std::string> masks = Mask.empty() ? std::vector<std::string>{"*.*"} : SplitAtSemicolons(Mask);
    // The run follows at once, so its checks may take this listing as the folders' state.
    runner_->Listed = std::make_unique<TFolderNames>();
    ListFiles(FolderPath, Subs, paths, masks, {}, false, runner_->Listed.get(), &items_->FolderCounts());
  }
  // The run's own log is no item, whichever source names it. The undo list is made after the listing, so no
  // source can name it.
  if (log_ != nullptr) {
    const std::string logName = ExtractFileName(LogFile);
    // The plain name comparison comes first, so SameFile is asked only about paths that carry the
    // log's name.
    std::erase_if(paths, [&](const std::string& path) {
      return ExtractFileName(path) == logName && SameFile(path, LogFile);
    });
  }
  if (!RegexMask.empty()) FilterByRegex(paths, RegexMask);
  return paths;
}

TColumn TConsoleController::GetOrderColumn() const {
  const TColumnList columns = TColumnList::CreateDefault(false);
  if (OrderColumn.empty()) return columns[0];
  for (const auto& column : columns)
    if (ColumnKey(*column) == OrderColumn) return *column;
  return TColumn(TColumnKind::Meta, OrderColumn);
}

int RunWithExitCode(const std::function<int()>& step, const TLineWriter& output) {
  try {
    return step();
  } catch (const EInvalidInputParam& e) {
    output(e.what());
    return 2;
  } catch (const std::exception& e) {
    output(std::string("Error: ") + e.what());
    return 1;
  }
}

int TConsoleController::Execute() {
  return RunWithExitCode([this] { return Run(); }, [this](std::string_view line) { Output(line); });
}

int TConsoleController::Run() {
  OpenLog();
  ValidateParams();

  TBatchJob defaults;
  defaults.Settings = Config().RunSettings();
  TBatchJob job = TBatchUseCase::LoadMethodList(MethodListFile, defaults);
  // The command line wins over the file.
  TJobOverrides overrides;
  // Tests the text, because BatchMode is Rename both when asked for and when left out. An explicit
  // "rename" thus goes over a copy mode in the file, and without the option the file's mode stays.
  if (!BatchModeText.empty()) overrides.BatchMode = BatchMode;
  if (!Destination.empty()) overrides.OutputFolder = Destination;
  // Set in every run, unlike the mode and the folder: without a type option the run is for files,
  // whatever the method list says.
  overrides.IsFiles = !IsFolders;
  overrides.RandomSeed = RandomSeedFromEnvironment();
  TBatchUseCase::ApplyOverrides(job, overrides);
  // Checked again after the overrides, as the folder may come from the method list, which
  // ValidateParams did not see.
  if (job.BatchMode != TBatchMode::Rename) CheckDestinationIsUtf8(job.OutputFolder, false);
  TBatchUseCase batch(*runner_, *items_);
  batch.SetJob(std::move(job));

  const TColumn orderColumn = GetOrderColumn();
  batch.AddItems(AddItems(), IsFolders, orderColumn,
                 [this](const EInvalidFileNameException& e) { Output(std::string("Skipped: ") + e.what()); });
  batch.Sort(orderColumn, OrderDesc);
  batch.Run(Verify);
  return runner_->ErrorCount > 0 ? 3 : 0;
}

}  // namespace qorv
