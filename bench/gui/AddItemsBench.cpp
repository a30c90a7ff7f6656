// Adding a folder of 100 000 empty files (warm cache): the main window's AddFilesOfFolders, shown offscreen with
// "Auto test" on, against what the console program does with the same folder (ListFiles, then
// TBatchList::AddFiles). Both list and analyse every file; the window also runs its progress dialog, lets events
// through and resets its grid once. The heap counter is what the added items keep; peak_rss the process's peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <filesystem>
#include <fmt/format.h>
#include <cstdlib>
#include <fstream>

#include "items/BatchList.h"
#include "items/Config.h"
#include "items/Stuff_Files.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/TQorvMain.h"
#include "GuiBenchMain.h"

namespace qorv {
namespace {

constexpr int kFiles = 100'000;

const std::string& Folder() {
  static const std::string folder = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / fmt::format("qorv_bench_add.{}", getpid());
    std::filesystem::create_directories(dir);
    for (int i = 0; i < kFiles; ++i) std::ofstream(dir / fmt::format("file_{:06}.txt", i));
    std::vector<std::string> warm;
    ListFiles(dir.string(), false, warm, {"*.*"});
    return dir.string();
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Folder(), ignored);
    });
    return true;
  }();
  (void)cleanup;
  return folder;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_AddFolder_Console(benchmark::State& state) {
  const std::string& folder = Folder();
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::size_t before = bench::HeapInUse();
    TBatchList list;
    std::vector<std::string> paths;
    ListFiles(folder, false, paths, {"*.*"});
    list.AddFiles(paths, nullptr);
    benchmark::DoNotOptimize(list.GetCount());
    kept = bench::HeapInUse() - before;
  }
  state.counters["heap_kept_mb"] = static_cast<double>(kept) / (1 << 20);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_AddFolder_Console)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddFilesOfFolders_Window(benchmark::State& state) {
  const std::string& folder = Folder();
  bench::DefaultSettings();
  Config().ListLimit = 2 * kFiles;
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  Control<QAction>(window, "AutoRefresh").setChecked(true);
  window.resize(1237, 772);
  window.show();
  QApplication::processEvents();
  std::size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window.Lists().ClearList();
    const std::size_t before = bench::HeapInUse();
    state.ResumeTiming();
    window.Adder().AddFilesOfFolders({folder}, false, "", "", false);
    state.PauseTiming();
    if (window.FilesList.GetCount() != kFiles) state.SkipWithError("not every file was added");
    kept = bench::HeapInUse() - before;
    state.ResumeTiming();
  }
  state.counters["heap_kept_mb"] = static_cast<double>(kept) / (1 << 20);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_AddFilesOfFolders_Window)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qorv
