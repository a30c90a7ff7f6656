#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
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

// The undo file of a batch read back, as the undo window loads it: renames of paths of 100 bytes, each with what it
// made. "file_mb" is the size of the file.
void BM_UndoListLoad(benchmark::State& state) {
  TUndoList list;
  std::size_t i = 0;
  for (auto [from, to] : MakeOperations(static_cast<std::size_t>(state.range(0)))) {
    from.insert(from.size() - 4, 100 - std::min<std::size_t>(from.size(), 100), 'x');
    to.insert(to.size() - 4, 100 - std::min<std::size_t>(to.size(), 100), 'x');
    list.Add(from, to, TFileIdentity{2049, 123456789 + i++, 4096, 1700000000123456789});
  }
  bench::Batches().ClearUndoLists();
  const std::string fileName = MakeUndoFileName();
  list.SaveToFile(fileName);
  for (auto _ : state) {
    TUndoList loaded;
    loaded.LoadFromFile(fileName);
    if (loaded.GetCount() != list.GetCount()) state.SkipWithError("not every entry loaded");
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(fileName)) / (1 << 20);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoListLoad)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qorv
