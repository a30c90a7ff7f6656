#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameReplace;

// Replaces text in the new name: terms separated by "/" (each replaced in turn, "*" making wildcard patterns of
// all of them) or one regular expression. Both texts may hold tags.
class TBatchMethodReplace : public TMethodWithSettings<TBatchMethodReplace> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("replace", &TBatchMethodReplace::ReplaceText);
    v.Str("replacewith", &TBatchMethodReplace::ReplaceWith);
    v.Bool("casesensitive", &TBatchMethodReplace::CaseSensitive);
    v.Bool("regularexpressions", &TBatchMethodReplace::RegularExpressions);
    v.Enum("applyto", &TBatchMethodReplace::ApplyTo, ApplyToTable);
    v.Int("occurrence", &TBatchMethodReplace::Occurrence, 0);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "replace";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return ReplaceText + ":" + ReplaceWith; }

  std::string ReplaceText;
  std::string ReplaceWith;
  bool CaseSensitive = false;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool RegularExpressions = false;
  int Occurrence = 0;  // 0 every match, n > 0 only the n-th, negative none
};

// Helpers of the replacing methods.

// The search terms of a prepared search text: in regex mode the text alone; otherwise its terms, which "/" and
// "\" both separate (empty terms are kept and match nothing), and which are all wildcard patterns when the text
// holds a "*". Status is the first tag-validation failure of the terms, else 100.
struct TSearchTerms {
  std::vector<std::string> Terms;
  bool Wildcard = false;
  int Status = kStatusOK;
};
TSearchTerms MakeSearchTerms(std::string_view text, bool regularExpressions);
// A replacement typed with "\1" group references turned into the "$1" of the substitution template.
std::string BackslashGroupsToDollars(std::string_view replacement);

}  // namespace qorv
