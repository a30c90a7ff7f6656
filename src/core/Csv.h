#pragma once
// Delimited text (CSV) with a chosen delimiter and quotation character: the export's writer and the imports' reader.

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

// The lines of a file as UTF-8 text: UTF-8 without its BOM, UTF-16 little-endian (a BOM of either order is
// honoured), the system's ANSI code page or ASCII; an unknown index reads UTF-8. CR, LF and CRLF end lines.
// Raises what ReadWholeFile raises (a missing file included).
std::vector<std::string> CsvReadLines(const std::string& fileName, TCsvEncoding encoding);

// The fields of one line: only Delimiter (one code point) separates them, blanks stay. A field that starts with a
// double quote runs to the closing quote and may hold the delimiter; "" inside it is one quote; text after the
// closing quote up to the delimiter is kept. An empty line is one empty field.
std::vector<std::string> CsvSplitLine(std::string_view line, std::string_view delimiter);

}  // namespace qorv
