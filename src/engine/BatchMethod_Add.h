#pragma once

#include <string>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameAdd;

// Inserts a text into the new name at a position given as a number, a text to search for or a regular
// expression, counted from the start or from the end. Both texts may hold tags.
class TBatchMethodAdd : public TMethodWithSettings<TBatchMethodAdd> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("position", &TBatchMethodAdd::Position, {.IfEmpty = "1"});
    v.Str("add", &TBatchMethodAdd::AddText);
    v.Bool("backwards", &TBatchMethodAdd::Backwards);
    v.Enum("applyto", &TBatchMethodAdd::ApplyTo, ApplyToTable);
    v.Bool("regularexpressions", &TBatchMethodAdd::RegularExpressions);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "add";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return Position + ":" + AddText; }

  std::string Position;  // a load that leaves it empty makes it "1"
  std::string AddText;
  bool Backwards = false;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool RegularExpressions = false;
};

}  // namespace qorv
