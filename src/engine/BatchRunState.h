#pragma once
// What the running batch tells the tags: its items, how many it counts, when it began, and the per-folder counters
// of "<Inc NrDir>". Each run context holds one, which the runner fills before the methods run; outside a run the
// count is 0 and the start time is the moment the state was made.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/DateTime.h"

namespace qorv {

class TBatchList;
class TRenInfo;

struct TBatchRunState {
  TBatchList* BatchItems = nullptr;  // not owned
  // The items the methods process (secondary pair members left out), in list order; the counter tags index it.
  std::span<TRenInfo* const> WorkItems;
  // 32 bits, so that a batch of more than 65 535 items still counts them all (counter widths depend on it). With
  // rename.incnr.skipunchecked only the checked work items count.
  std::int32_t BatchItemCount = 0;
  TDateTime BatchStartTime = Now();
  // Folder path (exact text, as Linux compares paths) -> index into FolderCounters.
  std::unordered_map<std::string, std::size_t> FolderCounterNames;
  std::vector<std::int64_t> FolderCounters;
  // CheckedBefore[i]: the checked items among the first i work items; made at the first count of a run, so that
  // counters that skip unchecked items cost no scan per item.
  std::vector<std::int32_t> CheckedBefore;

  void ClearFolderCounters();
  // How many of the first Count work items are checked (Count is clamped to the work list).
  int CountMarkedItems(int count);
};

}  // namespace qorv
