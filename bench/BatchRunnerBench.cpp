// A batch that renames every file: the preview (test mode) against one statx() per target, which it cannot do
// without, and the real run against a plain renameat2() loop over the same files, and against the revert of its
// undo list. Then the preview of a batch in which every item wants the same new name, with the rules "fail" and
// "append number".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "platform/Stuff_AppFiles.h"
#include "items/Undo.h"
#include "items/UndoRevert.h"
#include "engine/BatchMethod.h"
#include "engine/BatchRunner.h"
#include "engine/NameCollisionRule.h"
#include "BatchBench.h"

namespace qorv {
namespace {

using bench::Batches;
using bench::TBenchBatches;
using bench::TPrefixMethod;

// Gives every item the same name, as a New Name method with a plain text does.
class TSameNameMethod : public TBatchMethod {
 public:
  std::string GetDisplayName() const override { return "Same name"; }
  void Apply(TRenInfoSpan items, TBatchRunContext&) override {
    for (TRenInfo* item : items) item->NewName = "photo.jpg";
  }
  void LoadFromStrings(const TNameValueList&) override {}
  void SaveToStrings(TNameValueList&) const override {}
  std::string GetMethodName() const override { return "samename"; }
  std::string GetTagText() const override { return {}; }
  std::unique_ptr<TBatchMethod> Clone() const override { return nullptr; }
};

void RenameAll(const TBenchBatches::TBatch& batch, bool back) {
  const TRenInfoSpan items = batch.List.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& from = back ? batch.Targets[i] : items[i]->Filename();
    const std::string& to = back ? items[i]->Filename() : batch.Targets[i];
    ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  }
}

// Runs the batch and stops the program when the results are not the expected ones: the figures would mean nothing.
void RunBatch(TBenchBatches::TBatch& batch, bool testMode, const std::shared_ptr<TBatchMethod>& method,
              const std::shared_ptr<TNameCollisionRule>& rule, int expectedSuccesses) {
  TBatchRunner runner;
  runner.Items = &batch.List;
  runner.Job.Methods = {method};
  runner.Job.Rule = rule;
  runner.Run(testMode);
  if (runner.SuccessCount != expectedSuccesses) std::abort();
}

void RunBatch(TBenchBatches::TBatch& batch, bool testMode) {
  RunBatch(batch, testMode, std::make_shared<TPrefixMethod>(), std::make_shared<TNameCollisionRuleFail>(),
           batch.List.GetCount());
}

void BM_StatxPerTarget(benchmark::State& state) {
  const TBenchBatches::TBatch& batch = Batches().Get(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const std::string& target : batch.Targets) {
      struct statx info;
      benchmark::DoNotOptimize(::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &info));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.Targets.size()));
}

void BM_TestModeRun(benchmark::State& state) {
  TBenchBatches::TBatch& batch = Batches().Get(static_cast<int>(state.range(0)));
  for (auto _ : state) RunBatch(batch, true);
  state.SetItemsProcessed(state.iterations() * batch.List.GetCount());
}

void BM_Renameat2Loop(benchmark::State& state) {
  const TBenchBatches::TBatch& batch = Batches().Get(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RenameAll(batch, false);
    state.PauseTiming();
    RenameAll(batch, true);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.Targets.size()));
}

void BM_RealRun(benchmark::State& state) {
  TBenchBatches::TBatch& batch = Batches().Get(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RunBatch(batch, false);
    state.PauseTiming();
    RenameAll(batch, true);
    Batches().ClearUndoLists();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * batch.List.GetCount());
}

// The real run and the revert of the undo list it saved (loaded, then reverted by the routine the undo window
// uses), timed apart in one run: the counter "revert/run" is the ratio of the two.
void BM_RealRunThenRevert(benchmark::State& state) {
  TBenchBatches::TBatch& batch = Batches().Get(static_cast<int>(state.range(0)));
  using TClock = std::chrono::steady_clock;
  TClock::duration run{}, revert{};
  for (auto _ : state) {
    Batches().ClearUndoLists();
    const TClock::time_point started = TClock::now();
    RunBatch(batch, false);
    run += TClock::now() - started;
    std::string undoFile;
    for (const auto& entry : std::filesystem::directory_iterator(GetAppFilePath(TAppFileKind::UndoListsFolder)))
      undoFile = entry.path().string();
    const TClock::time_point reverting = TClock::now();
    TUndoList undo;
    undo.LoadFromFile(undoFile);
    const std::vector<TRevertResult> results = RevertUndoList(undo);
    revert += TClock::now() - reverting;
    for (const TRevertResult& result : results)
      if (!result.Reverted) std::abort();
    if (results.size() != batch.Targets.size()) std::abort();
  }
  const auto ms = [&](TClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["run_ms"] = ms(run);
  state.counters["revert_ms"] = ms(revert);
  state.counters["revert/run"] = ms(revert) / ms(run);
  state.SetItemsProcessed(state.iterations() * batch.List.GetCount());
}

// Every item gets 109.
void BM_TestModeSameNameFail(benchmark::State& state) {
  TBenchBatches::TBatch& batch = Batches().Get(static_cast<int>(state.range(0)));
  const auto method = std::make_shared<TSameNameMethod>();
  const auto rule = std::make_shared<TNameCollisionRuleFail>();
  for (auto _ : state) RunBatch(batch, true, method, rule, 0);
  state.SetItemsProcessed(state.iterations() * batch.List.GetCount());
}

// photo_001.jpg, photo_002.jpg ..., every item with 130.
void BM_TestModeSameNameAppendNumber(benchmark::State& state) {
  TBenchBatches::TBatch& batch = Batches().Get(static_cast<int>(state.range(0)));
  const auto method = std::make_shared<TSameNameMethod>();
  const auto rule = std::make_shared<TNameCollisionRuleAppendNumber>();
  for (auto _ : state) RunBatch(batch, true, method, rule, batch.List.GetCount());
  state.SetItemsProcessed(state.iterations() * batch.List.GetCount());
}

BENCHMARK(BM_StatxPerTarget)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestModeRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renameat2Loop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealRunThenRevert)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestModeSameNameFail)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestModeSameNameAppendNumber)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qorv
