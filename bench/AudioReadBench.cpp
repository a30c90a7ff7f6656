// Reading the tags of 10 000 audio files (copies of the MP3, Ogg Vorbis, Opus, FLAC and AIFF samples under distinct
// names), warm cache: our readers in this process; TagLib in this process, each file's tag through a FileRef
// without audio properties as its example tag reader does (when TagLib was found at configure time); one run of
// `exiftool -fast -j` and one of `mediainfo --Output=JSON` over all files. Memory: the heap that the loaded
// readers hold per file, as the item list keeps them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MediaCopies.h"

#ifdef QORV_HAVE_TAGLIB
#include <fileref.h>
#include <tag.h>
#include <tpropertymap.h>
#endif

namespace qorv {
namespace {

TMediaCopies& Copies() {
  static TMediaCopies copies({".mp3", ".ogg", ".opus", ".flac", ".aif"}, 10'000);
  return copies;
}

void BM_Audio_OurReaders(benchmark::State& state) { LoadAllFiles(state, Copies().Files(), "Title"); }
BENCHMARK(BM_Audio_OurReaders)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef QORV_HAVE_TAGLIB
void BM_Audio_TagLib(benchmark::State& state) {
  const auto& files = Copies().Files();
  if (files.empty()) return state.SkipWithError("sample folder not found");
  for (auto _ : state) {
    for (const std::string& file : files) {
      const TagLib::FileRef ref(file.c_str(), false);
      if (ref.isNull() || !ref.tag()) continue;
      const TagLib::Tag& tag = *ref.tag();
      benchmark::DoNotOptimize(tag.title());
      benchmark::DoNotOptimize(tag.artist());
      benchmark::DoNotOptimize(tag.album());
      benchmark::DoNotOptimize(tag.year());
      benchmark::DoNotOptimize(tag.comment());
      benchmark::DoNotOptimize(tag.track());
      benchmark::DoNotOptimize(tag.genre());
      benchmark::DoNotOptimize(ref.file()->properties());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_Audio_TagLib)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_Audio_ExifToolFast(benchmark::State& state) {
  RunOverAllFiles(state, Copies().Files(), "exiftool", {"-fast", "-j"});
}
void BM_Audio_MediaInfo(benchmark::State& state) {
  RunOverAllFiles(state, Copies().Files(), "mediainfo", {"--Output=JSON"});
}
BENCHMARK(BM_Audio_ExifToolFast)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Audio_MediaInfo)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace qorv
