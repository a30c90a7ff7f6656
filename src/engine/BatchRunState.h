#pragma once
// What the running batch tells the tags: its items, how many it counts, when it began, and the per-folder counters
// of "<Inc NrDir>". The runner fills it before the methods run and empties the counters after every run; outside
// a run the count is 0 and the start time is the moment the state was made or reset.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DateTime.h"

namespace qorv {

class TBatchList;

struct TBatchRunState {
  TBatchList* BatchItems = nullptr;  // not owned
  // 32 bits, so that a batch of more than 65 535 items still counts them all (counter widths depend on it).
  std::int32_t BatchItemCount = 0;
  TDateTime BatchStartTime = Now();
  // Folder path (exact text, as Linux compares paths) -> index into FolderCounters.
  std::unordered_map<std::string, std::size_t> FolderCounterNames;
  std::vector<std::int64_t> FolderCounters;

  void ClearFolderCounters();
};

// The one state of the program, made at first use.
TBatchRunState& BatchRunState();
// Back to the state outside a run: no items, count 0, start time now, no counters.
void ResetBatchRunState();

// How many of the first Count items of the running batch are checked; 0 outside a run.
int CountMarkedItems(int count);

}  // namespace qorv
