#include "engine/BatchRunState.h"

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

}  // namespace qorv
