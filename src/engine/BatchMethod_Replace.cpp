/*
 * Splits a prepared search text into terms and replaces them in the chosen name part of each
 * selected item. Apply prepares both texts and validates their tags once, before the loop; each
 * item then evaluates the tags anew, since their values may differ per item. The evaluated term
 * goes to the regex, wildcard or plain replacement, and the text is written back after the last
 * term.
 */
#include "engine/BatchMethod_Replace.h"

#include <fmt/format.h>

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameReplace("lang.methodname_replace", "Replace");

TSearchTerms MakeSearchTerms(std::string_view text, bool regularExpressions) {
  TSearchTerms result;
  if (regularExpressions) {
    result.Terms.emplace_back(text);
  } else {
    result.Wildcard = text.find('*') != std::string_view::npos;
    std::string term;
    for (char c : text) {
      if (c == '/' || c == '\\') {
        result.Terms.push_back(std::move(term));
        term.clear();
      } else {
        term += c;
      }
    }
    // The last term has no separator behind it; "a/" therefore gives "a" and an empty term.
    result.Terms.push_back(std::move(term));
  }
  for (const std::string& term : result.Terms) {
    result.Status = TTagParser::ValidateTags(term);
    if (result.Status != kStatusOK) break;
  }
  return result;
}

std::string BackslashGroupsToDollars(std::string_view replacement) {
  std::string out(replacement);
  // The bound keeps the look-ahead inside the text, so a trailing backslash stays as it is.
  for (std::size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '\\' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '$';
  return out;
}

std::string TBatchMethodReplace::GetDisplayName() const { return ResStr(rsMethodNameReplace); }

void TBatchMethodReplace::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string search = parser.PrepareTags(ReplaceText);
  const std::string with = parser.PrepareTags(ReplaceWith);
  const TSearchTerms terms = MakeSearchTerms(search, RegularExpressions);
  int status = TTagParser::ValidateTags(with);
  if (status == kStatusOK) status = terms.Status;

  TRegexCache regexCache;  // regex mode has a single term
  ForEachSelected(items, context.Progress, status, [&](TRenInfo& item, int index) {
    std::string text = GetWorkText(item, ApplyTo);
    // Terms build on each other's output: with search "a/b" and replacement "bc", "a" becomes "bc"
    // and then "bcc".
    for (const std::string& term : terms.Terms) {
      const std::string e = parser.ParseTags(term, index, item);
      if (e.empty()) continue;
      const std::string r = parser.ParseTags(with, index, item);
      if (RegularExpressions) {
        try {
          text = regexCache.Get(e, !CaseSensitive).ReplaceMatches(text, BackslashGroupsToDollars(r), true, Occurrence);
        } catch (const ERegexError& error) {
          // This item only: the next one may evaluate the expression's tags to something valid.
          GiveRegexError(item, error);
          // Leaves before SetWorkText, so replacements made so far are not written back.
          return;
        }
      } else if (terms.Wildcard) {
        text = ReplaceWildcardMatch(text, e, r, CaseSensitive);
      } else {
        text = ReplaceOccurrence(text, e, r, CaseSensitive, Occurrence);
      }
    }
    SetWorkText(item, ApplyTo, text);
  });
}

}  // namespace qorv
