#pragma once
// Delimited text (CSV) with a chosen delimiter and quotation character.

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

}  // namespace qorv
