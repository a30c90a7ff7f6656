// The undo window over a real batch of 100 000 renames, offscreen: the batch (the engine's real run), then the
// window opened on its undo list and the whole list reverted through the window's own button, timed apart in one
// run. The counter "revert/run" is the ratio of the window's revert to the run; "open_ms" is choosing the job,
// which lists its rows.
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

constexpr int kItems = 100'000;

// Answers every message at once and keeps the last one, so that the revert's closing message does not wait.
class TQuietServices : public TQtGuiServices {
 public:
  void ShowInfo(QWidget*, const QString& text) override { Last = text; }
  void ShowError(QWidget*, const QString& text) override { Last = text; }
  QString Last;
};

void BM_UndoWindowRevert(benchmark::State& state) {
  bench::TBenchBatches::TBatch& batch = bench::Batches().Get(kItems);
  TQuietServices services;
  const TScopedGuiServices scoped(services);
  bench::TPrefixMethod method;
  TNameCollisionRuleFail rule;
  using TClock = std::chrono::steady_clock;
  TClock::duration run{}, open{}, revert{};
  for (auto _ : state) {
    bench::Batches().ClearUndoLists();
    const TClock::time_point started = TClock::now();
    TBatchRunner runner;
    runner.Items = &batch.List;
    runner.Job.Methods = {&method};
    runner.Job.Rule = &rule;
    runner.Run(false);
    run += TClock::now() - started;
    if (runner.SuccessCount != kItems) std::abort();

    TUndoBatchForm form;
    form.show();
    QApplication::processEvents();
    const TClock::time_point opening = TClock::now();
    form.listUndoJobs->setCurrentRow(0);
    QApplication::processEvents();
    open += TClock::now() - opening;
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
  state.counters["run_ms"] = ms(run);
  state.counters["open_ms"] = ms(open);
  state.counters["revert_ms"] = ms(revert);
  state.counters["revert/run"] = ms(revert) / ms(run);
  state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_UndoWindowRevert)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) { return qorv::bench::GuiBenchMain(argc, argv); }
