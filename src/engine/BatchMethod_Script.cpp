/*
 * Hands the settings to a QuickJS host, runs it once over the whole list, and then turns a script
 * error into an error on the items.
 */
#include "engine/BatchMethod_Script.h"

#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "engine/BatchMethod_Script_QuickJS.h"
#include "engine/BatchRunContext.h"

namespace qorv {

const TResourceString rsMethodNameScript("lang.methodname_script", "Script");

std::string TBatchMethodScript::GetDisplayName() const { return ResStr(rsMethodNameScript); }

void TBatchMethodScript::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TBatchMethod_Script_QuickJS host;
  host.Items = items;
  host.Script = Script;
  host.PreScript = PreScript;
  host.ApplyTo = ApplyTo;
  host.Run(context);
  const std::string& error = context.ScriptErrorText();
  if (error.empty()) return;
  // The error marks the whole list, including items whose result was already written before the
  // script failed.
  for (TRenInfo* item : items) {
    item->SetErrorCode(kStatusInvalidScript);
    item->ErrorMessage = error;
  }
}

}  // namespace qorv
