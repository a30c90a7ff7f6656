#pragma once
// The batch fixture of the runner's benchmarks, shared by the engine's and the main window's: a method that puts
// "r_" before every name, and folders of N empty files added as items.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "engine/BatchMethod.h"

namespace qorv::bench {

// Puts "r_" before every name.
class TPrefixMethod : public TBatchMethod {
 public:
  std::string GetDisplayName() const override { return "Prefix"; }
  void Apply(TRenInfoSpan items, TBatchRunContext&) override {
    for (TRenInfo* item : items) item->NewName.insert(0, "r_");
  }
  void LoadFromStrings(const TNameValueList&) override {}
  void SaveToStrings(TNameValueList&) const override {}
  std::string GetMethodName() const override { return "prefix"; }
  std::string GetTagText() const override { return {}; }
  std::unique_ptr<TBatchMethod> Clone() const override { return nullptr; }
};

// A folder of N empty files, listed as items, with the paths the method gives them; the undo lists of the real
// runs go to a private data folder. Made once per N (and path length) and removed at exit.
class TBenchBatches {
 public:
  struct TBatch {
    std::string Root;
    TBatchList List;
    std::vector<std::string> Targets;
  };

  TBenchBatches() {
    std::string pattern = TempRoot() + "/qorv-bench-XXXXXX";
    dataRoot_ = ::mkdtemp(pattern.data());
    ::setenv("XDG_CONFIG_HOME", dataRoot_.c_str(), 1);  // before anything asks for the data folder
  }
  ~TBenchBatches() {
    for (const auto& [count, batch] : batches_) std::filesystem::remove_all(batch->Root);
    std::filesystem::remove_all(dataRoot_);
  }

  // PathBytes: the names are padded so that each path takes that many bytes (0: short names).
  TBatch& Get(int count, std::size_t pathBytes = 0) {
    std::unique_ptr<TBatch>& batch = batches_[{count, pathBytes}];
    if (!batch) {
      batch = std::make_unique<TBatch>();
      std::string pattern = TempRoot() + "/qorv-bench-XXXXXX";
      batch->Root = ::mkdtemp(pattern.data());
      std::vector<std::string> paths;
      for (int i = 0; i < count; ++i) {
        std::string name = "IMG_" + std::to_string(i) + ".qvbench";
        const std::size_t length = batch->Root.size() + 1 + name.size();
        if (length < pathBytes) name.insert(4, pathBytes - length, 'x');
        const std::string path = batch->Root + "/" + name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
        paths.push_back(path);
        batch->Targets.push_back(batch->Root + "/r_" + name);
      }
      // Added as the programs add files, with their file facts.
      batch->List.AnalyseMetaData = false;
      batch->List.AddFiles(std::move(paths), {});
    }
    return *batch;
  }

  void ClearUndoLists() const {
    std::filesystem::remove_all(dataRoot_);
    std::filesystem::create_directories(dataRoot_);
  }

 private:
  static std::string TempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
  }

  std::string dataRoot_;
  std::map<std::pair<int, std::size_t>, std::unique_ptr<TBatch>> batches_;
};

inline TBenchBatches& Batches() {
  static TBenchBatches batches;
  return batches;
}

}  // namespace qorv::bench
