// Reading the metadata of the remaining formats (JPEG 2000 and JPEG XL, PNG, GIF, BMP, ICO, PSD, XCF, SVG, office
// documents, fonts, executables), warm cache: our readers in this process against one run of each outside tool
// over all files. All formats mixed (10 000 copies): our readers and `exiftool -fast -j`. Each format alone (1 000
// copies, the benchmark's argument indexes kFormats): our readers, `exiftool -fast -j`, `exiv2 -pa` on the
// formats it reads and `fc-scan` on the fonts. Memory: the heap that the loaded readers hold per file, as the
// item list keeps them.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MediaCopies.h"

namespace qorv {
namespace {

struct TFormat {
  const char* Ext;
  bool Exiv2;  // read by exiv2
  bool Font;   // read by fc-scan
};

const TFormat kFormats[] = {
    {".jp2", true, false},  {".jxl", false, false},  {".png", true, false},  {".gif", true, false},
    {".bmp", true, false},  {".ico", false, false},  {".psd", true, false},  {".xcf", false, false},
    {".svg", false, false}, {".docx", false, false}, {".ods", false, false}, {".ttf", false, true},
    {".exe", false, false},
};

std::set<std::string> AllExtensions() {
  std::set<std::string> extensions;
  for (const TFormat& format : kFormats) extensions.insert(format.Ext);
  return extensions;
}

const std::vector<std::string>& AllFormats() {
  static TMediaCopies copies(AllExtensions(), 10'000);
  return copies.Files();
}

const std::vector<std::string>& OneFormat(const benchmark::State& state) {
  static std::map<int, std::unique_ptr<TMediaCopies>> copies;
  const auto index = static_cast<int>(state.range(0));
  auto& entry = copies[index];
  if (!entry) entry = std::make_unique<TMediaCopies>(std::set<std::string>{kFormats[index].Ext}, 1'000);
  return entry->Files();
}

void SetFormatLabel(benchmark::State& state) { state.SetLabel(kFormats[state.range(0)].Ext); }

void BM_OtherAll_OurReaders(benchmark::State& state) { LoadAllFiles(state, AllFormats(), "Title"); }
void BM_OtherAll_ExifToolFast(benchmark::State& state) {
  RunOverAllFiles(state, AllFormats(), "exiftool", {"-fast", "-j"});
}

void BM_Other_OurReaders(benchmark::State& state) {
  SetFormatLabel(state);
  LoadAllFiles(state, OneFormat(state), "Title");
}
void BM_Other_ExifToolFast(benchmark::State& state) {
  SetFormatLabel(state);
  RunOverAllFiles(state, OneFormat(state), "exiftool", {"-fast", "-j"});
}
void BM_Other_Exiv2(benchmark::State& state) {
  SetFormatLabel(state);
  RunOverAllFiles(state, OneFormat(state), "exiv2", {"-pa"});
}
void BM_Other_FcScan(benchmark::State& state) {
  SetFormatLabel(state);
  RunOverAllFiles(state, OneFormat(state), "fc-scan", {});
}

void EveryFormat(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i) b->Arg(i);
}
void Exiv2Formats(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
    if (kFormats[i].Exiv2) b->Arg(i);
}
void FontFormats(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
    if (kFormats[i].Font) b->Arg(i);
}

BENCHMARK(BM_OtherAll_OurReaders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OtherAll_ExifToolFast)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Other_OurReaders)->Apply(EveryFormat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Other_ExifToolFast)->Apply(EveryFormat)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Other_Exiv2)->Apply(Exiv2Formats)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Other_FcScan)->Apply(FontFormats)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace qorv
