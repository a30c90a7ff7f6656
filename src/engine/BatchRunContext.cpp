#include "engine/BatchRunContext.h"

#include "core/Config.h"

namespace qorv {

TRunSettings TRunSettings::FromConfig() {
  const TConfig& config = Config();
  return {config.PairRename, config.IncNrSkipUnchecked, config.IncNrZeroPadding};
}

TBatchRunContext::TBatchRunContext(const TRunSettings& settings, std::optional<std::uint32_t> seed)
    : Settings(settings), RandomSeed(seed), parser_(*this) {}

std::int64_t TBatchRunContext::CounterPosition(int itemIndex) {
  return Settings.IncNrSkipUnchecked ? state_.CountMarkedItems(itemIndex) : itemIndex;
}

}  // namespace qorv
