#pragma once

#include <string>

#include "core/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

extern const TResourceString rsMethodNameMove;

// Cuts a run of characters out of the name part and inserts it again at another position.
class TBatchMethodMove : public TBatchMethod {
 public:
  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "move"; }
  std::string GetTagText() const override { return MoveFrom + ":" + MoveTo + ":" + MoveCount; }
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  TApplyTo ApplyTo = TApplyTo::Name;
  // Each a number, a text to search for or a regular expression; tags allowed.
  std::string MoveFrom;   // where the run starts
  std::string MoveCount;  // its length, or a text up to which it runs
  std::string MoveTo;     // the target position
  bool Relative = false;  // plain mode: the target counts from the start of the run
  bool Backwards = false;  // positions count from the end
  bool RegularExpressions = false;

 private:
  void SetDefaultPositions();
};

}  // namespace qorv
