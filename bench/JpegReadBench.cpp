// Reading the metadata of 10 000 JPEG files (copies of the sample JPEGs under distinct names), warm cache: our
// readers in this process, against one run of `exiv2 -pa` and one of `exiftool -fast -j` over all files. Memory:
// the heap that the loaded readers hold per file, as the item list keeps them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MediaCopies.h"

namespace qorv {
namespace {

TMediaCopies& Copies() {
  static TMediaCopies copies({".jpg"}, 10'000);
  return copies;
}

void BM_OurReaders(benchmark::State& state) { LoadAllFiles(state, Copies().Files(), "DateTimeOriginal"); }
void BM_Exiv2(benchmark::State& state) { RunOverAllFiles(state, Copies().Files(), "exiv2", {"-pa"}); }
void BM_ExifToolFast(benchmark::State& state) { RunOverAllFiles(state, Copies().Files(), "exiftool", {"-fast", "-j"}); }

BENCHMARK(BM_OurReaders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Exiv2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExifToolFast)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace qorv
