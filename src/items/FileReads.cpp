#include "items/FileReads.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "base/Errors.h"
#include "base/Utf8.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

// Whether Out was filled completely from Offset.
bool ReadExactly(int fd, std::string& out, off_t offset) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = pread(fd, out.data() + done, out.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or the file shrank
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Line Index of the file, read chunk by chunk so that only that line is ever held; nullopt on a read error. At
// most kFileLineBytes (and a byte to tell a split character) are read for each line up to Index, so that a file
// without line breaks costs no more than a short one.
std::optional<std::string> ReadLineAt(int fd, int index) {
  constexpr std::size_t kPerLine = kFileLineBytes + 1;
  std::string line;
  const auto kept = [&line] {
    if (line.size() > kFileLineBytes) line.resize(Utf8CutLength(line, kFileLineBytes));
    return line;
  };
  int current = 0;
  std::size_t budget = (static_cast<std::size_t>(index) + 1) * kPerLine;
  char buffer[65536];
  while (budget > 0) {
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, budget));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // the last line needs no LF
    budget -= static_cast<std::size_t>(n);
    const char* pos = buffer;
    const char* end = buffer + n;
    while (pos < end) {
      const auto* lf = static_cast<const char*>(std::memchr(pos, '\n', static_cast<std::size_t>(end - pos)));
      if (current == index) {
        line.append(pos, std::min<std::size_t>((lf ? lf : end) - pos, kPerLine - line.size()));
        if (lf || line.size() == kPerLine) return kept();
      }
      if (!lf) break;
      ++current;
      pos = lf + 1;
    }
  }
  // The end of the file, or of what is read: a line not reached by then is "".
  return kept();
}

}  // namespace

std::string ReadFileContent(const std::string& fileName, int start, int count) {
  if (start < 0 || count <= 0) return {};
  const TReadFile file = OpenRegularFile(fileName);
  if (!file) return {};
  std::string content;
  if (static_cast<off_t>(start) + count <= file.Stat.st_size) {
    content.resize(static_cast<std::size_t>(count));
    if (!ReadExactly(file.Fd.Get(), content, start)) content.clear();
  }
  return content;
}

std::string ReadFileLine(const std::string& fileName, int index) {
  if (index < 0) return {};
  const TReadFile file = OpenRegularFile(fileName);
  if (!file) return {};
  std::string line = ReadLineAt(file.Fd.Get(), index).value_or(std::string());
  if (index == 0) line.erase(0, Utf8BomLength(line));
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

TJson LoadJSONFile(const std::string& fileName) {
  TJson json = LoadJsonFile(fileName);
  if (!json.is_object()) throw Exception(fmt::format("Invalid JSON in {}: not an object", fileName));
  return json;
}

}  // namespace qorv
