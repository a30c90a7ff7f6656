#include "engine/BatchRunState.h"

#include <algorithm>

#include "core/BatchList.h"
#include "core/RenInfo.h"

namespace qorv {

void TBatchRunState::ClearFolderCounters() {
  FolderCounterNames.clear();
  FolderCounters.clear();
}

TBatchRunState& BatchRunState() {
  static TBatchRunState state;
  return state;
}

void ResetBatchRunState() { BatchRunState() = TBatchRunState(); }

int CountMarkedItems(int count) {
  const TBatchList* items = BatchRunState().BatchItems;
  if (!items) return 0;
  const int last = std::min(count, items->GetCount());
  int marked = 0;
  for (int i = 0; i < last; ++i)
    if (items->GetItem(i).FMarked) ++marked;
  return marked;
}

}  // namespace qorv
