#pragma once
// IPTC-IIM data sets (marker 0x1C, record, data set number, 16-bit big-endian length, data), named by their record
// and number ("Keywords", "By-line", "DateCreated" ...). Numbers, dates, times and a few codes become text;
// repeated data sets are joined with ", ". Texts are US-ASCII unless record 1 says UTF-8 (data set 1:90).

#include "metadata/MetaData.h"

namespace qorv {

class TIptc : public TMetaData {
 public:
  // Reads to the end of the stream, from the first data set or from a 12-byte Photoshop resource header that
  // precedes it.
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
