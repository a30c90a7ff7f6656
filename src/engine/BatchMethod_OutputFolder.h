#pragma once

#include <string>

#include "engine/MethodSettings.h"

namespace qorv {

// The method the front ends own apart from the list: in move and copy batches it gives every item its new folder.
class TBatchMethodOutputFolder : public TMethodWithSettings<TBatchMethodOutputFolder> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("outputfolder", &TBatchMethodOutputFolder::OutputFolder);
  }

  std::string GetDisplayName() const override { return {}; }
  // Every item gets OutputFolder evaluated for it; a relative result is taken from the item's own folder, with
  // the "." and ".." of the text resolved. A folder name that tags make is never "." or "..", so that values
  // never lead out of the folders the text fixes. No condition or checked flag is tested.
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  std::string GetMethodName() const override { return "outputfolder"; }
  std::string GetTagText() const override { return OutputFolder; }

  std::string OutputFolder;
};

}  // namespace qorv
