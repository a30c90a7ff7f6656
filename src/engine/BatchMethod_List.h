#pragma once

#include <string>
#include <vector>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameList;

// Gives the item at position i the text of line i (tags allowed); items past the last line keep their names.
// It tests no condition.
class TBatchMethodList : public TMethodWithSettings<TBatchMethodList> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Enum("applyto", &TBatchMethodList::ApplyTo, ApplyToTable);
    v.Lines("newnames", &TBatchMethodList::NewNames, TLinesJson::Text);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "list";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override;

  std::vector<std::string> NewNames;
  TApplyTo ApplyTo = TApplyTo::Name;
};

}  // namespace qorv
