#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "BatchBench.h"
#include "items/Undo.h"

namespace qorv {
namespace {

// Paths of a rename of camera files in one folder.
std::vector<std::pair<std::string, std::string>> MakeOperations(std::size_t count) {
  std::vector<std::pair<std::string, std::string>> ops;
  ops.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    ops.emplace_back(fmt::format("/home/user/Pictures/Holiday/Holiday Photo {:06}.JPG", i),
                     fmt::format("/home/user/Pictures/Holiday/{:06}_holiday_photo_{:06}.jpg", i + 1, i));
  }
  return ops;
}

// The journal of a real run: each operation recorded while the batch runs.
void BM_UndoJournalAdd(benchmark::State& state) {
  const auto ops = MakeOperations(static_cast<std::size_t>(state.range(0)));
  const TFileIdentity made{2049, 123456789, 4096, 1700000000123456789};
  for (auto _ : state) {
    state.PauseTiming();
    bench::Batches().ClearUndoLists();
    TUndoList list;
    state.ResumeTiming();
    TUndoJournal journal(list);
    for (const auto& [from, to] : ops) journal.Add(from, to, made);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoJournalAdd)->Arg(100000)->Unit(benchmark::kMillisecond);

// The complete undo file that replaces the journal at the end of the run.
void BM_UndoListSave(benchmark::State& state) {
  TUndoList list;
  for (const auto& [from, to] : MakeOperations(static_cast<std::size_t>(state.range(0)))) list.Add(from, to);
  bench::Batches().ClearUndoLists();
  const std::string fileName = MakeUndoFileName();
  for (auto _ : state) list.SaveToFile(fileName);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoListSave)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qorv
