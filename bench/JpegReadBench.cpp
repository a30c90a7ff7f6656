// Reading the metadata of 10 000 JPEG files (copies of the sample JPEGs under distinct names), warm cache: our
// readers in this process, against one run of `exiv2 -pa` and one of `exiftool -fast -j` over all files. Memory:
// the heap that the loaded readers hold per file, as the item list keeps them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "MediaCopies.h"
#include "metadata/MetaData.h"
#include "metadata/MetaFileFactory.h"

namespace qorv {
namespace {

TMediaCopies& Copies() {
  static TMediaCopies copies({".jpg"}, 10'000);
  return copies;
}

void BM_OurReaders(benchmark::State& state) {
  const auto& files = Copies().Files();
  if (files.empty()) return state.SkipWithError("sample folder not found");
  double bytesPerFile = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    std::vector<std::unique_ptr<TMetaData>> readers;
    readers.reserve(files.size());
    for (const std::string& file : files) {
      readers.push_back(TMetaFileFactory::CreateForFile(file));
      try {
        readers.back()->LoadFromFile(file);
      } catch (const std::exception&) {
      }
      benchmark::DoNotOptimize(readers.back()->GetValue("DateTimeOriginal"));
    }
    bytesPerFile = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(files.size());
    state.PauseTiming();
    readers.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
  state.counters["heap_bytes_per_file"] = bytesPerFile;
}

void BM_Exiv2(benchmark::State& state) { RunOverAllFiles(state, Copies().Files(), "exiv2", {"-pa"}); }
void BM_ExifToolFast(benchmark::State& state) { RunOverAllFiles(state, Copies().Files(), "exiftool", {"-fast", "-j"}); }

BENCHMARK(BM_OurReaders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Exiv2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExifToolFast)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace qorv
