/*
 * Prepares and checks the tags of the inserted text and of the position once, then finds the
 * position in each selected item's work text and inserts the evaluated text there. A bad
 * expression gives its item an error, and the insertion is skipped.
 */
#include "engine/BatchMethod_Add.h"

#include <algorithm>
#include <cstdint>

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/Stuff_Positions.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameAdd("lang.methodname_add", "Add");

std::string TBatchMethodAdd::GetDisplayName() const { return ResStr(rsMethodNameAdd); }

void TBatchMethodAdd::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string added = parser.PrepareTags(AddText);
  const std::string position = parser.PrepareTags(Position);
  int status = TTagParser::ValidateTags(added);
  if (status == kStatusOK) status = TTagParser::ValidateTags(position);

  ForEachSelected(items, context.Progress, status, [&](TRenInfo& item, int index) {
    std::string text = GetWorkText(item, ApplyTo);
    int pos = 0;
    try {
      pos = GetPosition(parser, text, position, index, 1, item, false, Backwards, RegularExpressions);
    } catch (const ERegexError& error) {
      GiveRegexError(item, error);
      return;
    }
    const std::string value = parser.ParseTags(added, index, item);
    // A count from the end that passes the start by one gives 0 as well: in front, as any larger count.
    const bool pastStart = pos < 0 || (pos == 0 && Backwards && !RegularExpressions && IsDigits(position));
    // Positions count characters from 1. In "abc", position 4 exceeds the length 3 and appends,
    // while 3 inserts before the "c". A position of 0 changes nothing, unless a number counted
    // from the end or a regular expression gave it; then the value goes in front.
    if (std::int64_t{pos} > static_cast<std::int64_t>(Utf8Length(text)))
      text += value;
    else if (pastStart)
      text = Backwards ? value + text : text + value;
    else if (pos > 0)
      text = Utf8Insert(text, value, pos);
    else if (RegularExpressions)  // nothing matched: in front
      text = value + text;
    SetWorkText(item, ApplyTo, text);
  });
}

}  // namespace qorv
