/*
 * Cuts, joins and normalises path texts by their characters alone. NameStart and ExtStart supply
 * the cut positions that the extracting and extension functions share, so these agree on where a
 * name and its extension begin. ExpandFileName hands back a path that is already normal, and
 * otherwise makes it absolute before NormalizePath resolves its parts. WithoutExt returns a view
 * into its argument, so the text behind it must outlive the result.
 */
#include "base/Paths.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace qorv {

namespace {

// Index just past the last "/" (0 when there is none): where the name begins.
std::size_t NameStart(std::string_view fileName) {
  const std::size_t slash = fileName.rfind(PathDelim);
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// Index of the extension's dot, or npos.
std::size_t ExtStart(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // A dot before the name belongs to a folder: "/a.b/c" has its dot at 2 and its name at 5, so
  // there is no extension.
  if (dot == std::string_view::npos || dot < NameStart(fileName)) return std::string_view::npos;
  return dot;
}

}  // namespace

std::string ExtractFilePath(std::string_view fileName) { return std::string(fileName.substr(0, NameStart(fileName))); }

std::string ExtractFileDir(std::string_view fileName) {
  // For "/a/b" this is 3 and is cut to give "/a"; for "/x" it is 1 and "/" stays; "a//b" keeps
  // "a//".
  std::size_t end = NameStart(fileName);
  // Drop the separator unless it is the root or one of a run of separators.
  if (end > 1 && fileName[end - 2] != PathDelim) --end;
  return std::string(fileName.substr(0, end));
}

std::string ExtractFileName(std::string_view fileName) { return std::string(fileName.substr(NameStart(fileName))); }

std::string ExtractFileExt(std::string_view fileName) {
  const std::size_t dot = ExtStart(fileName);
  return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot));
}

// npos as the length takes the whole text, so a name without an extension needs no case of its
// own.
std::string_view WithoutExt(std::string_view fileName) { return fileName.substr(0, ExtStart(fileName)); }

std::string ChangeFileExt(std::string_view fileName, std::string_view ext) {
  std::string result(WithoutExt(fileName));
  result += ext;
  return result;
}

std::string ExtractFileNameOnly(std::string_view fileName) {
  return ChangeFileExt(fileName.substr(NameStart(fileName)), "");
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  if (result.empty() || result.back() != PathDelim) result += PathDelim;
  return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  if (!path.empty() && path.back() == PathDelim) path.remove_suffix(1);
  return std::string(path);
}

bool IsAbsolutePath(std::string_view path) { return !path.empty() && path.front() == PathDelim; }

std::string JoinPath(std::string_view folder, std::string_view name) {
  // An empty folder adds no "/", which would turn a relative name into an absolute one.
  if (folder.empty() || IsAbsolutePath(name)) return std::string(name);
  // One allocation: folder listings join every name they hand on.
  const bool slash = folder.back() == PathDelim;
  std::string path;
  path.reserve(folder.size() + (slash ? 0 : 1) + name.size());
  path.append(folder);
  if (!slash) path += PathDelim;
  return path.append(name);
}

std::string ExpandFileName(std::string_view path) {
  if (IsNormalAbsolutePath(path)) return std::string(path);
  if (IsAbsolutePath(path)) return NormalizePath(path);
  std::error_code ec;
  // With the error code, a current folder that cannot be determined does not throw; the root
  // stands in for it. An empty path gives the current folder with a trailing "/".
  const std::filesystem::path current = std::filesystem::current_path(ec);
  return NormalizePath(JoinPath(ec ? std::string("/") : current.string(), path));
}

bool IsNormalAbsolutePath(std::string_view path) {
  if (!IsAbsolutePath(path)) return false;
  // Starting after the root's "/", each part is checked up to the next separator. One trailing "/"
  // passes because the loop ends before an empty last part, while "//" fails at its empty first
  // part.
  for (std::size_t pos = 1; pos < path.size();) {
    std::size_t next = path.find(PathDelim, pos);
    if (next == std::string_view::npos) next = path.size();
    const std::string_view part = path.substr(pos, next - pos);
    if (part.empty() || part == "." || part == "..") return false;
    pos = next + 1;
  }
  return true;
}

std::string NormalizePath(std::string_view path) {
  if (path.empty()) return {};
  const bool absolute = IsAbsolutePath(path);
  const bool trailing = path.back() == PathDelim;
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t next = path.find(PathDelim, pos);
    if (next == std::string_view::npos) next = path.size();
    const std::string_view part = path.substr(pos, next - pos);
    // After the last part this lands past path.size() and ends the loop.
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A kept ".." cannot be cancelled by the next one: "a/../../b" drops "a", keeps the second
      // ".." and gives "../b".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      if (absolute) continue;  // nothing lies above the root
    }
    parts.push_back(part);
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += PathDelim;
    result += parts[i];
  }
  // Returning here keeps the trailing "/" from being added to a root that already is one: "/.."
  // gives "/", "a/.." gives "." and "a/../" gives "./".
  if (parts.empty()) return absolute ? result : (trailing ? "./" : ".");
  if (trailing) result += PathDelim;
  return result;
}

std::string UserPathToSlashes(std::string_view text) {
  std::string result(text);
  std::replace(result.begin(), result.end(), '\\', PathDelim);
  return result;
}

}  // namespace qorv
