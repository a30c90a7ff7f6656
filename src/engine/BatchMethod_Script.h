#pragma once

#include <string>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameScript;

// The renaming method "Script": a JavaScript function body returns each item's new name, extension or both; an
// optional pre-script runs once before the items. It runs over every item it is given (no condition test); a
// script error gives every item the status 124 with the error text.
class TBatchMethodScript : public TMethodWithSettings<TBatchMethodScript> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("script", &TBatchMethodScript::Script, {.IfEmpty = DefaultScript, .Escaped = true});
    v.Str("prescript", &TBatchMethodScript::PreScript, {.Escaped = true});
    v.Enum("applyto", &TBatchMethodScript::ApplyTo, ApplyToTable);
  }

  static constexpr const char* DefaultScript = "return item.newBasename;";

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "script";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return PreScript + ":" + Script; }
  // A script may ask for any value of the item.
  bool ReadsMetaData() const override { return true; }

  std::string Script = DefaultScript;
  std::string PreScript;
  TApplyTo ApplyTo = TApplyTo::Name;
};

}  // namespace qorv
