// A million empty files (made once, warm cache) loaded into the shown main window through its text list "Load",
// with the item limit raised, and previewed with one method (Add "r_" in front); then pages of the list scrolled
// and painted. The counters: the heap and the resident set that the items cost per item above the shown empty
// window (peak resident set, so that what the add needed on its way counts), against the 1.2 KiB target; and the
// time of one page scroll (set the scroll bar, paint), median and slowest, against 16 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>

#include "items/Json.h"
#include "engine/MethodRegistry.h"
#include "FindControl.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/TQorvMain.h"
#include "GuiBenchMain.h"

namespace qorv {
namespace {

constexpr int kItems = 1'000'000;
constexpr int kPages = 200;

// The folder of the files and the text list that names them.
const std::string& ListFile() {
  static const std::string file = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / fmt::format("qorv_bench_million.{}", getpid());
    std::filesystem::create_directories(dir);
    std::ofstream list(dir.string() + ".txt");
    for (int i = 0; i < kItems; ++i) {
      const std::string path = (dir / fmt::format("IMG_{:07}.jpg", i)).string();
      close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
      list << path << '\n';
    }
    std::atexit([] {
      std::error_code ignored;
      const std::filesystem::path folder(ListFile().substr(0, ListFile().size() - 4));
      std::filesystem::remove_all(folder, ignored);
      std::filesystem::remove(ListFile(), ignored);
    });
    return dir.string() + ".txt";
  }();
  return file;
}

// The resident set now, in MiB.
double RssMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_MillionItems_Window(benchmark::State& state) {
  bench::TBenchServices services;
  services.Files = {QString::fromStdString(ListFile())};
  TScopedGuiServices scope(services);
  const TJson prefix = {{"add", "r_"}};
  for (auto _ : state) {
    bench::DefaultSettings();
    Config().ListLimit = kItems;
    TQorvMainOptions options;
    options.QueryExifTool = false;
    TQorvMain window(options);
    window.resize(1237, 772);
    window.show();
    window.Methods().AddNewMethod(*FindMethodClass("add"), false, &prefix);
    QApplication::processEvents();
    const std::size_t heapBefore = bench::HeapInUse();
    const double rssBefore = RssMb();

    const int runsBefore = window.Preview().RunCount();
    QElapsedTimer added;
    added.start();
    Control<QAction>(window, "mniLoadList").trigger();
    // With auto refresh on, the add ends with its preview; a second one would count the preview twice.
    if (window.Preview().RunCount() == runsBefore) window.Preview().RunBatch(true);
    while (window.FilesList().GetCount() == kItems && window.FilesList().GetItem(kItems - 1).ErrorCode() != 100)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double addMs = static_cast<double>(added.elapsed());
    if (window.FilesList().GetCount() != kItems) {
      state.SkipWithError("not every file was added");
      return;
    }
    const double heapPerItem = (static_cast<double>(bench::HeapInUse()) - static_cast<double>(heapBefore)) / kItems;
    const double rssPerItem = (bench::PeakRssMb() - rssBefore) * (1 << 20) / kItems;

    auto& grid = Control<TItemsGrid>(window, "lstItems");
    QScrollBar* bar = grid.verticalScrollBar();
    // The first paint of the rows (the list's icon looked up once, fonts) is no scroll.
    grid.viewport()->repaint();
    std::vector<double> pages;
    for (int i = 0; i < kPages; ++i) {
      QElapsedTimer page;
      page.start();
      // From the top downwards, then jumps far into the list, where no row was painted before.
      bar->setValue(i < kPages / 2 ? bar->value() + bar->pageStep() : (i * 4999) % std::max(1, bar->maximum()));
      grid.viewport()->repaint();
      pages.push_back(static_cast<double>(page.nsecsElapsed()) / 1e6);
    }
    std::sort(pages.begin(), pages.end());
    state.counters["add_and_preview_ms"] = addMs;
    state.counters["heap_bytes_per_item"] = heapPerItem;
    state.counters["peak_rss_bytes_per_item"] = rssPerItem;
    state.counters["target_bytes_per_item"] = 1.2 * 1024;
    state.counters["page_scroll_median_ms"] = pages[pages.size() / 2];
    state.counters["page_scroll_max_ms"] = pages.back();
    state.counters["target_page_ms"] = 16;
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MillionItems_Window)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qorv
