/*
 * Gives each selected item a new name part by evaluating a tag mask for it.
 */
#include "engine/BatchMethod_NewName.h"

#include <fmt/format.h>

#include "items/RenInfo.h"
#include "base/Stuff_Numbers.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameNewName("lang.methodname_newname", "New Name");

std::string TBatchMethodNewName::GetDisplayName() const { return ResStr(rsMethodNameNewName); }

void TBatchMethodNewName::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string mask = parser.PrepareTags(Mask);
  // Preparing and checking happen once for the whole run; ForEachSelected takes the status, and
  // only the evaluation is repeated per item.
  const int status = TTagParser::ValidateTags(mask);
  ForEachSelected(items, context.Progress, status, [&](TRenInfo& item, int index) {
    if (!mask.empty()) SetNewNamePart(item, ApplyTo, parser.ParseTags(mask, index, item));
  });
}

}  // namespace qorv
