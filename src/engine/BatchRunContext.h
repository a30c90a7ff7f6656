#pragma once
// What one batch run shares from the runner down to the methods, the tag parser and its handlers, the collision
// rule and the script host. The runner makes one for each Run, so that no run sees what an earlier one left;
// code that evaluates tags outside a run (sorting by a tag, the item details) makes one of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "items/RunSettings.h"
#include "engine/BatchRunState.h"
#include "base/PassProgress.h"
#include "engine/TagParser.h"

namespace qorv {

// What the Script method's last run in a context left behind.
struct TScriptRunResult {
  std::string ErrorText;  // the error that stopped it; empty when it ran through
  std::string ErrorStack;  // that error's "stack" property
  std::vector<std::string> Log;  // one line per log call, and the time-out line
  std::uint64_t TimeLimit = 0;  // milliseconds for the whole run: 3000 + 10 per item
};

class TBatchRunContext {
 public:
  // Settings: the user's, from the front end. Seed: the source of the random tags; without one every preparation
  // of a text draws a fresh one.
  explicit TBatchRunContext(const TRunSettings& settings = TRunSettings(),
                            std::optional<std::uint32_t> seed = std::nullopt);
  TBatchRunContext(const TBatchRunContext&) = delete;
  TBatchRunContext& operator=(const TBatchRunContext&) = delete;

  TTagParser& TagParser() { return parser_; }
  TBatchRunState& BatchRunState() { return state_; }
  const TBatchRunState& BatchRunState() const { return state_; }
  const std::string& ScriptErrorText() const { return Script.ErrorText; }
  const std::string& ScriptErrorStack() const { return Script.ErrorStack; }
  const std::vector<std::string>& ScriptLog() const { return Script.Log; }

  // The counted position of the work item at ItemIndex: among the checked ones while unchecked items are skipped.
  std::int64_t CounterPosition(int itemIndex);

  TRunSettings Settings;
  std::optional<std::uint32_t> RandomSeed;
  TScriptRunResult Script;
  // Set by the runner for its run; the methods report their items to it.
  TPassProgress Progress;

 private:
  TBatchRunState state_;
  TTagParser parser_;  // last: it reads the seed when it is made
};

}  // namespace qorv
