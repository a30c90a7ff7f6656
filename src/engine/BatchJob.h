#pragma once
// One batch as a value: the methods with the batch settings around them, and every setting of the user that a run
// reads. A method-list file loads into one and is saved from one (TBatchMethodPersist), and the runner runs one
// (TBatchRunner::Job); the front ends build theirs from what they show and hand it over whole.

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

using TBatchMethods = std::vector<std::unique_ptr<TBatchMethod>>;

struct TBatchJob {
  // In order; inactive ones do nothing. Not owned, unless they are the job's own (OwnMethods).
  std::vector<TBatchMethod*> Methods;
  // With its separator and pattern; not owned unless it is OwnRule. A run needs one.
  TNameCollisionRule* Rule = nullptr;
  TBatchMode BatchMode = TBatchMode::Rename;
  // The output-folder method's text: every item's new folder in move and copy mode.
  std::string OutputFolder;
  // The items are files, not folders.
  bool IsFiles = true;
  // Pair renaming among them.
  TRunSettings Settings;
  // The source of the random tags for every run; none draws a fresh one each time.
  std::optional<std::uint32_t> RandomSeed;

  // What a job that was read from a file owns; Methods and Rule refer to these.
  TBatchMethods OwnMethods;
  std::unique_ptr<TNameCollisionRule> OwnRule;

  // Method last in the job, which owns it.
  void AddOwnMethod(std::unique_ptr<TBatchMethod> method) {
    Methods.push_back(method.get());
    OwnMethods.push_back(std::move(method));
  }
  // The job's rule, which the job owns.
  void SetOwnRule(std::unique_ptr<TNameCollisionRule> rule) {
    OwnRule = std::move(rule);
    Rule = OwnRule.get();
  }
};

}  // namespace qorv
