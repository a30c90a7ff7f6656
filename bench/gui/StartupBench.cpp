// From process start to the first paint of the main window, measured from outside: each iteration starts Qorvane
// and a minimal Qt Widgets program (a main window with a menu bar and a table view), one after the other, each
// offscreen with a fresh settings folder, and times until the program reports its first paint on stdout
// (TFirstPaintExit). The counters are the medians of both and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app/FirstPaintExit.h"

extern char** environ;

namespace qorv {
namespace {

constexpr int kTimeoutMs = 30'000;

// Milliseconds from spawning Program until it printed the marker; negative when it never did.
double StartToFirstPaint(const char* program) {
  char folder[] = "/tmp/qorv_bench_start.XXXXXX";
  if (!mkdtemp(folder)) return -1;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    for (const char* drop :
         {"QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "QORV_EXIT_AT_FIRST_PAINT="})
      if (entry.starts_with(drop)) goto skip;
    env.emplace_back(entry);
  skip:;
  }
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back(std::string("XDG_CONFIG_HOME=") + folder);
  env.push_back(std::string("XDG_DATA_HOME=") + folder);
  // A session of its own: the window listens for hand-overs, whatever other windows on the machine do.
  env.push_back(std::string("XDG_RUNTIME_DIR=") + folder);
  env.push_back("QORV_EXIT_AT_FIRST_PAINT=1");
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double ms = -1;
  if (spawned == 0) {
    std::string seen;
    char buffer[256];
    pollfd wait{out[0], POLLIN, 0};
    while (seen.find(kFirstPaintMarker) == std::string::npos && poll(&wait, 1, kTimeoutMs) > 0) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    if (seen.find(kFirstPaintMarker) != std::string::npos)
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    else
      kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(out[0]);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_StartToFirstPaint(benchmark::State& state) {
  std::vector<double> qorvane, minimal;
  // One start each to warm the page cache, not counted.
  StartToFirstPaint(QORV_QORVANE_PATH);
  StartToFirstPaint(QORV_MINIMAL_PATH);
  for (auto _ : state) {
    const double q = StartToFirstPaint(QORV_QORVANE_PATH);
    const double m = StartToFirstPaint(QORV_MINIMAL_PATH);
    if (q < 0 || m < 0) {
      state.SkipWithError("a program did not report its first paint");
      return;
    }
    qorvane.push_back(q);
    minimal.push_back(m);
    state.SetIterationTime(q / 1000);
  }
  const double q = Median(qorvane), m = Median(minimal);
  state.counters["qorvane_ms"] = q;
  state.counters["minimal_ms"] = m;
  state.counters["ratio"] = m > 0 ? q / m : 0;
  state.counters["target_ratio"] = 1.5;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace qorv

BENCHMARK_MAIN();
