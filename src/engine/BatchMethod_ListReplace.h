#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

extern const TResourceString rsMethodNameListReplace;

// Search/replacement pairs applied in order to the new name: line k of ReplaceText is replaced by line k of
// ReplaceWith. A search line is a plain text, a wildcard pattern (a "*" in any line makes every line one) or a
// regular expression; both sides may hold tags. Search lines without a replacement line are skipped.
class TBatchMethodListReplace : public TMethodWithSettings<TBatchMethodListReplace> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Lines("replace", &TBatchMethodListReplace::ReplaceText, TLinesJson::Array);
    v.Lines("replacewith", &TBatchMethodListReplace::ReplaceWith, TLinesJson::Array);
    v.Bool("casesensitive", &TBatchMethodListReplace::CaseSensitive);
    v.Bool("regularexpressions", &TBatchMethodListReplace::RegularExpressions);
    v.Enum("applyto", &TBatchMethodListReplace::ApplyTo, ApplyToTable);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "listreplace";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override;

  std::vector<std::string> ReplaceText;
  std::vector<std::string> ReplaceWith;
  bool CaseSensitive = false;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool RegularExpressions = false;
};

// A wildcard line split into its patterns at "\", blanks and control characters; a double-quoted piece may hold
// them ("" inside stands for one quote).
std::vector<std::string> SplitWildcardLine(std::string_view line);

}  // namespace qorv
