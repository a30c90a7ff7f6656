#pragma once

#include <string>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameMove;

// Cuts a run of characters out of the name part and inserts it again at another position.
class TBatchMethodMove : public TMethodWithSettings<TBatchMethodMove> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("movefrom", &TBatchMethodMove::MoveFrom, {.IfEmpty = "1"});
    v.Str("movecount", &TBatchMethodMove::MoveCount, {.IfEmpty = "1"});
    v.Str("moveto", &TBatchMethodMove::MoveTo, {.IfEmpty = "1"});
    v.Bool("relative", &TBatchMethodMove::Relative);
    v.Bool("backwards", &TBatchMethodMove::Backwards);
    v.Enum("applyto", &TBatchMethodMove::ApplyTo, ApplyToTable);
    v.Bool("regularexpressions", &TBatchMethodMove::RegularExpressions);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "move";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return MoveFrom + ":" + MoveTo + ":" + MoveCount; }

  TApplyTo ApplyTo = TApplyTo::Name;
  // Each a number, a text to search for or a regular expression; tags allowed.
  std::string MoveFrom;   // where the run starts
  std::string MoveCount;  // its length, or a text up to which it runs
  std::string MoveTo;     // the target position
  bool Relative = false;  // plain mode: the target counts from the start of the run
  bool Backwards = false;  // positions count from the end
  bool RegularExpressions = false;
};

}  // namespace qorv
