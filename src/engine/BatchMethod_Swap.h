#pragma once

#include <string>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameSwap;

// Exchanges the text before and after the n-th occurrence of a separator: 'John - Smith' becomes 'Smith - John'.
class TBatchMethodSwap : public TMethodWithSettings<TBatchMethodSwap> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("separator", &TBatchMethodSwap::Separator);
    v.Enum("applyto", &TBatchMethodSwap::ApplyTo, ApplyToTable);
    v.Int("occurrence", &TBatchMethodSwap::Occurrence, 0);
  }

  std::string GetDisplayName() const override;
  // Works only on items whose status is exactly 100. An Occurrence below 1 becomes 1 for good.
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "swap";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return {}; }

  TApplyTo ApplyTo = TApplyTo::Name;
  std::string Separator;  // matched with letter case
  int Occurrence = 0;     // from 1
};

}  // namespace qorv
