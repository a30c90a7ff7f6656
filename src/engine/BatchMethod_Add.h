#pragma once

#include <string>

#include "core/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

extern const TResourceString rsMethodNameAdd;

// Inserts a text into the new name at a position given as a number, a text to search for or a regular
// expression, counted from the start or from the end. Both texts may hold tags.
class TBatchMethodAdd : public TBatchMethod {
 public:
  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "add"; }
  std::string GetTagText() const override { return Position + ":" + AddText; }
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  std::string Position;  // a load that leaves it empty makes it "1"
  std::string AddText;
  bool Backwards = false;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool RegularExpressions = false;
};

}  // namespace qorv
