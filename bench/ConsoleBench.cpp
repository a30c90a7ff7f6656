// qorvc against the Perl renamer of the Debian package "rename", over the same folder of files and the same
// renaming: a regex replace, lower case and a three-digit counter in front. Test mode against "rename -n", and a
// real run against a real "rename"; rename gets the names on standard input. Both programs write to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/Process.h"

extern char** environ;

namespace qorv {
namespace {

namespace fs = std::filesystem;

// "Photo_Nr 00042.txt" -> "045photo-00042.txt": the counter starts at 3 and has at least three digits, more when
// the batch's last number needs them.
constexpr char kMethodList[] = R"json({"methods": [
  {"methodname": "replace", "replace": "_Nr (\\d+)", "replacewith": "-$1", "regularexpressions": true},
  {"methodname": "newcase", "newcasetype": "lower", "newcaselocation": "all"},
  {"methodname": "add", "add": "<Inc Nr:3>", "position": "1"}]})json";

int CounterWidth(int count) { return std::max<int>(3, static_cast<int>(fmt::format("{}", count + 2).size())); }

std::string PerlExpression(int count) {
  return fmt::format(R"(s/_Nr (\d+)/-$1/; $_ = lc; $_ = sprintf("%0{}d", 2 + ++$::n) . $_)", CounterWidth(count));
}

// Runs Argv with standard input from StdinFile (or /dev/null) and its output thrown away; the exit status.
int RunQuiet(const std::vector<std::string>& argv, const std::string& stdinFile = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A scratch root under TMPDIR with the method list and a private data folder for the undo lists; removed at exit.
class TConsoleBenchRoot {
 public:
  TConsoleBenchRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qorv-console-bench-XXXXXX";
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "config");
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    std::FILE* file = std::fopen((root_ / "bench.qorv").c_str(), "wb");
    std::fputs(kMethodList, file);
    std::fclose(file);
  }
  ~TConsoleBenchRoot() { fs::remove_all(root_); }

  std::string MethodList() const { return (root_ / "bench.qorv").string(); }
  std::string Folder() const { return (root_ / "files").string(); }
  std::string NamesFile() const { return (root_ / "names.txt").string(); }

  // A fresh folder of Count empty files, and the file that lists their paths one a line.
  void MakeFiles(int count) {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    std::string names;
    for (int i = 0; i < count; ++i) {
      const std::string path = fmt::format("{}/Photo_Nr {:05}.txt", Folder(), i);
      ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
      names += path + "\n";
    }
    std::FILE* file = std::fopen(NamesFile().c_str(), "wb");
    std::fwrite(names.data(), 1, names.size(), file);
    std::fclose(file);
  }

 private:
  fs::path root_;
};

TConsoleBenchRoot& Root() {
  static TConsoleBenchRoot root;
  return root;
}

std::string QorvcPath() { return QORV_QORVC_PATH; }

enum class TTool { Qorvc, Rename };

void RunBatch(benchmark::State& state, TTool tool, bool testMode) {
  const std::string rename = FindProgramOnPath("file-rename");
  if (tool == TTool::Rename && rename.empty()) {
    state.SkipWithError("the Debian package rename is not installed; skipped");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  TConsoleBenchRoot& root = Root();
  std::vector<std::string> argv;
  if (tool == TTool::Qorvc) {
    argv = {QorvcPath(), "-e", root.MethodList(), "-p", root.Folder()};
    if (testMode) argv.push_back("-v");
  } else {
    argv = {rename, "-d", "-e", PerlExpression(count)};
    if (testMode) argv.push_back("-n");
  }
  if (testMode) root.MakeFiles(count);
  for (auto _ : state) {
    if (!testMode) {
      state.PauseTiming();
      root.MakeFiles(count);
      state.ResumeTiming();
    }
    const int status = tool == TTool::Qorvc ? RunQuiet(argv) : RunQuiet(argv, root.NamesFile());
    if (status != 0) {
      state.SkipWithError(fmt::format("{} ended with {}", argv[0], status).c_str());
      return;
    }
  }
  // The real runs renamed every file: check one.
  if (!testMode && !fs::exists(fmt::format("{}/{:0{}}photo-{:05}.txt", root.Folder(), 3, CounterWidth(count), 0)))
    state.SkipWithError("the files were not renamed as expected");
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_Console_QorvcTestMode(benchmark::State& state) { RunBatch(state, TTool::Qorvc, true); }
void BM_Console_RenameNoAct(benchmark::State& state) { RunBatch(state, TTool::Rename, true); }
void BM_Console_QorvcRealRun(benchmark::State& state) { RunBatch(state, TTool::Qorvc, false); }
void BM_Console_RenameRealRun(benchmark::State& state) { RunBatch(state, TTool::Rename, false); }

#define QORV_CONSOLE_BENCH(name) \
  BENCHMARK(name)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime()

QORV_CONSOLE_BENCH(BM_Console_QorvcTestMode);
QORV_CONSOLE_BENCH(BM_Console_RenameNoAct);
QORV_CONSOLE_BENCH(BM_Console_QorvcRealRun);
QORV_CONSOLE_BENCH(BM_Console_RenameRealRun);

}  // namespace
}  // namespace qorv
