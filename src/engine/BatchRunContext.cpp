/*
 * Sets up a run's shared state and gives the counters their positions: index 3 with one unchecked
 * item before it gives 2 when those are skipped, otherwise 3.
 */
#include "engine/BatchRunContext.h"

namespace qorv {

TBatchRunContext::TBatchRunContext(const TRunSettings& settings, std::optional<std::uint32_t> seed)
    : Settings(settings), RandomSeed(seed), parser_(*this) {}

std::int64_t TBatchRunContext::CounterPosition(int itemIndex) {
  return Settings.IncNrSkipUnchecked ? state_.CountMarkedItems(itemIndex) : itemIndex;
}

}  // namespace qorv
