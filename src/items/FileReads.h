#pragma once
// Small reads of a file's content for the tags: bytes at an offset, one line, a JSON object. Each opens the file
// without waiting on a FIFO or following a device, and never reads more than it keeps.

#include <cstddef>
#include <string>

#include "items/Json.h"

namespace qorv {

// Count bytes of the regular file FileName from byte offset Start (0 = the first byte); "" when fewer are there,
// when Start is negative or Count not positive, or when the file cannot be read. Never allocates more than the
// file holds.
std::string ReadFileContent(const std::string& fileName, int start, int count);
// What ReadFileLine reads at most for each line up to the one asked for, and keeps of that line: what a name can
// hold and a margin, so that a huge file without line breaks is never read whole.
inline constexpr std::size_t kFileLineBytes = 255 + 4096;

// Line Index (from 0) of a text file, lines ending at LF: without a CR before the LF and, on line 0, without a
// UTF-8 byte-order mark. "" past the last line, for a negative Index or when the file cannot be read. A line longer
// than kFileLineBytes gives its first kFileLineBytes (less a split character); "" when the lines before it are
// longer than kFileLineBytes each on average, as reading stops there.
std::string ReadFileLine(const std::string& fileName, int index);

// The file as a JSON object; raises Exception when it cannot be read or parsed or holds no object.
TJson LoadJSONFile(const std::string& fileName);

}  // namespace qorv
