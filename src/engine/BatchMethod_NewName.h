#pragma once

#include <string>

#include "core/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

extern const TResourceString rsMethodNameNewName;

// Replaces the name, the extension or both by a mask of tags evaluated for each item.
class TBatchMethodNewName : public TBatchMethod {
 public:
  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "newname"; }
  std::string GetTagText() const override { return Mask; }
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  std::string Mask;  // an empty mask changes nothing
  TApplyTo ApplyTo = TApplyTo::Name;
  int TagPage = 0;  // the editor's last page of the tag list; kept with the method only
};

}  // namespace qorv
