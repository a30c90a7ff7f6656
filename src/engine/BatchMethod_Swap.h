#pragma once

#include <string>

#include "core/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

extern const TResourceString rsMethodNameSwap;

// Exchanges the text before and after the n-th occurrence of a separator: 'John - Smith' becomes 'Smith - John'.
class TBatchMethodSwap : public TBatchMethod {
 public:
  std::string GetDisplayName() const override;
  // Works only on items whose status is exactly 100. An Occurrence below 1 becomes 1 for good.
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "swap"; }
  std::string GetTagText() const override { return {}; }
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  TApplyTo ApplyTo = TApplyTo::Name;
  std::string Separator;  // matched with letter case
  int Occurrence = 0;     // from 1
};

}  // namespace qorv
