/*
 * Turns the base runner's three hooks into text: a header with the title, mode, item count and
 * methods, a line per finished item, and a summary with the counts. Each hook calls the base
 * version first and then sends its lines through Output, which drops them while no receiver is
 * set.
 */
#include "console/BatchRunnerConsole.h"

#include <fmt/format.h>

#include "items/BatchList.h"
#include "base/DateTime.h"
#include "platform/Stuff_AppFiles.h"

namespace qorv {

void TBatchRunnerConsole::Output(std::string_view line) const {
  if (OnOutput) OnOutput(line);
}

std::string TBatchRunnerConsole::GetMethodNames() const {
  std::string names;
  for (const auto& method : Job.Methods) {
    if (!names.empty()) names += ", ";
    names += method->GetMethodName();
  }
  return names;
}

void TBatchRunnerConsole::DoBatchStart() {
  TBatchRunner::DoBatchStart();
  Output(fmt::format("{} - {}", ProgramTitle, FormatDateTime("c", Now())));
  Output(TestMode ? "Running batch in test mode" : "Running batch");
  Output("");
  Output(fmt::format("Items: {} {}", Items ? Items->GetCount() : 0, Job.IsFiles ? "files" : "folders"));
  Output(fmt::format("Methods: {} - {}", Job.Methods.size(), GetMethodNames()));
  Output("Batch mode: " + BatchModeToStr(Job.BatchMode));
  Output("");
}

void TBatchRunnerConsole::DoBatchEnd() {
  TBatchRunner::DoBatchEnd();
  Output("");
  Output(TestMode ? "Test batch ended" : "Batch ended");
  Output(fmt::format("OK: {}", SuccessCount));
  Output(fmt::format("Failed: {}", ErrorCount));
  Output("");
}

void TBatchRunnerConsole::DoItemDone(TRenInfo& item) {
  TBatchRunner::DoItemDone(item);
  // One line per item: plain appends, as a format call costs more than the rest of the line's work.
  const std::string status = item.GetStatusText();
  const std::string newPath = item.GetNewFullPath();
  std::string line;
  // The fixed text takes 18 characters: 8 for "Result: ", 3 before the first name, 6 for the arrow
  // with its quotes and 1 for the closing quote. The 24 covers them, so the appends need no second
  // allocation.
  line.reserve(24 + status.size() + item.Filename().size() + newPath.size());
  line.append("Result: ").append(status).append(", \"").append(item.Filename()).append("\" -> \"").append(newPath);
  line.push_back('"');
  Output(line);
}

}  // namespace qorv
