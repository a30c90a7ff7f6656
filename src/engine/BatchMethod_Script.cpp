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

void TBatchMethodScript::LoadFromStrings(const TNameValueList& list) {
  Script = UnescapeLineBreaks(list.Get("script"));
  if (Script.empty()) Script = DefaultScript;
  PreScript = UnescapeLineBreaks(list.Get("prescript"));
  ApplyTo = StrToApplyTo(list.Get("applyto"));
}

void TBatchMethodScript::SaveToStrings(TNameValueList& list) const {
  list.SetValue("script", EscapeLineBreaks(Script));
  list.SetValue("prescript", EscapeLineBreaks(PreScript));
  list.SetValue("applyto", ApplyToToStr(ApplyTo));
}

void TBatchMethodScript::LoadFromJSON(const TJson& obj) {
  TBatchMethod::LoadFromJSON(obj);
  Script = GetStr(obj, "script", "");
  if (Script.empty()) Script = DefaultScript;
  PreScript = GetStr(obj, "prescript", "");
  ApplyTo = StrToApplyTo(GetStr(obj, "applyto", "name"));
}

TJson TBatchMethodScript::SaveToJSON() const {
  TJson obj = TBatchMethod::SaveToJSON();
  obj["script"] = Script;
  obj["prescript"] = PreScript;
  obj["applyto"] = ApplyToToStr(ApplyTo);
  return obj;
}

}  // namespace qorv
