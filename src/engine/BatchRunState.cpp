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
  TBatchRunState& state = BatchRunState();
  const std::span<TRenInfo* const> items = state.WorkItems;
  if (state.CheckedBefore.size() != items.size() + 1) {
    state.CheckedBefore.assign(1, 0);
    state.CheckedBefore.reserve(items.size() + 1);
    for (const TRenInfo* item : items) state.CheckedBefore.push_back(state.CheckedBefore.back() + (item->FMarked ? 1 : 0));
  }
  return state.CheckedBefore[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(items)))];
}

}  // namespace qorv
