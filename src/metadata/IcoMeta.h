#pragma once
// Windows icons and cursors: the number of images and the largest and smallest image sizes of the directory.

#include "metadata/MetaData.h"

namespace qorv {

class TIcoMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
