// Adding 100 000 empty files (warm cache) to the main window, shown offscreen with "Auto test" on, against what the
// console program does with the same files: a folder (the window's AddFilesOfFolders against ListFiles and
// TBatchList::AddFiles), a text list (the window's "Load" command against the console's items file) and a drop of
// every file on the window. Both list and analyse every file; the window also lets events through, resets its grid
// once and runs its preview. The heap counter is what the added items keep; peak_rss the process's peak.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fmt/format.h>
#include <cstdlib>
#include <fstream>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "items/ItemsFile.h"
#include "items/FolderListing.h"
#include "FindControl.h"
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

// The folder's files, one a line, in a text list beside the folder.
const std::string& ListFile() {
  static const std::string file = [] {
    const std::string name = Folder() + ".txt";
    std::vector<std::string> paths;
    ListFiles(Folder(), false, paths, {"*.*"});
    std::ofstream out(name);
    for (const std::string& path : paths) out << path << '\n';
    std::atexit([] { std::filesystem::remove(Folder() + ".txt"); });
    return name;
  }();
  return file;
}

using bench::PeakRssMb;

// A shown window with "Auto test" on and room for the files.
struct TAddWindow {
  TQorvMain Window{[] {
    bench::DefaultSettings();
    Config().ListLimit = 2 * kFiles;
    TQorvMainOptions options;
    options.QueryExifTool = false;
    return options;
  }()};
  TAddWindow() {
    Control<QAction>(Window, "AutoRefresh").setChecked(true);
    Window.resize(1237, 772);
    Window.show();
    QApplication::processEvents();
  }
};

// Runs Add on an emptied window per iteration; the counters say what the items keep.
template <class F>
void MeasureWindowAdd(benchmark::State& state, TAddWindow& w, F add) {
  std::size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Window.Lists().ClearList();
    const std::size_t before = bench::HeapInUse();
    state.ResumeTiming();
    add();
    state.PauseTiming();
    if (w.Window.FilesList().GetCount() != kFiles) {
      state.SkipWithError("not every file was added");
      break;
    }
    kept = bench::HeapInUse() - before;
    state.ResumeTiming();
  }
  state.counters["heap_kept_mb"] = static_cast<double>(kept) / (1 << 20);
  state.counters["peak_rss_mb"] = PeakRssMb();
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
  TAddWindow w;
  MeasureWindowAdd(state, w, [&] { w.Window.Adder().AddFilesOfFolders({folder}, false, "", "", false); });
}
BENCHMARK(BM_AddFilesOfFolders_Window)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddList_Console(benchmark::State& state) {
  const std::string& file = ListFile();
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::size_t before = bench::HeapInUse();
    TBatchList list;
    list.AddFiles(ReadItemsFile(file), nullptr);
    benchmark::DoNotOptimize(list.GetCount());
    kept = bench::HeapInUse() - before;
  }
  state.counters["heap_kept_mb"] = static_cast<double>(kept) / (1 << 20);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_AddList_Console)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadList_Window(benchmark::State& state) {
  bench::TBenchServices services;
  services.Files = {QString::fromStdString(ListFile())};
  TScopedGuiServices scope(services);
  TAddWindow w;
  QAction& load = Control<QAction>(w.Window, "mniLoadList");
  MeasureWindowAdd(state, w, [&] { load.trigger(); });
}
BENCHMARK(BM_LoadList_Window)->Unit(benchmark::kMillisecond)->Iterations(3);

// The drop's data is made by the program the files come from, so it is made before the clock runs.
void BM_Drop_Window(benchmark::State& state) {
  bench::TBenchServices services;
  TScopedGuiServices scope(services);
  TAddWindow w;
  QList<QUrl> urls;
  for (const std::string& path : ReadItemsFile(ListFile())) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  QMimeData mime;
  mime.setUrls(urls);
  MeasureWindowAdd(state, w, [&] {
    // Qt delivers a drop only to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(600, 400), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.Window, &enter);
    QDropEvent drop(QPointF(600, 400), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.Window, &drop);
  });
}
BENCHMARK(BM_Drop_Window)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qorv
