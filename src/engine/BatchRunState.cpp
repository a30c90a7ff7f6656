/*
 * Holds the counting behind the counter tags: per-folder counters that are emptied together, and a
 * running total of checked work items.
 */
#include "engine/BatchRunState.h"

#include <algorithm>

#include "items/RenInfo.h"

namespace qorv {

void TBatchRunState::ClearFolderCounters() {
  FolderCounterNames.clear();
  FolderCounters.clear();
}

int TBatchRunState::CountMarkedItems(int count) {
  const std::span<TRenInfo* const> items = WorkItems;
  // Built only when its size does not fit the list, so FMarked must stay unchanged between counts.
  // Checked, unchecked, checked gives 0, 1, 1, 2.
  if (CheckedBefore.size() != items.size() + 1) {
    CheckedBefore.assign(1, 0);
    CheckedBefore.reserve(items.size() + 1);
    for (const TRenInfo* item : items) CheckedBefore.push_back(CheckedBefore.back() + (item->FMarked ? 1 : 0));
  }
  return CheckedBefore[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(items)))];
}

}  // namespace qorv
