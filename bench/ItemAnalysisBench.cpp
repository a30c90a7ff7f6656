// Adding and analysing the items of a large folder, against one statx() per file as the floor; memory as the
// growth of the heap per item.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "items/RenInfo.h"

namespace qorv {
namespace {

// Folders of N empty files with an extension that has no metadata reader, made once per N and removed at exit.
class TBenchFolders {
 public:
  ~TBenchFolders() {
    for (const auto& [count, folder] : folders_) std::filesystem::remove_all(folder.root);
  }
  const std::vector<std::string>& Files(int count) {
    // The first call for a count inserts an empty entry, and its empty file list is the sign that
    // the folder has yet to be made. Map entries stay put when other counts are added, so a
    // returned reference remains valid.
    auto& folder = folders_[count];
    if (folder.files.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qorv-bench-XXXXXX";
      folder.root = ::mkdtemp(pattern.data());
      for (int i = 0; i < count; ++i) {
        folder.files.push_back(folder.root + "/IMG_" + std::to_string(i) + ".qvbench");
        // Each descriptor is closed at once, since keeping up to 100 000 of them open would run
        // into the process limit.
        const int fd = ::open(folder.files.back().c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
      }
    }
    return folder.files;
  }

 private:
  struct TFolder {
    std::string root;
    std::vector<std::string> files;
  };
  std::map<int, TFolder> folders_;
};

TBenchFolders& Folders() {
  static TBenchFolders folders;
  return folders;
}

void BM_StatxPerFile(benchmark::State& state) {
  const auto& files = Folders().Files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const std::string& file : files) {
      struct statx info;
      // The birth time is asked for on top of the basic fields, and with flags 0 a symbolic link
      // would be followed.
      benchmark::DoNotOptimize(::statx(AT_FDCWD, file.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void BM_AddAndAnalyse(benchmark::State& state) {
  const auto& files = Folders().Files(static_cast<int>(state.range(0)));
  double bytesPerItem = 0;
  for (auto _ : state) {
    // Taken before the list exists, so the growth covers the list's own storage as well as its
    // items. If the heap grows by 5 000 000 bytes over 10 000 files, the figure is 500 bytes per
    // item; each iteration overwrites it, so the counter shows the last one.
    const std::size_t before = mallinfo2().uordblks;
    TBatchList list;
    for (const std::string& file : files) list.Add(std::make_unique<TRenInfo>(file, true));
    list.Analyse(0, list.GetCount());
    bytesPerItem = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(files.size());
    // Emptying the list here keeps the freeing of the items out of the timing; the list's
    // destructor runs after the clock has resumed.
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
  state.counters["heap_bytes_per_item"] = bytesPerItem;
}

BENCHMARK(BM_StatxPerFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAndAnalyse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qorv
