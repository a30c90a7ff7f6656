#pragma once
// The script host: runs the Script method's JavaScript over a list of items. Each run gets a fresh engine runtime
// and context holding a small environment (the prelude: the items as proxies, "app", "log", "console"), evaluates
// the pre-script once, then calls the user's function body once per item and writes what it returns into the
// item's new name. Scripts reach the items only through six host functions: no files, processes or network.
//
// One run at a time: the error and the log of the last run stay in module state until the next run, where the
// Script method and the script console read them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/BatchMethod.h"

namespace qorv {

class TBatchMethod_Script_QuickJS {
 public:
  // The whole run. Errors never raise: they end the run and are left in ScriptErrorText and ScriptErrorStack;
  // the items handled before keep the names written so far.
  void Run();

  // The environment, its lines joined with CR LF.
  std::string BuildPrelude() const;
  // "_itemFunc": Script as the body of a function (index, item); and "_runItem(index)", the step of one item: it
  // sets app.currentIndex, app.currentItem (and app.prevItem) and calls "_itemFunc" with the item as "this",
  // returning the returned value as text, or undefined when that was undefined or null. Compiled once per run.
  std::string BuildItemFunction() const;

  TRenInfoSpan Items;  // not owned
  std::string PreScript;
  std::string Script;
  TApplyTo ApplyTo = TApplyTo::Name;
};

// The text of the error that stopped the last run; empty when it ran through.
const std::string& ScriptErrorText();
// The "stack" property of that error (empty when it had none).
const std::string& ScriptErrorStack();
// One line per log call of the last run, and the time-out line.
const std::vector<std::string>& ScriptLog();
// The last run's time limit in milliseconds: 3000 + 10 per item, for the whole run.
std::uint64_t ScriptTimeLimit();

}  // namespace qorv
