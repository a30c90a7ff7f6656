// Reading the metadata of 10 000 JPEG files (copies of the sample JPEGs under distinct names), warm cache: our
// readers in this process, against one run of `exiv2 -pa` and one of `exiftool -fast -j` over all files. Memory:
// the heap that the loaded readers hold per file, as the item list keeps them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "metadata/MetaData.h"
#include "metadata/MetaFileFactory.h"
#include "platform/Process.h"

namespace qorv {
namespace {

constexpr int kFileCount = 10'000;

class TJpegCopies {
 public:
  ~TJpegCopies() {
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  // Empty when the sample folder is missing.
  const std::vector<std::string>& Files() {
    if (!files_.empty() || tried_) return files_;
    tried_ = true;
    const char* shared = std::getenv("QORV_SHARED_DIR");
    const std::filesystem::path media = std::filesystem::path(shared && *shared ? shared : QORV_DEFAULT_SHARED_DIR) /
                                        "corpus" / "media";
    std::vector<std::filesystem::path> samples;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(media, error))
      if (entry.path().extension() == ".jpg") samples.push_back(entry.path());
    if (samples.empty()) return files_;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qorv-jpeg-bench-XXXXXX";
    root_ = ::mkdtemp(pattern.data());
    for (int i = 0; i < kFileCount; ++i) {
      const auto& sample = samples[static_cast<std::size_t>(i) % samples.size()];
      files_.push_back(root_ + "/" + std::to_string(i) + "_" + sample.filename().string());
      std::filesystem::copy_file(sample, files_.back());
    }
    return files_;
  }

 private:
  std::string root_;
  std::vector<std::string> files_;
  bool tried_ = false;
};

TJpegCopies& Copies() {
  static TJpegCopies copies;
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

// One run of Program with Args followed by every file.
void RunOverAllFiles(benchmark::State& state, const char* program, std::vector<std::string> args) {
  const auto& files = Copies().Files();
  if (files.empty()) return state.SkipWithError("sample folder not found");
  const std::string exe = FindProgramOnPath(program);
  if (exe.empty()) return state.SkipWithError("program not installed");
  args.insert(args.end(), files.begin(), files.end());
  for (auto _ : state) {
    std::string output;
    const ProcessResult result = RunProcess(exe, args, std::chrono::minutes(10), output);
    if (result.Ending != ProcessResult::End::Exited) return state.SkipWithError("the program did not finish");
    benchmark::DoNotOptimize(output);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void BM_Exiv2(benchmark::State& state) { RunOverAllFiles(state, "exiv2", {"-pa"}); }
void BM_ExifToolFast(benchmark::State& state) { RunOverAllFiles(state, "exiftool", {"-fast", "-j"}); }

BENCHMARK(BM_OurReaders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Exiv2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExifToolFast)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace qorv
