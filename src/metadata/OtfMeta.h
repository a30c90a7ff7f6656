#pragma once
// OpenType and TrueType fonts: the records of the naming table, each stored under the key of its name ID
// ("FontFamily", "Copyright" ...). A key keeps its first record, so the table's order (Unicode, Macintosh,
// Windows) decides between platforms. Font collections are not read.

#include "metadata/MetaData.h"

namespace qorv {

class TOtfMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void ReadNamingTable(TMetaStream& table);
};

}  // namespace qorv
