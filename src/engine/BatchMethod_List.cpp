/*
 * Pairs items with lines by position: Apply prepares the tags of the needed lines in a first pass,
 * then evaluates the valid ones for their items and writes the results to the part chosen by
 * ApplyTo.
 */
#include "engine/BatchMethod_List.h"

#include <algorithm>

#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameList("lang.methodname_list", "List");

std::string TBatchMethodList::GetDisplayName() const { return ResStr(rsMethodNameList); }

std::string TBatchMethodList::GetTagText() const { return LinesToText(NewNames); }

void TBatchMethodList::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::size_t count = std::min(items.size(), NewNames.size());
  // Every line is prepared before any is evaluated, so that <Rand> values differ across the items.
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) lines.push_back(parser.PrepareTags(NewNames[i]));
  for (std::size_t i = 0; i < count; ++i) {
    context.Progress.Item(i);
    TRenInfo& item = *items[i];
    // Lines are checked singly, so a bad tag in the third line marks the third item alone. A valid
    // line sets the code to OK.
    item.SetErrorCode(TTagParser::ValidateTags(NewNames[i]));
    if (item.ErrorCode() == kStatusOK)
      SetNewNamePart(item, ApplyTo, parser.ParseTags(lines[i], static_cast<int>(i), item));
  }
}

}  // namespace qorv
