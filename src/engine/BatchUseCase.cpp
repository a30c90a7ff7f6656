/*
 * Takes a batch from a method-list file to its run by passing each step on to one runner and one
 * item list. The constructor points the runner at that list, so what is added and sorted here is
 * what runs. SetJob comes before AddItems, which asks the runner whether metadata is needed.
 */
#include "engine/BatchUseCase.h"

#include "items/Column.h"
#include "engine/BatchMethodFilePersist.h"
#include "engine/BatchRunner.h"
#include "engine/ItemSort.h"

namespace qorv {

TBatchUseCase::TBatchUseCase(TBatchRunner& runner, TBatchList& items) : runner_(runner), items_(items) {
  runner_.Items = &items_;
}

TBatchJob TBatchUseCase::LoadMethodList(const std::string& file, const TBatchJob& current) {
  // The load fills a copy, so one that throws leaves the caller's job untouched.
  TBatchJob job = current;
  job.Methods.clear();
  job.Rule.reset();
  TBatchMethodPersist::LoadFromFile(file, job);
  return job;
}

void TBatchUseCase::ApplyOverrides(TBatchJob& job, const TJobOverrides& overrides) {
  if (overrides.BatchMode) job.BatchMode = *overrides.BatchMode;
  if (overrides.OutputFolder) job.OutputFolder = *overrides.OutputFolder;
  if (overrides.IsFiles) job.IsFiles = *overrides.IsFiles;
  if (overrides.RandomSeed) job.RandomSeed = overrides.RandomSeed;
}

void TBatchUseCase::SetJob(TBatchJob job) { runner_.Job = std::move(job); }

void TBatchUseCase::AddItems(std::vector<std::string> paths, bool areFolders, const TColumn& sortColumn,
                             const TBatchList::TSkipReport& onSkipped) {
  // Set ahead of the adding below, so that it already holds while the paths go in.
  items_.AnalyseMetaData = runner_.ReadsMetaData() || sortColumn.Kind() == TColumnKind::Meta;
  if (areFolders)
    items_.AddFolders(std::move(paths), onSkipped);
  else
    items_.AddFiles(std::move(paths), onSkipped);
}

void TBatchUseCase::Sort(const TColumn& column, bool descending) { SortByColumn(items_, column, descending); }

void TBatchUseCase::Run(bool testMode) { runner_.Run(testMode); }

}  // namespace qorv
