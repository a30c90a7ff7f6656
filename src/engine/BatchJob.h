#pragma once
// One batch as a value: the methods with the batch settings around them, and every setting of the user that a run
// reads. A method-list file loads into one and is saved from one (TBatchMethodPersist), and the runner runs one
// (TBatchRunner::Job); the front ends build theirs from what they show and hand it over whole. The job shares its
// methods and rule with whoever made them, so that they live as long as any run of it, whatever the front end
// replaces or removes meanwhile.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/RunSettings.h"
#include "base/Stuff_Text.h"
#include "engine/BatchMethod.h"
#include "engine/NameCollisionRule.h"

namespace qorv {

// Shared: a front end keeps editing its methods while a run of them holds them.
using TBatchMethods = std::vector<std::shared_ptr<TBatchMethod>>;

struct TBatchJob {
  // In order; inactive ones do nothing.
  TBatchMethods Methods;
  // With its separator and pattern. A run needs one.
  std::shared_ptr<TNameCollisionRule> Rule;
  TBatchMode BatchMode = TBatchMode::Rename;
  // The output-folder method's text: every item's new folder in move and copy mode.
  std::string OutputFolder;
  // The items are files, not folders.
  bool IsFiles = true;
  // Pair renaming among them.
  TRunSettings Settings;
  // The source of the random tags for every run; none draws a fresh one each time.
  std::optional<std::uint32_t> RandomSeed;
};

}  // namespace qorv
