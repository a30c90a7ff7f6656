// The preview of 100 000 items over a folder of empty files: RunBatch(true) of a shown main window, offscreen,
// against TBatchRunner::Run(true) on the same files and method (Add "r_" in front). The window's run adds the model's repaint, the
// status bar and the time slices; the target is at most 1.3 times the engine's run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "items/Json.h"
#include "engine/BatchMethod_Add.h"
#include "engine/BatchRunner.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "gui/main/TQorvMain.h"
#include "../BatchBench.h"
#include "GuiBenchMain.h"

namespace qorv {
namespace {

constexpr int kItems = 100'000;
const TJson kPrefix = {{"add", "r_"}};

void BM_EngineTestRun(benchmark::State& state) {
  bench::TBenchBatches::TBatch& batch = bench::Batches().Get(kItems);
  TBatchMethodAdd method;
  method.LoadFromJSON(kPrefix);
  TNameCollisionRuleFail rule;
  for (auto _ : state) {
    TBatchRunner runner;
    runner.Items = &batch.List;
    runner.Job.Methods = {&method};
    runner.Job.Rule = &rule;
    runner.Run(true);
    if (runner.SuccessCount != kItems) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_MainWindowPreview(benchmark::State& state) {
  const bench::TBenchBatches::TBatch& batch = bench::Batches().Get(kItems);
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  window.show();
  QApplication::processEvents();
  for (const TRenInfo* item : batch.List.Items()) window.FilesList.Add(std::make_unique<TRenInfo>(item->Filename(), true));
  window.Methods().AddNewMethod(*FindMethodClass("add"), false, &kPrefix);
  QApplication::processEvents();
  for (auto _ : state) {
    window.Preview().RunBatch(true);
    if (window.FilesList.GetItem(kItems - 1).ErrorCode() != 100) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_EngineTestRun)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MainWindowPreview)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) { return qorv::bench::GuiBenchMain(argc, argv); }
