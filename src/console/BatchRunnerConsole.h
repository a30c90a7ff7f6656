#pragma once
// The console's runner: it describes the run as lines of text and hands each line to OnOutput.

#include <functional>
#include <string>
#include <string_view>

#include "engine/BatchRunner.h"

namespace qorv {

class TBatchRunnerConsole : public TBatchRunner {
 public:
  void DoBatchStart() override;
  void DoBatchEnd() override;
  void DoItemDone(TRenInfo& item) override;

  // The ids of the run's methods in order, separated by ", ".
  std::string GetMethodNames() const;

  // Receives every line; an empty line is an empty text.
  std::function<void(std::string_view line)> OnOutput;

 private:
  void Output(std::string_view line) const;
};

}  // namespace qorv
