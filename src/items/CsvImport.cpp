/*
 * Prepares parsed CSV tables for the name import and the data import. TCsvNames::Make keeps the
 * table, looks each original up on disk and stores a status per row; the texts are read later
 * through Field, which hides the header line and the 1-based columns. For the data import,
 * ParseCsvData must fill the table before AssignCsvData copies its rows to the items.
 */
#include "items/CsvImport.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

// Both separators count, so a list written elsewhere with backslashes still names its folders.
bool HasFolderPart(std::string_view path) { return path.find_first_of("/\\") != std::string_view::npos; }

std::string LastPart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<TCsvNames> TCsvNames::Make(TCsvTable table, const TCsvNameOptions& options,
                                         const TCsvProgress& progress) {
  static constexpr std::size_t kProgressRows = 4096;
  TCsvNames names;
  names.table_ = std::move(table);
  names.options_ = options;
  std::string& base = names.options_.BaseFolder;
  // FullPath joins by plain concatenation, so the stored folder needs its slash: "/data" becomes
  // "/data/". An empty one stays empty, or bare names would be looked up in the root.
  if (!base.empty() && !base.ends_with('/')) base += '/';
  const std::size_t first = options.Header ? 1 : 0;
  // The comparison keeps the unsigned subtraction from wrapping when a header is expected but the
  // table is empty.
  const std::size_t count = names.table_.RowCount() > first ? names.table_.RowCount() - first : 0;
  names.rows_.resize(count);
  for (std::size_t row = 0; row < count; ++row) {
    // First asked at row 4095, so a shorter list runs through without a report.
    if (progress && row % kProgressRows == kProgressRows - 1 && !progress(row, count)) return std::nullopt;
    TRow& entry = names.rows_[row];
    const std::string_view original = names.Field(row, options.OriginalColumn);
    // A zero byte would cut the path or the new name short, so that they named another file: such a row cannot
    // be imported. Without an original there is nothing to rename; the base folder alone must never become an
    // item.
    if (original.find('\0') != std::string_view::npos ||
        names.Field(row, options.NewColumn).find('\0') != std::string_view::npos) {
      entry.Status = kStatusInvalidChar;
    } else if (!original.empty()) {
      const std::string path = names.FullPath(row);
      const bool found = options.FolderMode ? IsDirectory(path) : IsRegularFile(path);
      entry.Status = static_cast<std::int16_t>(found ? kStatusOK : kStatusSourceMissing);
      entry.Checked = true;
      ++names.checked_;
    }
  }
  return names;
}

// With a header, row 0 and column 2 read the table's row 1, cell 1.
std::string_view TCsvNames::Field(std::size_t row, int column) const {
  if (column < 1) return {};
  return table_.Cell(row + (options_.Header ? 1 : 0), static_cast<std::size_t>(column - 1));
}

std::string TCsvNames::Original(std::size_t row) const { return std::string(Field(row, options_.OriginalColumn)); }

std::string TCsvNames::NewName(std::size_t row) const { return LastPart(std::string(Field(row, options_.NewColumn))); }

std::string TCsvNames::FullPath(std::size_t row) const {
  std::string original = Original(row);
  if (original.empty() || HasFolderPart(original)) return original;
  return options_.BaseFolder + original;
}

void TCsvNames::SetChecked(std::size_t row, bool checked) {
  // Leaving unchanged rows alone keeps checked_ equal to the number of checked rows.
  if (!Checkable(row) || rows_[row].Checked == checked) return;
  rows_[row].Checked = checked;
  checked ? ++checked_ : --checked_;
}

void ParseCsvData(TCsvTable parsed, bool header, TCsvDataTable& table) {
  table = {};
  table.Table = std::move(parsed);
  const TCsvTable& lines = table.Table;
  // Counts the leading lines within the column limit and stops at the first wider one.
  std::size_t end = 0;
  while (end < lines.RowCount() && lines.CellCount(end) <= kMaxCsvColumns) ++end;
  if (end > 0)
    for (std::size_t c = 0; c < lines.CellCount(0); ++c)
      table.Captions.push_back(header ? fmt::format("{}: {}", c + 1, lines.Cell(0, c)) : std::to_string(c + 1));
  table.FirstRow = header ? 1 : 0;
  // With a header and the fourth line too wide, end is 3 and two data rows remain.
  table.RowCount = end > table.FirstRow ? end - table.FirstRow : 0;
  // Raised last, so that the caller finds the rows before the wide line ready in table.
  if (end < lines.RowCount())
    throw Exception(fmt::format("Too many columns: {}. Maximum is {}", lines.CellCount(end), kMaxCsvColumns));
}

void AssignCsvData(std::span<TRenInfo* const> items, const TCsvDataTable& table) {
  const std::size_t count = std::min(items.size(), table.RowCount);
  for (std::size_t n = 0; n < count; ++n) items[n]->Extra().ListValues = table.Row(n);
}

}  // namespace qorv
