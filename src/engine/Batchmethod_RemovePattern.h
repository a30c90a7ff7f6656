#pragma once

#include <string>

#include "core/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

extern const TResourceString rsMethodNameRemovePattern;

// Deletes every occurrence of terms separated by "/" ("*" making wildcard patterns of all of them, each removed
// once), or every match of one regular expression, from the new name.
class TBatchMethodRemovePattern : public TBatchMethod {
 public:
  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "removepattern"; }
  std::string GetTagText() const override { return Pattern; }
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  std::string Pattern;
  bool CaseSensitive = false;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool RegularExpressions = false;
};

}  // namespace qorv
