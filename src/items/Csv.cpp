/*
 * Writes rows as delimited lines and reads delimited text back. Reading takes two steps:
 * CsvReadText turns a file's bytes into UTF-8, then TCsvTable::Parse walks that text once, filling
 * one string with the cells' texts and two index lists with where cells end and rows begin.
 * CellCount, Cell and Row work out their answers from these lists. A view from Cell points into
 * the table's string, so it must not outlive the table.
 */
#include "items/Csv.h"

#include "base/Errors.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "metadata/MetaStreamUtils.h"
#include "platform/AtomicFile.h"

namespace qorv {

namespace {

// Utf8Next moves pos past the code point it reads, so pos must then be at the end: "ab" stops at 1
// of 2 and fails.
bool IsOneCodePoint(std::string_view text) {
  std::size_t pos = 0;
  return !text.empty() && Utf8Next(text, pos) != kInvalidCodePoint && pos == text.size();
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool NeedsQuotes(std::string_view cell, const TCsvFormat& format) {
  if (cell.find(format.Delimiter) != std::string_view::npos || cell.find(format.Quote) != std::string_view::npos)
    return true;
  for (std::size_t pos = 0; pos < cell.size();) {
    const char32_t cp = Utf8Next(cell, pos);
    // A line break or other control character would end the row or be lost on the way back.
    if (cp == ' ' || IsControl(cp)) return true;
  }
  return false;
}

}  // namespace

std::string CsvFormatRow(const std::vector<std::string>& cells, const TCsvFormat& format) {
  if (!IsOneCodePoint(format.Delimiter)) throw Exception("The CSV delimiter must be one character");
  if (!format.Quote.empty() && !IsOneCodePoint(format.Quote))
    throw Exception("The CSV quotation character must be one character or none");
  if (format.Quote == format.Delimiter) throw Exception("The CSV delimiter and quotation character must differ");
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += format.Delimiter;
    const std::string& cell = cells[i];
    // The empty test must come first: a search for an empty string matches at 0, so NeedsQuotes
    // would say yes to every cell.
    if (format.Quote.empty() || !(format.QuoteAll || NeedsQuotes(cell, format))) {
      line += cell;
      continue;
    }
    line += format.Quote;
    line += ReplaceOccurrence(cell, format.Quote, format.Quote + format.Quote, true, 0);
    line += format.Quote;
  }
  return line;
}

namespace {
// Far beyond any list of names; a larger file is refused before it fills the memory.
constexpr std::size_t kMaxCsvBytes = std::size_t(1) << 28;
}  // namespace

std::string CsvReadText(const std::string& fileName, TCsvEncoding encoding) {
  std::string bytes = ReadWholeFile(fileName, kMaxCsvBytes);
  switch (encoding) {
    case TCsvEncoding::Utf16:
      if (bytes.starts_with("\xFE\xFF")) return DecodeUTF16(std::string_view(bytes).substr(2), true);
      return DecodeUTF16(std::string_view(bytes).substr(bytes.starts_with("\xFF\xFE") ? 2 : 0), false);
    case TCsvEncoding::Ansi:
      return AnsiToUtf8Converter().ToUtf8(bytes);
    case TCsvEncoding::Ascii:
      return DecodeUsAscii(bytes);
    default:
      bytes.erase(0, Utf8BomLength(bytes));
      return bytes;
  }
}

std::optional<TCsvTable> TCsvTable::Parse(std::string_view text, std::string_view delimiter,
                                          const TCsvProgress& progress) {
  static constexpr std::size_t kProgressStep = std::size_t(1) << 20;
  // The cells never outgrow the text, which stays below 4 GiB even when a file of 256 MiB grows by decoding, so
  // 32-bit indexes hold every cell.
  TCsvTable table;
  table.cells_.reserve(text.size());
  const std::size_t size = text.size();
  const auto atLineEnd = [&](std::size_t pos) { return text[pos] == '\r' || text[pos] == '\n'; };
  // An empty delimiter matches nowhere, so each line becomes one cell and delimiter[0] is not
  // read.
  const auto atDelimiter = [&](std::size_t pos) {
    return !delimiter.empty() && text[pos] == delimiter[0] && text.substr(pos, delimiter.size()) == delimiter;
  };
  std::size_t pos = 0, nextReport = kProgressStep;
  while (pos < size) {
    if (progress && pos >= nextReport) {
      if (!progress(pos, size)) return std::nullopt;
      nextReport = pos + kProgressStep;
    }
    table.rowStarts_.push_back(static_cast<std::uint32_t>(table.cellEnds_.size()));
    for (;;) {
      if (pos < size && text[pos] == '"') {
        // A quoted part also stops at the line's end, so a missing closing quote cannot swallow
        // the rows after it.
        for (++pos; pos < size && !atLineEnd(pos); ++pos) {
          if (text[pos] != '"') {
            table.cells_ += text[pos];
          } else if (pos + 1 < size && text[pos + 1] == '"') {
            table.cells_ += '"';
            ++pos;
          } else {
            ++pos;
            break;
          }
        }
      }
      // After a quoted part pos stands behind the closing quote, so "a"b gives ab.
      const std::size_t start = pos;
      while (pos < size && !atLineEnd(pos) && !atDelimiter(pos)) ++pos;
      table.cells_.append(text.substr(start, pos - start));
      table.cellEnds_.push_back(static_cast<std::uint32_t>(table.cells_.size()));
      if (pos >= size || atLineEnd(pos)) break;
      // A delimiter at a line's end still opens a last, empty cell: "a," gives two cells.
      pos += delimiter.size();
    }
    // CRLF is taken as one break. A break at the very end opens no further row, because pos then
    // equals size.
    if (pos < size && text[pos++] == '\r' && pos < size && text[pos] == '\n') ++pos;
  }
  if (progress && !progress(size, size)) return std::nullopt;
  return table;
}

// The row must exist. It ends where the next one starts, the last row at the end of cellEnds_: for
// "a,b\nc" rowStarts_ is 0, 2 and cellEnds_ is 1, 2, 3, so the rows have 2 and 1 cells.
std::size_t TCsvTable::CellCount(std::size_t row) const {
  const std::size_t end = row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : cellEnds_.size();
  return end - rowStarts_[row];
}

std::string_view TCsvTable::Cell(std::size_t row, std::size_t column) const {
  // The row test comes first, since CellCount indexes rowStarts_ unchecked.
  if (row >= RowCount() || column >= CellCount(row)) return {};
  const std::size_t cell = rowStarts_[row] + column;
  const std::size_t start = cell == 0 ? 0 : cellEnds_[cell - 1];
  return std::string_view(cells_).substr(start, cellEnds_[cell] - start);
}

std::vector<std::string> TCsvTable::Row(std::size_t row) const {
  std::vector<std::string> cells;
  for (std::size_t c = 0; c < CellCount(row); ++c) cells.emplace_back(Cell(row, c));
  return cells;
}

}  // namespace qorv
