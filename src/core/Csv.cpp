/*
 * Turns rows of cells into delimited lines, and delimited files back into lines and fields.
 * CsvFormatRow checks the format before it writes anything and asks NeedsQuotes about each cell
 * unless the format already settles it. On the way in, CsvReadLines brings the bytes to UTF-8
 * before splitting them into lines, and CsvSplitLine handles one such line at a time. The writer
 * takes its quotation character from the format, while the splitter knows only the double quote.
 * No state is kept between calls.
 */
#include "core/Csv.h"

#include "core/Errors.h"
#include "core/Stuff_Text.h"
#include "core/Utf8.h"
#include "metadata/MetaStreamUtils.h"
#include "platform/AtomicFile.h"

namespace qorv {

namespace {

bool IsOneCodePoint(std::string_view text) {
  std::size_t pos = 0;
  return !text.empty() && Utf8Next(text, pos) != kInvalidCodePoint && pos == text.size();
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool NeedsQuotes(std::string_view cell, const TCsvFormat& format) {
  // An empty quotation character would be found at position 0 of every cell, so CsvFormatRow tests
  // for it before calling this.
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
  // An empty quotation character passes here, because the delimiter is known to hold one character
  // by now.
  if (format.Quote == format.Delimiter) throw Exception("The CSV delimiter and quotation character must differ");
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += format.Delimiter;
    const std::string& cell = cells[i];
    if (format.Quote.empty() || !(format.QuoteAll || NeedsQuotes(cell, format))) {
      line += cell;
      continue;
    }
    line += format.Quote;
    // Doubling lets a reader tell a quote inside the cell from the closing one: say "hi" is
    // written as "say ""hi""".
    line += ReplaceOccurrence(cell, format.Quote, format.Quote + format.Quote, true, 0);
    line += format.Quote;
  }
  return line;
}

namespace {
// Far beyond any list of names; a larger file is refused before it fills the memory.
constexpr std::size_t kMaxCsvBytes = std::size_t(1) << 28;
}  // namespace

std::vector<std::string> CsvReadLines(const std::string& fileName, TCsvEncoding encoding) {
  const std::string bytes = ReadWholeFile(fileName, kMaxCsvBytes);
  std::string text;
  switch (encoding) {
    case TCsvEncoding::Utf16:
      if (bytes.starts_with("\xFE\xFF"))
        text = DecodeUTF16(std::string_view(bytes).substr(2), true);
      else
        text = DecodeUTF16(std::string_view(bytes).substr(bytes.starts_with("\xFF\xFE") ? 2 : 0), false);
      break;
    case TCsvEncoding::Ansi:
      text = AnsiToUtf8Converter().ToUtf8(bytes);
      break;
    case TCsvEncoding::Ascii:
      text = DecodeUsAscii(bytes);
      break;
    default:
      text = bytes.substr(Utf8BomLength(bytes));
      break;
  }
  return TextToLines(text);
}

std::vector<std::string> CsvSplitLine(std::string_view line, std::string_view delimiter) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  for (;;) {
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      while (pos < line.size()) {
        if (line[pos] == '"') {
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            field += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        field += line[pos++];
      }
    }
    // The search starts behind the closing quote, so delimiters inside the quotes are not seen.
    // The line a,"b,c"d, gives three fields: a, then b,cd, then an empty one after the last
    // delimiter. Without a closing quote the field runs to the end of the line.
    const std::size_t end = delimiter.empty() ? std::string_view::npos : line.find(delimiter, pos);
    field += line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    fields.push_back(std::move(field));
    if (end == std::string_view::npos) return fields;
    pos = end + delimiter.size();
  }
}

}  // namespace qorv
