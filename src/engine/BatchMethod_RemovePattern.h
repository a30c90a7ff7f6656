#pragma once

#include <string>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameRemovePattern;

// Deletes every occurrence of terms separated by "/" ("*" making wildcard patterns of all of them, each removed
// once), or every match of one regular expression, from the new name.
class TBatchMethodRemovePattern : public TMethodWithSettings<TBatchMethodRemovePattern> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("pattern", &TBatchMethodRemovePattern::Pattern);
    v.Bool("casesensitive", &TBatchMethodRemovePattern::CaseSensitive);
    v.Bool("regularexpressions", &TBatchMethodRemovePattern::RegularExpressions);
    v.Enum("applyto", &TBatchMethodRemovePattern::ApplyTo, ApplyToTable);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "removepattern";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return Pattern; }

  std::string Pattern;
  bool CaseSensitive = false;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool RegularExpressions = false;
};

}  // namespace qorv
