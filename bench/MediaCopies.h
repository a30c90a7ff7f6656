#pragma once
// Shared by the reader benchmarks: copies of the sample media of the shared folder under distinct names in a
// private temporary folder, one pass of our readers and one run of an outside tool over all of them.
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qorv {

class TMediaCopies {
 public:
  // Extensions in lower case with their dot (".jpg"); samples are taken in name order and repeated up to Count.
  // Built samples (file name and bytes) join those of the shared folder, for formats that it has no sample of.
  TMediaCopies(std::set<std::string> extensions, int count, std::map<std::string, std::string> builtSamples = {});
  ~TMediaCopies();
  TMediaCopies(const TMediaCopies&) = delete;
  TMediaCopies& operator=(const TMediaCopies&) = delete;

  // Empty when the sample folder or matching samples are missing. Made on first use.
  const std::vector<std::string>& Files();

 private:
  std::set<std::string> extensions_;
  int count_;
  std::map<std::string, std::string> builtSamples_;
  std::string root_;
  std::vector<std::string> files_;
  bool tried_ = false;
};

// Our readers over all files, per benchmark iteration: each file's reader made by the factory and loaded, then
// asked for Key, and kept until the iteration ends as the item list keeps them. The counter "heap_bytes_per_file"
// is the heap they hold. A file without a reader, or whose reader raises, counts all the same.
void LoadAllFiles(benchmark::State& state, const std::vector<std::string>& files, const char* key);

// One run of Program (looked up on PATH) with Args followed by every file, per benchmark iteration. Skips the
// benchmark when the files or the program are missing.
void RunOverAllFiles(benchmark::State& state, const std::vector<std::string>& files, const char* program,
                     std::vector<std::string> args);

}  // namespace qorv
