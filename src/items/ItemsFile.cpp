#include "items/ItemsFile.h"

#include <fmt/format.h>

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"

namespace qorv {

namespace {
// Far above any real list (a million paths), low enough never to exhaust memory.
constexpr std::size_t kMaxItemsFileBytes = std::size_t(1) << 28;
}  // namespace

std::vector<std::string> SplitAtSemicolons(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string> ReadItemsFile(const std::string& fileName, bool orPipe) {
  std::string text =
      orPipe ? ReadWholeStream(fileName, kMaxItemsFileBytes) : ReadWholeFile(fileName, kMaxItemsFileBytes);
  text.erase(0, Utf8BomLength(text));
  std::vector<std::string> paths;
  std::size_t number = 0;
  for (const std::string_view line : SplitLinesAtLF(text)) {
    ++number;
    // No path holds a zero byte: cut there, the line would name another file.
    if (line.find('\0') != std::string_view::npos)
      throw Exception(fmt::format("Line {} of the items file \"{}\" holds a zero byte", number, fileName));
    if (!line.empty()) paths.push_back(ExpandFileName(line));
  }
  return paths;
}

}  // namespace qorv
