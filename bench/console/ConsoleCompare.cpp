// qorvc against the Perl renamer of the Debian package "rename" and against what the file system itself costs,
// over one folder of empty "Holiday Photo 000123.JPG" files and one renaming: a regex replace of " " by "_", lower
// case on name and extension, and a six-digit counter with "_" in front. Every run is a process over a fresh folder;
// the tools of one comparison take turns, and the median of the runs counts. Ratios are qorvc's time over the
// other's. The floors are this program itself in a second mode: it lists the folder, then makes one statx per file
// (test run), or one statx and one renameat2 per file (real run).
//
//   qorv_console_compare [--million] [--runs N] [--sizes N,N,...] [--qorvc PATH]
//
// --qorvc measures another build of qorvc (an earlier one kept for comparison).
//
// Then the metadata: qorvc naming 10 000 copies of the sample JPEGs of the shared folder after their date, make
// and model (a test run), against one run of `exiv2 -pa` and one of `exiftool -fast -j` over the same files; a
// tool that is not installed is left out, and so is the whole comparison without the samples.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "MediaCopies.h"
#include "platform/Process.h"

extern char** environ;

namespace qorv {
namespace {

namespace fs = std::filesystem;

constexpr char kMethodList[] = R"json({"methods": [
  {"methodname": "replace", "replace": " ", "replacewith": "_", "regularexpressions": true},
  {"methodname": "newcase", "newcasetype": "lower", "newcaselocation": "all", "applyto": "nameandextension"},
  {"methodname": "add", "add": "<Inc Nr:000001>_", "position": "1"}]})json";

constexpr char kMetaMethodList[] = R"json({"methods": [
  {"methodname": "add", "add": "<Img DateOriginal>_<Make>_<Model>_", "position": "1"}]})json";

constexpr int kMetaFiles = 10000;

constexpr char kPerlExpression[] = R"(s/ /_/g; $_ = lc; $_ = sprintf("%06d_", ++$::n) . $_)";

// The floor's renaming, the same as the method list's.
std::string FloorNewName(std::string_view name, int number) {
  std::string result = fmt::format("{:06}_", number);
  for (const char c : name) {
    result += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return result;
}

// The floor mode: the folder's names are listed first, so that the renames do not disturb the listing.
int RunFloor(const std::string& folder, bool renameToo) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 1;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    names.emplace_back(entry->d_name);
  }
  const int dirFd = ::dirfd(dir);
  int number = 0;
  for (const std::string& name : names) {
    struct statx info;
    if (::statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return 1;
    if (renameToo &&
        ::renameat2(dirFd, name.c_str(), dirFd, FloorNewName(name, ++number).c_str(), RENAME_NOREPLACE) != 0) {
      return 1;
    }
  }
  ::closedir(dir);
  return 0;
}

struct TRun {
  double Seconds = 0;
  long PeakKiB = 0;
  int Status = -1;
};

// Runs Argv with standard input from StdinFile and its output thrown away: wall time, peak memory and status.
TRun RunTimed(const std::vector<std::string>& argv, const std::string& stdinFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  TRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return run;
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.PeakKiB = usage.ru_maxrss;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class TCompareRoot {
 public:
  TCompareRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qorv-console-compare-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    fs::create_directories(root_ / "config");
    // qorvc's undo lists go to this private data folder.
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    WriteFile(MethodList(), kMethodList);
    WriteFile(MetaMethodList(), kMetaMethodList);
  }
  ~TCompareRoot() { fs::remove_all(root_); }

  std::string MethodList() const { return (root_ / "task.qorv").string(); }
  std::string MetaMethodList() const { return (root_ / "meta.qorv").string(); }
  std::string Folder() const { return (root_ / "files").string(); }
  std::string NamesFile() const { return (root_ / "names.txt").string(); }

  // A fresh folder of Count empty files, and the file that lists their paths one a line.
  void MakeFiles(int count) const {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    std::string names;
    for (int i = 0; i < count; ++i) {
      const std::string path = fmt::format("{}/Holiday Photo {:06}.JPG", Folder(), i);
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) throw std::runtime_error("cannot create " + path);
      ::close(fd);
      names += path;
      names += '\n';
    }
    WriteFile(NamesFile(), names);
    // The disk takes the removal of the last folder and the making of this one now, not during the run measured.
    ::sync();
  }

 private:
  static void WriteFile(const std::string& path, std::string_view text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }

  fs::path root_;
};

enum class TTool { Qorvc, Rename, Floor };

struct TCompareOptions {
  std::vector<int> Sizes{10000, 100000};
  int Runs = 5;
  std::string Qorvc = QORV_QORVC_PATH;
};

class TCompare {
 public:
  TCompare(std::string self, std::string rename, std::string qorvc)
      : self_(std::move(self)), rename_(std::move(rename)), qorvc_(std::move(qorvc)) {}

  // One run of Tool over a fresh folder of Count files.
  TRun Run(TTool tool, bool testMode, int count) {
    root_.MakeFiles(count);
    std::vector<std::string> argv;
    switch (tool) {
      case TTool::Qorvc:
        argv = {qorvc_, "-e", root_.MethodList(), "-p", root_.Folder()};
        if (testMode) argv.emplace_back("-v");
        break;
      case TTool::Rename:
        argv = {rename_, "-d", "-e", kPerlExpression};
        if (testMode) argv.emplace_back("-n");
        break;
      case TTool::Floor:
        argv = {self_, testMode ? "--floor-statx" : "--floor-rename", root_.Folder()};
        break;
    }
    const TRun run = RunTimed(argv, root_.NamesFile());
    if (run.Status != 0) throw std::runtime_error(fmt::format("{} ended with {}", argv[0], run.Status));
    return run;
  }

  // The medians of qorvc's test run over the JPEG copies in Folder and of each tool's run over Files, in turns.
  std::vector<double> CompareMetaData(const std::string& folder, const std::vector<std::string>& files,
                                      const std::vector<std::string>& tools, int runs) {
    std::vector<std::vector<double>> times(tools.size() + 1);
    for (int i = 0; i < runs; ++i) {
      const TRun mine = RunTimed({qorvc_, "-e", root_.MetaMethodList(), "-p", folder, "-v"}, "/dev/null");
      // Exit code 3: some copies lack a date, make or model, which the tools only report.
      if (mine.Status != 0 && mine.Status != 3) throw std::runtime_error(fmt::format("qorvc ended with {}", mine.Status));
      times[0].push_back(mine.Seconds);
      for (std::size_t t = 0; t < tools.size(); ++t) {
        std::vector<std::string> argv{tools[t]};
        if (tools[t].ends_with("exiv2")) {
          argv.emplace_back("-pa");
        } else {
          argv.insert(argv.end(), {"-fast", "-j"});
        }
        argv.insert(argv.end(), files.begin(), files.end());
        times[t + 1].push_back(RunTimed(argv, "/dev/null").Seconds);
      }
    }
    std::vector<double> medians;
    for (const std::vector<double>& column : times) medians.push_back(Median(column));
    return medians;
  }

  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  // The medians of qorvc and of Other over Runs turns each, and qorvc's median peak memory.
  struct TPair {
    double Qorvc = 0, Other = 0;
    long QorvcPeakKiB = 0;
    std::vector<double> QorvcTimes;
  };
  TPair Compare(TTool other, bool testMode, int count, int runs) {
    std::vector<double> qorvc, others, peaks;
    for (int i = 0; i < runs; ++i) {
      const TRun mine = Run(TTool::Qorvc, testMode, count);
      qorvc.push_back(mine.Seconds);
      peaks.push_back(static_cast<double>(mine.PeakKiB));
      others.push_back(Run(other, testMode, count).Seconds);
    }
    return {Median(qorvc), Median(others), static_cast<long>(Median(peaks)), qorvc};
  }

 private:
  TCompareRoot root_;
  std::string self_;
  std::string rename_;
  std::string qorvc_;
};

struct TMeasure {
  const char* Title;
  TTool Other;
  bool TestMode;
};

constexpr TMeasure kMeasures[] = {
    {"test run vs `rename -n`", TTool::Rename, true},
    {"real run vs `rename`", TTool::Rename, false},
    {"test run vs one statx per file (C)", TTool::Floor, true},
    {"real run vs statx + renameat2 per file (C)", TTool::Floor, false},
};

TCompareOptions ParseOptions(int argc, char** argv) {
  TCompareOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--million") {
      options.Sizes.push_back(1000000);
    } else if (arg == "--runs" && i + 1 < argc) {
      options.Runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--qorvc" && i + 1 < argc) {
      options.Qorvc = argv[++i];
    } else if (arg == "--sizes" && i + 1 < argc) {
      options.Sizes.clear();
      for (std::string_view list = argv[++i]; !list.empty();) {
        const std::size_t comma = std::min(list.find(','), list.size());
        int size = 0;
        std::from_chars(list.data(), list.data() + comma, size);
        if (size > 0) options.Sizes.push_back(size);
        list.remove_prefix(std::min(comma + 1, list.size()));
      }
    } else {
      throw std::runtime_error(fmt::format("unknown option {}", arg));
    }
  }
  return options;
}

void CompareMetaData(TCompare& compare, int runs) {
  TMediaCopies copies({".jpg"}, kMetaFiles);
  const std::vector<std::string>& files = copies.Files();
  if (files.empty()) {
    std::puts("No sample JPEGs in the shared folder: the metadata comparison is skipped.");
    return;
  }
  std::vector<std::string> tools;
  for (const char* name : {"exiv2", "exiftool"}) {
    const std::string tool = FindProgramOnPath(name);
    if (tool.empty()) {
      std::printf("%s is not installed: its comparison is skipped.\n", name);
    } else {
      tools.push_back(tool);
    }
  }
  const std::vector<double> medians =
      compare.CompareMetaData(fs::path(files.front()).parent_path().string(), files, tools, runs);
  std::printf("\n| metadata of %d JPEGs (date, make, model), ratio qorvc / other (qorvc ms / other ms) |\n|---|\n",
              kMetaFiles);
  for (std::size_t t = 0; t < tools.size(); ++t) {
    std::printf("| vs `%s` | %.3f (%.0f / %.0f) |\n",
                tools[t].ends_with("exiv2") ? "exiv2 -pa" : "exiftool -fast -j", medians[0] / medians[t + 1],
                medians[0] * 1000, medians[t + 1] * 1000);
  }
}

int Main(int argc, char** argv) {
  if (argc == 3 && (std::strcmp(argv[1], "--floor-statx") == 0 || std::strcmp(argv[1], "--floor-rename") == 0))
    return RunFloor(argv[2], std::strcmp(argv[1], "--floor-rename") == 0);
  const TCompareOptions options = ParseOptions(argc, argv);
  const std::string rename = FindProgramOnPath("file-rename");
  if (rename.empty()) std::puts("The Debian package rename is not installed: its comparisons are skipped.");
  TCompare compare(fs::canonical("/proc/self/exe").string(), rename, options.Qorvc);

  std::map<int, TCompare::TPair> testRuns;
  // Every test run of qorvc at a size, of both rows that have one: its growth is told from all of them.
  std::map<int, std::vector<double>> testTimes;
  std::string table = "| measure, ratio qorvc / other (qorvc ms / other ms) |";
  std::string rule = "|---|";
  for (const int size : options.Sizes) {
    table += fmt::format(" {} |", size);
    rule += "---|";
  }
  table += "\n" + rule + "\n";
  for (const TMeasure& measure : kMeasures) {
    if (measure.Other == TTool::Rename && rename.empty()) continue;
    table += fmt::format("| {} |", measure.Title);
    for (const int size : options.Sizes) {
      const TCompare::TPair pair = compare.Compare(measure.Other, measure.TestMode, size, options.Runs);
      if (measure.TestMode && measure.Other == TTool::Floor) testRuns[size] = pair;
      if (measure.TestMode) {
        std::vector<double>& times = testTimes[size];
        times.insert(times.end(), pair.QorvcTimes.begin(), pair.QorvcTimes.end());
      }
      table += fmt::format(" {:.2f} ({:.0f} / {:.0f}) |", pair.Qorvc / pair.Other, pair.Qorvc * 1000,
                           pair.Other * 1000);
      std::fflush(stdout);
    }
    table += "\n";
  }
  table += "| peak memory of a test run, KiB per item |";
  for (const int size : options.Sizes) table += fmt::format(" {:.2f} |", double(testRuns[size].QorvcPeakKiB) / size);
  table += "\n";
  std::fputs(table.c_str(), stdout);
  for (std::size_t i = 1; i < options.Sizes.size(); ++i) {
    const int small = options.Sizes[i - 1], large = options.Sizes[i];
    // The floor's own growth tells how much of qorvc's is the file system's.
    std::printf("test run, %d vs %d files: %.2f for %.0fx the files (medians of its %zu test runs at each size; "
                "the statx floor: %.2f)\n",
                large, small, TCompare::Median(testTimes[large]) / TCompare::Median(testTimes[small]),
                double(large) / small, testTimes[large].size(), testRuns[large].Other / testRuns[small].Other);
  }
  std::printf("median of %d interleaved runs per cell, %ld cores\n", options.Runs, ::sysconf(_SC_NPROCESSORS_ONLN));
  CompareMetaData(compare, options.Runs);
  return 0;
}

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) {
  try {
    return qorv::Main(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
