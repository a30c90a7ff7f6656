#pragma once
// Delimited text (CSV) with a chosen delimiter and quotation character: the export's writer and the imports' reader.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorv {

struct TCsvFormat {
  std::string Delimiter = ",";  // one code point
  std::string Quote = "\"";     // one code point, or empty: no cell is quoted
  bool QuoteAll = false;        // quote every cell, not only those that need it
};

// One row as a line without its line break. A cell is quoted when it holds the delimiter, the quotation character,
// a blank or a control character (CR and LF included); quotation characters inside it are doubled. Raises
// qorv::Exception when the delimiter is not one code point or the quotation character is neither empty nor one.
std::string CsvFormatRow(const std::vector<std::string>& cells, const TCsvFormat& format);

// The encodings an import offers, by their index in its list.
enum class TCsvEncoding { Utf8 = 0, Utf16 = 1, Ansi = 2, Ascii = 3 };

// A file as UTF-8 text: UTF-8 without its BOM, UTF-16 little-endian (a BOM of either order is honoured), the
// system's ANSI code page or ASCII; an unknown index reads UTF-8. Raises what ReadWholeFile raises (a missing file
// included) and refuses a file over 256 MiB.
std::string CsvReadText(const std::string& fileName, TCsvEncoding encoding);

// Told how many of the text's bytes are parsed, now and then; false stops the parse.
using TCsvProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The rows and cells of a CSV text, made in one pass. CR, LF and CRLF end rows. Only Delimiter (one code point)
// separates cells, blanks stay; a cell that starts with a double quote runs to the closing quote and may hold the
// delimiter, "" inside it is one quote, and text after the closing quote up to the delimiter is kept. An empty line
// is one empty cell. The cells' texts lie one after another in one string and each cell and row costs one index,
// so that the memory stays a small multiple of the text's size, however many (empty) rows and cells it holds.
class TCsvTable {
 public:
  // Nullopt when Progress stopped it.
  static std::optional<TCsvTable> Parse(std::string_view text, std::string_view delimiter,
                                        const TCsvProgress& progress = {});

  std::size_t RowCount() const { return rowStarts_.size(); }
  std::size_t CellCount(std::size_t row) const;
  // "" past the row's last cell.
  std::string_view Cell(std::size_t row, std::size_t column) const;
  std::vector<std::string> Row(std::size_t row) const;

 private:
  std::string cells_;
  std::vector<std::uint32_t> cellEnds_;   // where each cell ends in cells_; it starts where the one before ends
  std::vector<std::uint32_t> rowStarts_;  // each row's first cell
};

}  // namespace qorv
