/*
 * Checks CSV handling in both directions: cells formatted into a line, a line split into fields,
 * and a file decoded into UTF-8 lines. Reading and splitting are separate steps, since the reader
 * returns whole lines with their delimiters still inside. Formatting and splitting run through
 * case tables with non-fatal checks, so one failing row does not hide the others.
 */
#include "core/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// A cell gets quotes when it holds the delimiter, the quote, a space or a control character,
// U+0085 included; quotes inside are doubled, so x"y becomes "x""y". Non-ASCII letters such as ü
// need none.
TEST(Csv, FormatRow) {
  const TCsvFormat comma{",", "\"", false};
  const TCsvFormat semicolon{";", "\"", false};
  const TCsvFormat section{"§", "'", false};
  const TCsvFormat all{",", "\"", true};
  // An empty quote switches quoting off even though the flag asks for it everywhere, so a,b inside
  // a cell can no longer be told from two cells.
  const TCsvFormat noQuote{",", "", true};
  struct Case {
    std::vector<std::string> cells;
    const TCsvFormat& format;
    std::string line;
  } const cases[] = {
      {{"a", "b", "c"}, comma, "a,b,c"},
      {{"", "x", ""}, comma, ",x,"},
      {{}, comma, ""},
      {{"a,b", "c"}, comma, "\"a,b\",c"},
      {{"a,b", "c"}, semicolon, "a,b;c"},
      {{"x\"y", "\""}, comma, "\"x\"\"y\",\"\"\"\""},
      {{"two words"}, comma, "\"two words\""},
      {{"line\nbreak", "cr\rx", "tab\tx", "bell\ax", "next\u0085line", "del\x7f"}, semicolon,
       "\"line\nbreak\";\"cr\rx\";\"tab\tx\";\"bell\ax\";\"next\u0085line\";\"del\x7f\""},
      {{"a§b", "it's", "plain", "ü"}, section, "'a§b'§'it''s'§plain§ü"},
      {{"a", ""}, all, "\"a\",\"\""},
      {{"a,b", "x\"y", "l\nf"}, noQuote, "a,b,x\"y,l\nf"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvFormatRow(c.cells, c.format), c.line) << c.line;
}

TEST(Csv, FormatMustBeSingleCharacters) {
  // The cell "a" needs no quoting, so the throw comes from checking the format itself. "\xC3" is
  // one byte but an incomplete UTF-8 character.
  for (const TCsvFormat& format : {TCsvFormat{"", "\"", false}, TCsvFormat{",;", "\"", false},
                                   TCsvFormat{",", "''", false}, TCsvFormat{"\xC3", "\"", false},
                                   TCsvFormat{"\"", "\"", false}}) {
    EXPECT_THROW(CsvFormatRow({"a"}, format), Exception) << format.Delimiter << " " << format.Quote;
  }
}

TEST(Csv, SplitIsStrictAndHonoursQuotes) {
  using V = std::vector<std::string>;
  const struct {
    const char* Line;
    const char* Delimiter;
    V Fields;
  } cases[] = {
      {"a;b;c", ";", V{"a", "b", "c"}},
      {" a ; b", ";", V{" a ", " b"}},  // blanks are no separators
      {"a;;", ";", V{"a", "", ""}},
      {"", ";", V{""}},
      {"\"x;y\";z", ";", V{"x;y", "z"}},
      {"\"say \"\"hi\"\"\";2", ";", V{"say \"hi\"", "2"}},
      {"\"ab\"cd;e", ";", V{"abcd", "e"}},
      {"\"open;end", ";", V{"open;end"}},
      {"a\xC2\xA7" "b", "\xC2\xA7", V{"a", "b"}},
      {"a,b", ",", V{"a", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvSplitLine(c.Line, c.Delimiter), c.Fields) << c.Line;
}

TEST(Csv, ReadLinesInEachEncoding) {
  const auto dir = test::NewTempDir("csv");
  const auto write = [&](const char* name, const std::string& bytes) {
    test::WriteFileBytes(dir / name, bytes);
    return (dir / name).string();
  };
  using V = std::vector<std::string>;
  // The BOM is dropped, both line endings are accepted, and the final newline adds no empty line.
  EXPECT_EQ(CsvReadLines(write("bom.csv", "\xEF\xBB\xBF" "a;b\r\nc\n"), TCsvEncoding::Utf8), (V{"a;b", "c"}));
  // The explicit length keeps the NUL bytes, at which a plain literal would end. The BOM selects
  // the byte order.
  EXPECT_EQ(CsvReadLines(write("le.csv", std::string("\xFF\xFE" "a\0;\0\xE9\0\n\0", 10)), TCsvEncoding::Utf16),
            (V{"a;\xC3\xA9"}));
  EXPECT_EQ(CsvReadLines(write("be.csv", std::string("\xFE\xFF\0a\0;\0b", 8)), TCsvEncoding::Utf16), (V{"a;b"}));
  EXPECT_EQ(CsvReadLines(write("ascii.csv", "a\xE9"), TCsvEncoding::Ascii), (V{"a?"}));
  EXPECT_THROW(CsvReadLines((dir / "missing.csv").string(), TCsvEncoding::Utf8), Exception);
}

}  // namespace
}  // namespace qorv
