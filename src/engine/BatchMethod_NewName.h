#pragma once

#include <string>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameNewName;

// Replaces the name, the extension or both by a mask of tags evaluated for each item.
class TBatchMethodNewName : public TMethodWithSettings<TBatchMethodNewName> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("mask", &TBatchMethodNewName::Mask);
    v.Int("tagpage", &TBatchMethodNewName::TagPage, 0);
    v.Enum("applyto", &TBatchMethodNewName::ApplyTo, ApplyToTable);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "newname";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return Mask; }

  std::string Mask;  // an empty mask changes nothing
  TApplyTo ApplyTo = TApplyTo::Name;
  int TagPage = 0;  // the editor's last page of the tag list; kept with the method only
};

}  // namespace qorv
