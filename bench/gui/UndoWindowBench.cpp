// The undo window over a real batch of renames, offscreen: the batch (the engine's real run), then the window
// opened on its undo list and the whole list reverted through the window's own button, timed apart in one run.
// Arguments: the number of renames and the bytes of each path (0: short names). The counter "revert/run" is the
// ratio of the window's revert to the run; "list_ms" is opening the window, which lists the jobs, "open_ms"
// choosing the job, which loads its undo file and lists its rows; "load_heap_mb" is the heap that the loaded list
// keeps, "paths_mb" the bytes of its paths.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/BatchRunner.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/GuiServices.h"
#include "gui/dialogs/UndoBatchForm.h"
#include "../BatchBench.h"
#include "GuiBenchMain.h"

namespace qorv {
namespace {


// Answers every message at once and keeps the last one, so that the revert's closing message does not wait.
class TQuietServices : public TQtGuiServices {
 public:
  void ShowInfo(QWidget*, const QString& text) override { Last = text; }
  void ShowError(QWidget*, const QString& text) override { Last = text; }
  QString Last;
};

void BM_UndoWindowRevert(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  bench::TBenchBatches::TBatch& batch = bench::Batches().Get(items, static_cast<std::size_t>(state.range(1)));
  TQuietServices services;
  const TScopedGuiServices scoped(services);
  auto method = std::make_shared<bench::TPrefixMethod>();
  auto rule = std::make_shared<TNameCollisionRuleFail>();
  using TClock = std::chrono::steady_clock;
  TClock::duration run{}, list{}, open{}, revert{};
  double loadHeap = 0;
  for (auto _ : state) {
    bench::Batches().ClearUndoLists();
    const TClock::time_point started = TClock::now();
    TBatchRunner runner;
    runner.Items = &batch.List;
    runner.Job.Methods = {method};
    runner.Job.Rule = rule;
    runner.Run(false);
    run += TClock::now() - started;
    if (runner.SuccessCount != items) std::abort();

    const TClock::time_point listing = TClock::now();
    TUndoBatchForm form;
    form.show();
    QApplication::processEvents();
    list += TClock::now() - listing;
    const std::size_t heap = bench::HeapInUse();
    const TClock::time_point opening = TClock::now();
    form.listUndoJobs->setCurrentRow(0);
    QApplication::processEvents();
    open += TClock::now() - opening;
    loadHeap += static_cast<double>(bench::HeapInUse() - heap) / (1 << 20);
    const TClock::time_point reverting = TClock::now();
    form.btnUndoList->click();
    QApplication::processEvents();
    revert += TClock::now() - reverting;
    if (services.Last != "The batch has been successfully reverted." || form.listUndoJobs->count() != 0) std::abort();
    if (!std::filesystem::exists(batch.List.GetItem(0).Filename())) std::abort();
  }
  const auto ms = [&](TClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  double paths = 0;
  for (std::size_t i = 0; i < batch.Targets.size(); ++i)
    paths += static_cast<double>(batch.Targets[i].size() + batch.List.GetItem(i).Filename().size());
  state.counters["run_ms"] = ms(run);
  state.counters["list_ms"] = ms(list);
  state.counters["open_ms"] = ms(open);
  state.counters["load_heap_mb"] = loadHeap / static_cast<double>(state.iterations());
  state.counters["paths_mb"] = paths / (1 << 20);
  state.counters["revert_ms"] = ms(revert);
  state.counters["revert/run"] = ms(revert) / ms(run);
  state.SetItemsProcessed(state.iterations() * items);
}

BENCHMARK(BM_UndoWindowRevert)->Args({100'000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);
// A million renames of paths of 100 bytes: an undo file of about 400 MB.
BENCHMARK(BM_UndoWindowRevert)->Args({1'000'000, 100})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) { return qorv::bench::GuiBenchMain(argc, argv); }
