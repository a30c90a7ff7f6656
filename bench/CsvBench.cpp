#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "items/Csv.h"

namespace qorv {
namespace {

// The texts that once took minutes: only line feeds, one line of delimiters, and a list of 100 000 names.
std::string MakeText(int kind) {
  switch (kind) {
    case 0:
      return std::string(8 << 20, '\n');
    case 1:
      return std::string(32 << 20, ';');
    default: {
      std::string text;
      for (int i = 0; i < 100000; ++i) text += fmt::format("/photos/2024/IMG_{:05}.jpg;\"Holiday; day {}\".jpg\r\n", i, i);
      return text;
    }
  }
}

void BM_CsvParse(benchmark::State& state) {
  const std::string text = MakeText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(TCsvTable::Parse(text, ";"));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CsvParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qorv
