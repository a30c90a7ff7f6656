#pragma once
// Lists of paths as the user hands them over: a text file of one path a line, or a text of parts joined by ";".

#include <string>
#include <string_view>
#include <vector>

namespace qorv {

// The parts between semicolons, empty ones included ("a;;b;" gives "a", "", "b", "").
std::vector<std::string> SplitAtSemicolons(std::string_view text);

// The lines of an items file: blank lines skipped, a BOM and a CR before LF stripped, relative lines taken from
// the current folder. A line holding a zero byte, which no path can, is refused: cut there it would name another
// file. Raises Exception for it, and what ReadWholeFile raises. OrPipe: a pipe or FIFO is read too, to its end
// (the console's "-i <(find ...)"), which waits for its writer.
std::vector<std::string> ReadItemsFile(const std::string& fileName, bool orPipe = false);

}  // namespace qorv
