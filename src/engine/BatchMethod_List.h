#pragma once

#include <string>
#include <vector>

#include "core/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

extern const TResourceString rsMethodNameList;

// Gives the item at position i the text of line i (tags allowed); items past the last line keep their names.
// It tests no condition.
class TBatchMethodList : public TBatchMethod {
 public:
  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "list"; }
  std::string GetTagText() const override;
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  std::vector<std::string> NewNames;
  TApplyTo ApplyTo = TApplyTo::Name;
};

}  // namespace qorv
