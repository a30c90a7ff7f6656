#pragma once
// What the two CSV imports make of a parsed file, below their dialogs: the name import's rows, each original looked
// up on disk beside its new name, and the data import's rows, which become the items' values for the <Csv:X> tag.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/StatusCodes.h"
#include "items/Csv.h"

namespace qorv {

class TRenInfo;

// How the name import reads its file.
struct TCsvNameOptions {
  std::string Delimiter = ";";
  bool Header = false;
  int OriginalColumn = 1;  // 1-based
  int NewColumn = 2;       // 1-based; 0: no new names
  std::string BaseFolder;  // put before originals without a folder part
  bool FolderMode = false;  // originals are folders
};

// The name import's rows over a parsed file. A row keeps only its status and check box; its texts are read from the
// table, so that a file of millions of empty lines costs a few bytes a line.
class TCsvNames {
 public:
  TCsvNames() = default;
  // Looks each original up on disk; nullopt when Progress (told now and then) stopped it.
  static std::optional<TCsvNames> Make(TCsvTable table, const TCsvNameOptions& options,
                                       const TCsvProgress& progress = {});

  std::size_t Count() const { return rows_.size(); }
  std::string Original(std::size_t row) const;  // the field as the file gives it
  std::string NewName(std::size_t row) const;   // the new-name field's last part
  std::string FullPath(std::size_t row) const;  // where the original is looked up; "" without an original
  int Status(std::size_t row) const { return rows_[row].Status; }  // 100 found, 107 missing, 102 a zero byte, 0
  // Rows with an original and without a zero byte; they start checked.
  bool Checkable(std::size_t row) const { return Status(row) == kStatusOK || Status(row) == kStatusSourceMissing; }
  bool Checked(std::size_t row) const { return rows_[row].Checked; }
  void SetChecked(std::size_t row, bool checked);
  std::size_t CheckedCount() const { return checked_; }

 private:
  struct TRow {
    std::int16_t Status = 0;
    bool Checked = false;
  };
  std::string_view Field(std::size_t row, int column) const;
  TCsvTable table_;
  TCsvNameOptions options_;
  std::vector<TRow> rows_;
  std::size_t checked_ = 0;
};

inline constexpr int kMaxCsvColumns = 2048;

// The data import's rows: the table's lines from the first data line on, up to a line with too many columns.
struct TCsvDataTable {
  std::vector<std::string> Captions;  // one per field of the first line
  TCsvTable Table;
  std::size_t FirstRow = 0;  // 1 when the first line is a header
  std::size_t RowCount = 0;
  std::vector<std::string> Row(std::size_t n) const { return Table.Row(FirstRow + n); }
};

// Takes the parsed file into Table: the first line makes the columns ("1", or "1: field" as a header). A line of
// more than kMaxCsvColumns fields raises "Too many columns"; the rows before it stay in Table.
void ParseCsvData(TCsvTable parsed, bool header, TCsvDataTable& table);

// Item n gets row n's fields as its values, in column order, as far as both go: the items after the last row keep
// the values they had, the rows after the last item are left out.
void AssignCsvData(std::span<TRenInfo* const> items, const TCsvDataTable& table);

}  // namespace qorv
