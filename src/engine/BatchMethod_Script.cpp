#include "engine/BatchMethod_Script.h"

#include "core/RenInfo.h"
#include "core/ResourceStrings.h"
#include "engine/BatchMethod_Script_QuickJS.h"

namespace qorv {

const TResourceString rsMethodNameScript("lang.methodname_script", "Script");

std::string TBatchMethodScript::GetDisplayName() const { return ResStr(rsMethodNameScript); }

void TBatchMethodScript::Apply(TRenInfoSpan items, bool /*testMode*/) {
  TBatchMethod_Script_QuickJS host;
  host.Items = items;
  host.Script = Script;
  host.PreScript = PreScript;
  host.ApplyTo = ApplyTo;
  host.Run();
  const std::string& error = ScriptErrorText();
  if (error.empty()) return;
  for (TRenInfo* item : items) {
    item->SetErrorCode(kStatusInvalidScript);
    item->ErrorMessage = error;
  }
}

}  // namespace qorv
