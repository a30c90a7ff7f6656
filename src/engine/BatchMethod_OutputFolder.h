#pragma once

#include <string>

#include "engine/BatchMethod.h"

namespace qorv {

// The method the front ends own apart from the list: in move and copy batches it gives every item its new folder.
class TBatchMethodOutputFolder : public TBatchMethod {
 public:
  std::string GetDisplayName() const override { return {}; }
  // Every item gets OutputFolder evaluated for it; a relative result is taken from the item's own folder, with
  // "." and ".." resolved. No condition or checked flag is tested.
  void Apply(TRenInfoSpan items, bool testMode) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  std::string GetMethodName() const override { return "outputfolder"; }
  std::string GetTagText() const override { return OutputFolder; }
  void LoadFromJSON(const TJson& obj) override;
  TJson SaveToJSON() const override;

  std::string OutputFolder;
};

}  // namespace qorv
