// Reading the metadata of 10 000 audio, video and image container files (copies of the QuickTime, HEIF, RIFF, ASF and
// Matroska samples, and a built MPEG video stream, under distinct names), warm cache: our readers in this process,
// against one run of `exiftool -fast -j` and one of `mediainfo --Output=JSON` over all files. Memory: the heap that
// the loaded readers hold per file, as the item list keeps them.
#include <benchmark/benchmark.h>

#include <string>

#include "MediaCopies.h"

namespace qorv {
namespace {

// A sequence header (720 x 576, 25 frames a second), a sequence end.
const std::string kMpegSample("\x00\x00\x01\xB3\x2D\x02\x40\x33\xFF\xFF\xE0\x00\x00\x00\x01\xB7", 16);

TMediaCopies& Copies() {
  static TMediaCopies copies({".mov", ".m4a", ".heic", ".avi", ".wav", ".webp", ".wmv", ".mkv", ".mpg"}, 10'000,
                             {{"sequence.mpg", kMpegSample}});
  return copies;
}

void BM_Video_OurReaders(benchmark::State& state) { LoadAllFiles(state, Copies().Files(), "Duration"); }
void BM_Video_ExifToolFast(benchmark::State& state) {
  RunOverAllFiles(state, Copies().Files(), "exiftool", {"-fast", "-j"});
}
void BM_Video_MediaInfo(benchmark::State& state) {
  RunOverAllFiles(state, Copies().Files(), "mediainfo", {"--Output=JSON"});
}

BENCHMARK(BM_Video_OurReaders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Video_ExifToolFast)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Video_MediaInfo)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace qorv
