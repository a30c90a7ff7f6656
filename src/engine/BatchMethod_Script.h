#pragma once

#include <string>

#include "core/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

extern const TResourceString rsMethodNameScript;

// The renaming method "Script": a JavaScript function body returns each item's new name, extension or both; an
// optional pre-script runs once before the items. It runs over every item it is given (no condition test); a
// script error gives every item the status 124 with the error text.
class TBatchMethodScript : public TBatchMethod {
 public:
  static constexpr const char* DefaultScript = "return item.newBasename;";

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "script"; }
  std::string GetTagText() const override { return PreScript + ":" + Script; }
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  std::string Script = DefaultScript;
  std::string PreScript;
  TApplyTo ApplyTo = TApplyTo::Name;
};

}  // namespace qorv
