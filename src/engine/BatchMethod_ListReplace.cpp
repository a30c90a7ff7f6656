/*
 * Applies a list of search and replacement pairs to each selected item's text, a later pair
 * working on the result of the earlier ones. Apply first prepares and checks tags, and
 * SplitWildcardLine turns a wildcard line into pieces that become pairs of their own. Then both
 * sides are evaluated per item and replaced by expression, wildcard or plain text. The lists
 * search and with must stay equally long, as index k joins them.
 */
#include "engine/BatchMethod_ListReplace.h"

#include <algorithm>

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "engine/BatchRunContext.h"
#include "engine/BatchMethod_Replace.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameListReplace("lang.methodname_listreplace", "List replace");

namespace {

// The cast keeps UTF-8 bytes above 127 from being negative, and so blank, where char is signed. A
// null character counts as text.
bool IsBlankOrControl(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

bool HasWildcard(std::string_view s) { return s.find('*') != std::string_view::npos; }

}  // namespace

std::vector<std::string> SplitWildcardLine(std::string_view line) {
  constexpr char kDelimiter = '\\';
  constexpr char kQuote = '"';
  // The line "a b*"\c* gives two pieces, a b* and c*.
  std::vector<std::string> pieces;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && IsBlankOrControl(line[i])) ++i;
  };
  skipBlanks();
  while (i < line.size()) {
    std::string piece;
    if (line[i] == kQuote) {
      ++i;
      while (i < line.size()) {
        if (line[i] == kQuote) {
          if (i + 1 < line.size() && line[i + 1] == kQuote) {
            piece += kQuote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        piece += line[i++];
      }
    } else {
      const std::size_t start = i;
      while (i < line.size() && !IsBlankOrControl(line[i]) && line[i] != kDelimiter) ++i;
      // The piece is empty when a delimiter stands here, as at the second one in a*\\b*; that
      // delimiter is consumed below, so the loop still advances.
      piece.assign(line.substr(start, i - start));
    }
    pieces.push_back(std::move(piece));
    skipBlanks();
    if (i < line.size() && line[i] == kDelimiter) {
      // A delimiter as the last character adds an empty piece, which Apply skips as an empty
      // search text.
      if (i + 1 == line.size()) pieces.emplace_back();
      ++i;
      skipBlanks();
    }
  }
  return pieces;
}

std::string TBatchMethodListReplace::GetDisplayName() const { return ResStr(rsMethodNameListReplace); }

std::string TBatchMethodListReplace::GetTagText() const {
  return LinesToText(ReplaceText) + ":" + LinesToText(ReplaceWith);
}

void TBatchMethodListReplace::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  // Only whole pairs take part; the method's own lists stay as they are.
  const std::size_t pairCount = std::min(ReplaceText.size(), ReplaceWith.size());
  std::vector<std::string> search;
  std::vector<std::string> with;
  for (std::size_t k = 0; k < pairCount; ++k) {
    search.push_back(parser.PrepareTags(ReplaceText[k]));
    with.push_back(parser.PrepareTags(ReplaceWith[k]));
  }

  int status = TTagParser::ValidateTags(LinesToText(with));
  bool wildcard = false;
  if (status == kStatusOK) {
    if (RegularExpressions) {
      status = TTagParser::ValidateTags(LinesToText(search));
    } else {
      std::vector<std::string> splitSearch;
      std::vector<std::string> splitWith;
      for (std::size_t k = 0; k < search.size(); ++k) {
        if (!HasWildcard(search[k])) {
          // Kept whole: blanks and backslashes belong to a search text without "*".
          splitSearch.push_back(std::move(search[k]));
          splitWith.push_back(std::move(with[k]));
          continue;
        }
        for (std::string& piece : SplitWildcardLine(search[k])) {
          if (status == kStatusOK) status = TTagParser::ValidateTags(piece);
          splitSearch.push_back(std::move(piece));
          // Copied, not moved, since the next piece of the same line needs it too.
          splitWith.push_back(with[k]);
        }
      }
      search = std::move(splitSearch);
      with = std::move(splitWith);
      wildcard = std::any_of(search.begin(), search.end(), HasWildcard);
    }
  }

  // Made after the split, which can change the number of pairs, so that index k fits here as well.
  std::vector<TRegexCache> regexCaches(search.size());
  ForEachSelected(items, context.Progress, status, [&](TRenInfo& item, int index) {
    std::string text = GetWorkText(item, ApplyTo);
    for (std::size_t k = 0; k < search.size(); ++k) {
      const std::string e = parser.ParseTags(search[k], index, item);
      // Tags can give an empty search text for one item and not for another, hence the test per
      // item.
      if (e.empty()) continue;
      const std::string r = parser.ParseTags(with[k], index, item);
      if (RegularExpressions) {
        try {
          // If this throws, the assignment does not happen and text keeps the result of the
          // earlier pairs.
          text = regexCaches[k].Get(e, !CaseSensitive).ReplaceMatches(text, BackslashGroupsToDollars(r), true, 0);
        } catch (const ERegexError& error) {
          GiveRegexError(item, error);  // the other pairs still apply
        }
      } else if (wildcard) {
        text = ReplaceWildcardMatch(text, e, r, CaseSensitive);
      } else {
        text = ReplaceOccurrence(text, e, r, CaseSensitive, 0);
      }
    }
    SetWorkText(item, ApplyTo, text);
  });
}

}  // namespace qorv
