/*
 * Builds a temporary folder of numbered media copies and times reading them, either in this
 * process or through an outside program. The copies are made by the first call of Files(), which
 * then hands out a reference to its own list, so the TMediaCopies object has to outlive each
 * benchmark that uses it. Both timing functions take that list and treat an empty one as a reason
 * to skip. The destructor deletes the folder with everything in it.
 */
#include "MediaCopies.h"

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "metadata/MetaData.h"
#include "metadata/MetaFileFactory.h"
#include "platform/Process.h"

namespace qorv {

TMediaCopies::TMediaCopies(std::set<std::string> extensions, int count, std::map<std::string, std::string> builtSamples)
    : extensions_(std::move(extensions)), count_(count), builtSamples_(std::move(builtSamples)) {}

TMediaCopies::~TMediaCopies() {
  std::error_code error;
  // The overload with an error code reports a failed removal there instead of throwing, which in a
  // destructor would end the program.
  if (!root_.empty()) std::filesystem::remove_all(root_, error);
}

const std::vector<std::string>& TMediaCopies::Files() {
  if (!files_.empty() || tried_) return files_;
  // Set before any work, so that an attempt that found nothing is not repeated by the next
  // benchmark.
  tried_ = true;
  const char* shared = std::getenv("QORV_SHARED_DIR");
  const std::filesystem::path media =
      std::filesystem::path(shared && *shared ? shared : QORV_DEFAULT_SHARED_DIR) / "corpus" / "media";
  std::vector<std::filesystem::path> samples;
  std::error_code error;
  // With the error code, a missing folder gives an empty range instead of an exception, and
  // samples stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(media, error)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extensions_.contains(ext)) samples.push_back(entry.path());
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qorv-media-bench-XXXXXX";
  // The samples are tested first so that no folder is created when there is nothing to copy. Built
  // samples join after this test and do not count for it. mkdtemp fills in the pattern itself,
  // which becomes root_ only on success.
  if (samples.empty() || !::mkdtemp(pattern.data())) return files_;
  root_ = pattern;
  for (const auto& [name, bytes] : builtSamples_) {
    samples.push_back(root_ + "/built_" + name);
    // The unnamed stream closes at the end of the statement, so the bytes are written out before
    // the loop below copies the file.
    std::ofstream(samples.back(), std::ios::binary) << bytes;
  }
  std::sort(samples.begin(), samples.end());
  for (int i = 0; i < count_; ++i) {
    // Goes round the samples: with three of them, copies 0, 3 and 6 come from the first. The
    // number in front keeps the names distinct while the extension stays in place.
    const auto& sample = samples[static_cast<std::size_t>(i) % samples.size()];
    files_.push_back(root_ + "/" + std::to_string(i) + "_" + sample.filename().string());
    std::filesystem::copy_file(sample, files_.back());
  }
  return files_;
}

void LoadAllFiles(benchmark::State& state, const std::vector<std::string>& files, const char* key) {
  if (files.empty()) return state.SkipWithError("sample folder not found");
  double bytesPerFile = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    std::vector<std::unique_ptr<TMetaData>> readers;
    readers.reserve(files.size());
    for (const std::string& file : files) {
      readers.push_back(TMetaFileFactory::CreateForFile(file));
      if (!readers.back()) continue;
      // A reader that raises is still kept and asked for the key.
      try {
        readers.back()->LoadFromFile(file);
      } catch (const std::exception&) {
      }
      benchmark::DoNotOptimize(readers.back()->GetValue(key));
    }
    // Includes the vector's own array, reserved after the first reading. The value of the last
    // iteration is the one reported.
    bytesPerFile = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(files.size());
    state.PauseTiming();
    readers.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
  state.counters["heap_bytes_per_file"] = bytesPerFile;
}

void RunOverAllFiles(benchmark::State& state, const std::vector<std::string>& files, const char* program,
                     std::vector<std::string> args) {
  if (files.empty()) return state.SkipWithError("sample folder not found");
  const std::string exe = FindProgramOnPath(program);
  if (exe.empty()) return state.SkipWithError("program not installed");
  args.insert(args.end(), files.begin(), files.end());
  for (auto _ : state) {
    std::string output;
    const ProcessResult result = RunProcess(exe, args, std::chrono::minutes(10), output);
    // Checks that the program exited by itself within ten minutes; its exit status is not looked
    // at.
    if (result.Ending != ProcessResult::End::Exited) return state.SkipWithError("the program did not finish");
    benchmark::DoNotOptimize(output);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

}  // namespace qorv
