// Loading a method list of 100 methods into a shown main window (every kind, ten of them New Name), until the
// panels are laid out and drawn; the target is under 1 s. The heap counter is what each method's panel, header and
// editor frame keep. BM_CreateFrame makes and loads one editor frame per kind, to show which kind costs most.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

#include "engine/BatchMethodFilePersist.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "gui/frames/MethodFrame.h"
#include "gui/main/MethodList.h"
#include "FindControl.h"
#include "gui/main/TQorvMain.h"
#include "GuiBenchMain.h"

namespace qorv {
namespace {

constexpr int kMethods = 100;
constexpr int kNewNames = 10;

// Every kind in turn, New Name every tenth method.
const std::string& MethodListFile() {
  static const std::string path = [] {
    std::vector<const TMethodClass*> others;
    for (const TMethodClass& c : MethodClasses())
      if (std::string_view(c.Id) != "newname") others.push_back(&c);
    TBatchJob job;
    for (int i = 0, other = 0; i < kMethods; ++i)
      job.Methods.push_back(i % (kMethods / kNewNames) == 0 ? FindMethodClass("newname")->Create()
                                                             : others[other++ % others.size()]->Create());
    job.Rule = std::make_shared<TNameCollisionRuleFail>();
    job.Settings.PairRename = false;
    const std::string file =
        (std::filesystem::temp_directory_path() / fmt::format("qorv_bench_methods.{}.qorv", getpid())).string();
    TBatchMethodPersist::SaveToFile(file, job);
    std::atexit([] { std::filesystem::remove(MethodListFile()); });
    return file;
  }();
  return path;
}

void EmptyMethodList(TQorvMain& window) {
  window.Methods().MethodList().ClearAndStoreDefaults();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

void BM_LoadMethodList(benchmark::State& state) {
  const std::string& file = MethodListFile();
  bench::DefaultSettings();
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  window.resize(1200, 800);
  window.show();
  QApplication::processEvents();
  std::size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EmptyMethodList(window);
    const std::size_t before = bench::HeapInUse();
    state.ResumeTiming();
    window.Methods().LoadMethodsFile(file, false);
    QApplication::processEvents();
    Control<QScrollArea>(window, "pnlMethods").widget()->repaint();
    state.PauseTiming();
    if (window.Methods().MethodList().Count() != kMethods) std::abort();
    kept = bench::HeapInUse() - before;
    state.ResumeTiming();
  }
  state.counters["heap_per_method_kb"] = static_cast<double>(kept) / kMethods / 1024;
}
BENCHMARK(BM_LoadMethodList)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_CreateFrame(benchmark::State& state) {
  const TMethodClass& methodClass = MethodClasses()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(methodClass.Id);
  const std::unique_ptr<TBatchMethod> method = methodClass.Create();
  std::size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = bench::HeapInUse();
    state.ResumeTiming();
    std::unique_ptr<TMethodFrame> frame = CreateMethodFrame(*method);
    state.PauseTiming();
    kept = bench::HeapInUse() - before;
    frame.reset();
    state.ResumeTiming();
  }
  state.counters["heap_kb"] = static_cast<double>(kept) / 1024;
}
BENCHMARK(BM_CreateFrame)
    ->DenseRange(0, static_cast<int>(MethodClasses().size()) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

}  // namespace
}  // namespace qorv
