#pragma once
// The steps of one batch that both front ends take: a method list read into a job, the front end's own choices
// over the file's, the items of the run added and sorted, and the run. The console takes them all, from its
// command line; the GUI, whose items are in its list already and whose job is what it shows, reads its method
// lists and runs its jobs through them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "engine/BatchJob.h"

namespace qorv {

class TBatchRunner;
class TColumn;

// What a front end sets over a job; what it leaves unset keeps the job's.
struct TJobOverrides {
  std::optional<TBatchMode> BatchMode;
  std::optional<std::string> OutputFolder;
  std::optional<bool> IsFiles;
  std::optional<std::uint32_t> RandomSeed;
};

class TBatchUseCase {
 public:
  // Runs go through Runner over Items; both outlive the use case.
  TBatchUseCase(TBatchRunner& runner, TBatchList& items);

  // The job of the method list File. What the file leaves out (batch mode, output folder, pair renaming) and what
  // no file holds (the settings, the kind of items, the random seed) are Current's; its methods and rule are not
  // kept. All or nothing: raises as TBatchMethodPersist::LoadFromFile.
  static TBatchJob LoadMethodList(const std::string& file, const TBatchJob& current);
  static void ApplyOverrides(TBatchJob& job, const TJobOverrides& overrides);

  // What the runs run.
  void SetJob(TBatchJob job);
  // Paths added as files or folders for the runs of the job alone: their metadata is read only when the job or
  // SortColumn, which they are going to be sorted by, needs it. A path that is no valid name goes to OnSkipped.
  void AddItems(std::vector<std::string> paths, bool areFolders, const TColumn& sortColumn,
                const TBatchList::TSkipReport& onSkipped);
  // A column that cannot be sorted by leaves the order as it is.
  void Sort(const TColumn& column, bool descending);
  // Results and events as TBatchRunner::Run gives them.
  void Run(bool testMode);

 private:
  TBatchRunner& runner_;
  TBatchList& items_;
};

}  // namespace qorv
