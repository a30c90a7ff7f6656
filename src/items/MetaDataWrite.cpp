#include "items/MetaDataWrite.h"

#include "items/ExifToolUtil.h"
#include "items/RenInfo.h"

namespace qorv {

TMetaDataWriteCounts WriteMetaDataField(std::span<const TMetaDataWriteRow> rows, const std::string& field,
                                        TExifToolUtil& exifTool, TMetaDataWriteEvents& events) {
  TMetaDataWriteCounts counts;
  for (std::size_t i = 0; i < rows.size() && !events.Cancelled(); ++i) {
    const TMetaDataWriteRow& row = rows[i];
    ++counts.Processed;
    events.RowStarted(i);
    TMetaDataWriteResult result = TMetaDataWriteResult::Unchanged;
    if (row.NewValue == row.CurrentValue) {
      ++counts.Unchanged;
    } else {
      exifTool.WriteTag(row.Item->Filename(), field, row.NewValue);
      row.Item->ReloadExifToolMeta();
      const bool verified = row.Item->ExifToolValue(field) == row.NewValue;
      result = verified ? TMetaDataWriteResult::Verified : TMetaDataWriteResult::NotVerified;
      ++(verified ? counts.Ok : counts.Errors);
    }
    events.RowDone(i, result);
  }
  return counts;
}

}  // namespace qorv
