#pragma once
// Matroska and WebM files: their EBML elements from the start of the file up to the first cluster. Stored are the
// document type, the segment information (date, title, muxing and writing applications, duration), the first
// track's type, language and picture size, and the simple tags.

#include "metadata/MetaData.h"

namespace qorv {

class TMatroskaMeta : public TMetaData {
 public:
  // Raises Exception "Invalid ElementSize: " and the size for a float element that is neither 0, 4 nor 8 bytes.
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
