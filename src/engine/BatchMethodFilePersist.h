#pragma once
// Method-list and preset files (".qorv"): the method list with the batch settings around it. Files are written
// as JSON; the INI form of earlier versions is still read.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BatchJob.h"

namespace qorv {

class TBatchMethodPersist {
 public:
  // Writes the JSON form of Job's methods, rule, batch mode, output folder and pair renaming atomically, replacing
  // any file of that name. The rule is saved by its id ("fail" for a class the rule table does not know, or for
  // none), with the separator and pattern where its class in the rule table says that files hold them; the output
  // folder only in move and copy mode.
  static void SaveToFile(const std::string& fileName, const TBatchJob& job);
  // Reads either form and appends the methods to Job's. Job gets a new rule (an unknown id gives "fail"); the batch
  // mode, output folder and pair renaming keep their values where the file gives none. An empty file is an error.
  // All or nothing: any error (unreadable file, bad JSON, unknown method, batch mode or apply-to text) raises
  // Exception and leaves Job as it was.
  static void LoadFromFile(const std::string& fileName, TBatchJob& job);
  // A new method for its id ("replace"), its legacy class name ("TRenMethod_Replace") or its display name in the
  // current language ("Replace"), compared exactly; anything else raises Exception "Unknown method (%s)".
  static std::unique_ptr<TBatchMethod> CreateMethod(std::string_view name);
};

}  // namespace qorv
