/*
 * Moves a run of characters within the text of each item that meets the condition. Apply checks
 * the tags of start, target and length once, then resolves all three against the unchanged text,
 * and MoveRun cuts the run out and puts it back at the target.
 */
#include "engine/BatchMethod_Move.h"

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/Stuff_Positions.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameMove("lang.methodname_move", "Move");

namespace {

// Positions and lengths in characters, from 1.
std::string MoveRun(const std::string& s, int from, int count, int to, bool backwards) {
  if (backwards && to < 1) to = 1;
  if (from < 1 || count < 1 || to < 1) return s;
  if (backwards) {
    // In "abcdef", from 5 and count 2 give from 4, the run "de".
    from = from - count + 1;  // the run ends at the found position
    to = to - count + 1;
  }
  // A run reaching before the text is cut where the text begins, so that the piece taken is the piece deleted.
  if (from < 1) {
    // Counting backwards, from 2 and count 4 gave -1 above; count becomes 2 here, and the run is
    // characters 1 and 2.
    count += from - 1;
    from = 1;
    if (count < 1) return s;
  }
  const std::string piece = Utf8Copy(s, from, count);
  // A target behind the run shifts when the run is deleted. In "abcdefgh", from 1, count 2 and
  // target 5 give 4 and the result "cdeabfgh": the run follows the "e" that was fifth. The sum is
  // widened so that it cannot overflow.
  if (static_cast<long long>(from) + count < to) to = to - static_cast<int>(Utf8Length(piece)) + 1;
  const std::string rest = Utf8Delete(s, from, count);
  if (to >= static_cast<long long>(Utf8Length(rest))) return rest + piece;
  return Utf8Insert(rest, piece, to);  // before the character at To; in front for a To below 1
}

}  // namespace

std::string TBatchMethodMove::GetDisplayName() const { return ResStr(rsMethodNameMove); }

void TBatchMethodMove::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string from = parser.PrepareTags(MoveFrom);
  const std::string to = parser.PrepareTags(MoveTo);
  const std::string count = parser.PrepareTags(MoveCount);
  int status = TTagParser::ValidateTags(from);
  if (status == kStatusOK) status = TTagParser::ValidateTags(to);
  if (status == kStatusOK) status = TTagParser::ValidateTags(count);
  for (std::size_t i = 0; i < items.size(); ++i) {
    context.Progress.Item(i);
    TRenInfo& item = *items[i];
    // Tested before the status, so items the condition rejects get no tag error.
    if (!Condition.Matches(item)) continue;
    if (status != kStatusOK) {
      item.SetErrorCode(status);
      continue;
    }
    const int index = static_cast<int>(i);
    const std::string work = GetWorkText(item, ApplyTo);
    try {
      const int fromPos = GetPosition(parser, work, from, index, 1, item, false, Backwards, RegularExpressions);
      // The search for a relative target begins at the found start; regular expressions begin at
      // 1.
      const int toStart = Relative && !RegularExpressions ? fromPos : 1;
      const int toPos = GetPosition(parser, work, to, index, toStart, item, false, Backwards, RegularExpressions);
      const int length = GetPosition(parser, work, count, index, fromPos, item, true, Backwards, RegularExpressions);
      SetWorkText(item, ApplyTo, MoveRun(work, fromPos, length, toPos, Backwards));
    } catch (const ERegexError& e) {
      GiveRegexError(item, e);
      SetWorkText(item, ApplyTo, work);
    }
  }
}

}  // namespace qorv
