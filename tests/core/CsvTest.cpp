#include "core/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"

namespace qorv {
namespace {

TEST(Csv, FormatRow) {
  const TCsvFormat comma{",", "\"", false};
  const TCsvFormat semicolon{";", "\"", false};
  const TCsvFormat section{"§", "'", false};
  const TCsvFormat all{",", "\"", true};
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
  for (const TCsvFormat& format : {TCsvFormat{"", "\"", false}, TCsvFormat{",;", "\"", false},
                                   TCsvFormat{",", "''", false}, TCsvFormat{"\xC3", "\"", false},
                                   TCsvFormat{"\"", "\"", false}}) {
    EXPECT_THROW(CsvFormatRow({"a"}, format), Exception) << format.Delimiter << " " << format.Quote;
  }
}

}  // namespace
}  // namespace qorv
