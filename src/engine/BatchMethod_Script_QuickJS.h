#pragma once
// The script host: runs the Script method's JavaScript over a list of items. Each run gets a fresh engine runtime
// and context holding a small environment (the prelude: the items as proxies, "app", "log", "console"), evaluates
// the pre-script once, then calls the user's function body once per item and writes what it returns into the
// item's new name. Scripts reach the items only through six host functions: no files, processes or network.
//
// The error and the log of a run go to its run context (TBatchRunContext::Script), where the Script method reads
// them and the runner keeps them for the script console.

#include <cstddef>
#include <string>

#include "engine/BatchMethod.h"

namespace qorv {

class TBatchRunContext;

class TBatchMethod_Script_QuickJS {
 public:
  // The whole run, with the tag parser of Context. Errors never raise: they end the run and are left in the
  // context's ScriptErrorText and ScriptErrorStack; the items handled before keep the names written so far.
  void Run(TBatchRunContext& context);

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

}  // namespace qorv
