#pragma once
// Windows executables (PE32 and PE32+): the version strings of their version resource (product, versions,
// company, description). The resource is found through the sections by our own reader, so any system reads it.

#include "metadata/MetaData.h"

namespace qorv {

class TExeMeta : public TMetaData {
 public:
  // A file that is no PE image, or has no version resource, stores nothing. Damaged structures end the reading
  // without values; they raise nothing beyond the stream's read error.
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
