#include "engine/BatchRunState.h"

#include <algorithm>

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
  const std::span<TRenInfo* const> items = BatchRunState().WorkItems;
  const auto end = items.begin() + std::clamp<std::ptrdiff_t>(count, 0, static_cast<std::ptrdiff_t>(items.size()));
  return static_cast<int>(std::count_if(items.begin(), end, [](const TRenInfo* item) { return item->FMarked; }));
}

}  // namespace qorv
