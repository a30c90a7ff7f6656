#pragma once
// Writes one metadata field into many files through ExifTool, row by row: each value that changed is written and
// read back to verify; and finds the fields such a batch can offer. The batch write dialog shows the fields, the
// rows and their results; the work itself knows no window.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qorv {

class TExifToolUtil;
class TRenInfo;

// The fields a batch over Items can offer: reads the ExifTool values of the items that have none loaded yet, in one
// run (none when every item has them), and gives the fields of "writeable.txt" that at least one item has, in
// alphabetical order without regard to letter case, each once as the first item to have it spells it. Raises what
// the read run and TExifToolUtil::GetWritableFields raise.
std::vector<std::string> ReadMetaDataWriteFields(std::span<TRenInfo* const> items, TExifToolUtil& exifTool);

// One file of the batch: its item, the field's value it has and the value it is to get.
struct TMetaDataWriteRow {
  TRenInfo* Item;
  std::string CurrentValue;
  std::string NewValue;
};

enum class TMetaDataWriteResult : std::uint8_t {
  Verified,     // written, and read back as written
  NotVerified,  // written, but read back otherwise
  Unchanged,    // the new value is the current one: not written
};

struct TMetaDataWriteCounts {
  int Processed = 0;
  int Ok = 0;
  int Unchanged = 0;
  int Errors = 0;
};

// What the loop tells the one who runs it, and asks.
class TMetaDataWriteEvents {
 public:
  virtual ~TMetaDataWriteEvents() = default;
  // Asked before every row: True ends the loop there.
  virtual bool Cancelled() = 0;
  virtual void RowStarted(std::size_t /*row*/) {}
  virtual void RowDone(std::size_t row, TMetaDataWriteResult result) = 0;
};

// Writes Field into each row's file, in order, until Events.Cancelled(): a row whose new value differs from its
// current one (compared exactly) is written, its item's ExifTool values are reloaded and the field is read back.
// An ExifTool error (the program missing, a failed run) raises and ends the loop at its row, without counts.
TMetaDataWriteCounts WriteMetaDataField(std::span<const TMetaDataWriteRow> rows, const std::string& field,
                                        TExifToolUtil& exifTool, TMetaDataWriteEvents& events);

}  // namespace qorv
