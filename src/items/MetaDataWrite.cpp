/*
 * Collects the field names that the items' ExifTool values share with the writable list, and
 * writes one field file by file with a check after each write. Both functions rely on the values
 * cached in the items: the first fills them where needed, the second discards them after a write
 * so that the check sees the file.
 */
#include "items/MetaDataWrite.h"

#include <algorithm>

#include "base/Utf8.h"
#include "items/ExifToolUtil.h"
#include "items/RenInfo.h"

namespace qorv {

namespace {

bool LessNoCase(const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); }

}  // namespace

std::vector<std::string> ReadMetaDataWriteFields(std::span<TRenInfo* const> items, TExifToolUtil& exifTool) {
  // Values that an item already has are not read again; with all of them there, ExifTool is not needed yet.
  if (std::any_of(items.begin(), items.end(), [](const TRenInfo* item) { return !item->FExifToolLoaded; }))
    exifTool.ReadItems(items);
  std::vector<std::string> writable = TExifToolUtil::GetWritableFields();
  std::sort(writable.begin(), writable.end(), LessNoCase);
  std::vector<std::string> fields;
  for (TRenInfo* item : items)
    for (const std::string& pair : item->GetExifToolValues().ToNameValueList())
      fields.push_back(pair.substr(0, pair.find('=')));
  // Stable, so spellings that differ only in case stay in item order and the next line keeps the
  // first: "Artist" before "ARTIST" leaves "Artist". It must come first, as std::unique drops only
  // neighbours.
  std::stable_sort(fields.begin(), fields.end(), LessNoCase);
  fields.erase(std::unique(fields.begin(), fields.end(), SameTextAscii), fields.end());
  // The binary search needs the list sorted by this same comparison.
  std::erase_if(fields, [&writable](const std::string& name) {
    return !std::binary_search(writable.begin(), writable.end(), name, LessNoCase);
  });
  return fields;
}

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
      // Without the reload the check would compare with the value cached before the write.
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
