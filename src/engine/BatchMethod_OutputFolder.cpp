#include "engine/BatchMethod_OutputFolder.h"

#include "base/Paths.h"
#include "items/RenInfo.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

void TBatchMethodOutputFolder::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string folder = parser.PrepareTags(OutputFolder);
  const int status = TTagParser::ValidateTags(folder);
  for (std::size_t i = 0; i < items.size(); ++i) {
    context.Progress.Item(i);
    TRenInfo& item = *items[i];
    if (status != kStatusOK) {
      GiveStatusBelowError(item, status);
      continue;
    }
    const std::string target = UserPathToSlashes(parser.ParseTags(folder, static_cast<int>(i), item));
    item.NewPath = NormalizePath(IsAbsolutePath(target) ? target : std::string(item.Path()) + target);
  }
}

}  // namespace qorv
