/*
 * Times the natural text comparison on generated photo names, once as the order for a merge sort
 * of the whole list and once alone on neighbouring pairs.
 */
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <random>
#include <string>
#include <vector>

#include "base/MergeSort.h"
#include "base/Stuff_Numbers.h"

namespace qorv {
namespace {

// Camera-style names such as "IMG_1234 (2).jpg", with a few other prefixes and cases mixed in.
std::vector<std::string> MakeNames(std::size_t count) {
  static const char* const kPrefixes[] = {"IMG_", "img_", "DSC", "Photo ", "scan-"};
  static const char* const kExtensions[] = {".jpg", ".JPG", ".png", ".cr2"};
  // The fixed seed makes repeated runs of one build work on the same names.
  std::mt19937 rng(2024);
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = fmt::format("{}{:04}", kPrefixes[rng() % 5], rng() % 10000);
    // About one name in three gets a number from 1 to 12, so pairs such as "(2)" and "(10)" occur,
    // which plain character order would put the wrong way round.
    if (rng() % 3 == 0) name += fmt::format(" ({})", 1 + rng() % 12);
    names.push_back(name + kExtensions[rng() % 4]);
  }
  return names;
}

void BM_MergeSortNatural(benchmark::State& state) {
  const auto names = MakeNames(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // The sort works in place, so each iteration needs a fresh unsorted copy, made with the clock
    // stopped.
    auto work = names;
    state.ResumeTiming();
    MergeSort(work.begin(), work.end(), NaturalCompareText);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergeSortNatural)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NaturalCompareText(benchmark::State& state) {
  const auto names = MakeNames(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    // The remainder wraps the index: at i = 1023 the last name is compared with the first.
    benchmark::DoNotOptimize(NaturalCompareText(names[i % 1024], names[(i + 1) % 1024]));
    ++i;
  }
}
BENCHMARK(BM_NaturalCompareText);

}  // namespace
}  // namespace qorv
