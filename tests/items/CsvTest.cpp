/*
 * Checks CSV in both directions: formatting cells into a line, and parsing text into a table of
 * rows and cells. Formatting is stricter about its settings than parsing, which accepts an empty
 * delimiter and then does not split at all. Further tests cover very large tables, progress
 * reports that can stop a parse, and reading files in several encodings into UTF-8 text.
 */
#include "items/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Errors.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// A cell is quoted if it holds the delimiter, the quote, a blank or a control character, and
// quotes inside it are doubled: x"y becomes "x""y". "a,b" therefore stays bare when the delimiter
// is a semicolon. The last format member quotes every cell, but an empty quote character switches
// quoting off altogether, even then.
TEST(Csv, FormatRow) {
  const TCsvFormat comma{",", "\"", false};
  const TCsvFormat semicolon{";", "\"", false};
  const TCsvFormat section{"§", "'", false};
  const TCsvFormat all{",", "\"", true};
  const TCsvFormat noQuote{",", "", true};
  struct Case {
    std::vector<std::string> cells;
    // Refers to the formats above, which must outlive the table.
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

// One character is meant, not one byte: "§" takes two bytes in UTF-8 and is accepted, while the
// lone lead byte C3 is refused. The delimiter and the quote must also differ.
TEST(Csv, FormatMustBeSingleCharacters) {
  for (const TCsvFormat& format : {TCsvFormat{"", "\"", false}, TCsvFormat{",;", "\"", false},
                                   TCsvFormat{",", "''", false}, TCsvFormat{"\xC3", "\"", false},
                                   TCsvFormat{"\"", "\"", false}}) {
    EXPECT_THROW(CsvFormatRow({"a"}, format), Exception) << format.Delimiter << " " << format.Quote;
  }
}

using V = std::vector<std::string>;

std::vector<V> Rows(const TCsvTable& table) {
  std::vector<V> rows;
  for (std::size_t r = 0; r < table.RowCount(); ++r) rows.push_back(table.Row(r));
  return rows;
}

// Text after a closing quote joins the same cell ("ab"cd gives abcd), and a quote left open runs
// to the end of the line, delimiters included.
TEST(Csv, CellsAreStrictAndHonourQuotes) {
  const struct {
    const char* Line;
    const char* Delimiter;
    V Fields;
  } cases[] = {
      {"a;b;c", ";", V{"a", "b", "c"}},
      {" a ; b", ";", V{" a ", " b"}},  // blanks are no separators
      {"a;;", ";", V{"a", "", ""}},
      {"\"x;y\";z", ";", V{"x;y", "z"}},
      {"\"say \"\"hi\"\"\";2", ";", V{"say \"hi\"", "2"}},
      {"\"ab\"cd;e", ";", V{"abcd", "e"}},
      {"\"open;end", ";", V{"open;end"}},
      {"a\xC2\xA7" "b", "\xC2\xA7", V{"a", "b"}},
      {"a,b", ",", V{"a", "b"}},
      {"a;b", "", V{"a;b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(*TCsvTable::Parse(c.Line, c.Delimiter)), std::vector<V>{c.Fields}) << c.Line;
}

TEST(Csv, RowsEndAtEveryLineBreakAndAQuoteDoesNotSpanThem) {
  // CR LF counts as one break, and the bare LF after it makes a row with one empty cell. The quote
  // opened before "c" ends with its line, so the one after "d" is an ordinary character. The final
  // CR adds no row.
  const TCsvTable table = *TCsvTable::Parse("a;b\r\n\n\"c\rd\"\n;\r", ";");
  EXPECT_EQ(Rows(table), (std::vector<V>{{"a", "b"}, {""}, {"c"}, {"d\""}, {"", ""}}));
  EXPECT_EQ(table.Cell(0, 1), "b");
  EXPECT_EQ(table.Cell(0, 2), "") << "past the row's cells";
  EXPECT_EQ(table.Cell(9, 0), "") << "past the rows";
  EXPECT_EQ(TCsvTable::Parse("", ";")->RowCount(), 0u);
}

// Many empty rows, and one row of many empty cells: each costs an index, not an allocation of its own (the
// benchmark measures the files of millions).
TEST(Csv, ManyEmptyRowsAndCells) {
  constexpr std::size_t kCount = std::size_t(1) << 20;
  const TCsvTable lines = *TCsvTable::Parse(std::string(kCount, '\n'), ";");
  ASSERT_EQ(lines.RowCount(), kCount);
  EXPECT_EQ(lines.CellCount(12345), 1u);
  EXPECT_EQ(lines.Cell(kCount - 1, 0), "");
  // As many delimiters as kCount separate one cell more than that, and the last holds the "x".
  const TCsvTable cells = *TCsvTable::Parse(std::string(kCount, ';') + "x", ";");
  ASSERT_EQ(cells.RowCount(), 1u);
  ASSERT_EQ(cells.CellCount(0), kCount + 1);
  EXPECT_EQ(cells.Cell(0, kCount), "x");
}

TEST(Csv, ProgressIsToldAndCanStopTheParse) {
  // One byte over 2 MiB keeps the report at the end apart from the one at 2 MiB.
  const std::string text((2 << 20) + 1, '\n');
  std::vector<std::size_t> told;
  // Returning true lets the parse go on; false makes Parse return an empty result, as the last
  // check shows.
  EXPECT_TRUE(TCsvTable::Parse(text, ";", [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, text.size());
    told.push_back(done);
    return true;
  }));
  // Must stop the test on failure, since back() on an empty vector is undefined.
  ASSERT_GE(told.size(), 3u) << "at 1 MiB, 2 MiB and the end";
  EXPECT_EQ(told.back(), text.size());
  EXPECT_FALSE(TCsvTable::Parse(text, ";", [](std::size_t, std::size_t) { return false; }));
}

TEST(Csv, ReadTextInEachEncoding) {
  const auto dir = test::NewTempDir("csv");
  const auto write = [&](const char* name, const std::string& bytes) {
    test::WriteFileBytes(dir / name, bytes);
    return (dir / name).string();
  };
  EXPECT_EQ(CsvReadText(write("bom.csv", "\xEF\xBB\xBF" "a;b\r\nc\n"), TCsvEncoding::Utf8), "a;b\r\nc\n");
  // The length is given because the text holds zero bytes, at which a plain literal would end.
  // Both byte orders are read under the same encoding value, so the mark at the start decides: E9
  // 00 after FF FE is U+00E9, which is C3 A9 in UTF-8.
  EXPECT_EQ(CsvReadText(write("le.csv", std::string("\xFF\xFE" "a\0;\0\xE9\0\n\0", 10)), TCsvEncoding::Utf16),
            "a;\xC3\xA9\n");
  EXPECT_EQ(CsvReadText(write("be.csv", std::string("\xFE\xFF\0a\0;\0b", 8)), TCsvEncoding::Utf16), "a;b");
  // A byte outside ASCII becomes a question mark instead of raising an error.
  EXPECT_EQ(CsvReadText(write("ascii.csv", "a\xE9"), TCsvEncoding::Ascii), "a?");
  EXPECT_THROW(CsvReadText((dir / "missing.csv").string(), TCsvEncoding::Utf8), Exception);
}

}  // namespace
}  // namespace qorv
