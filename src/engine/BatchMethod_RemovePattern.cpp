/*
 * Removes the matches of one or more search terms from the chosen name part of the selected items.
 * MakeSearchTerms splits the prepared pattern once, and the terms then run in order, each on the
 * text the previous one left.
 */
#include "engine/BatchMethod_RemovePattern.h"

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "engine/BatchRunContext.h"
#include "engine/BatchMethod_Replace.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameRemovePattern("lang.methodname_removepattern", "Remove pattern");

std::string TBatchMethodRemovePattern::GetDisplayName() const { return ResStr(rsMethodNameRemovePattern); }

void TBatchMethodRemovePattern::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string pattern = parser.PrepareTags(Pattern);
  const TSearchTerms terms = MakeSearchTerms(pattern, RegularExpressions);

  // One cache per term, at the same index as the term.
  std::vector<TRegexCache> regexCaches(terms.Terms.size());
  ForEachSelected(items, context.Progress, terms.Status, [&](TRenInfo& item, int index) {
    std::string text = GetWorkText(item, ApplyTo);
    for (std::size_t k = 0; k < terms.Terms.size(); ++k) {
      const std::string& term = terms.Terms[k];
      const std::string e = parser.ParseTags(term, index, item);
      // A term that evaluates to nothing for this item is skipped.
      if (e.empty()) continue;
      if (terms.Wildcard) {
        text = ReplaceWildcardMatch(text, e, "", CaseSensitive);
      } else if (RegularExpressions) {
        // The expression is the prepared term itself: its tags only decide whether it applies.
        try {
          text = regexCaches[k].Get(term, !CaseSensitive).Replace(text, "", 0, false);
        } catch (const ERegexError& error) {
          // The failed assignment leaves text as it was, and the remaining terms still run.
          GiveRegexError(item, error);
        }
      } else {
        text = ReplaceOccurrence(text, e, "", CaseSensitive, 0);
      }
    }
    SetWorkText(item, ApplyTo, text);
  });
}

}  // namespace qorv
