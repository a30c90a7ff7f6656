#pragma once
// Path texts with the rules of the Pascal path routines, on Linux: the separator is "/" only, a path is absolute
// when it starts with "/", and the root's "drive part" is the empty text before the first "/". Everything here is
// lexical: nothing touches the file system (ExpandFileName only asks for the current folder).

#include <string>
#include <string_view>

namespace qorv {

inline constexpr char PathDelim = '/';

// The folder part with its trailing "/" ("" when there is none).
std::string ExtractFilePath(std::string_view fileName);
// The folder part without its trailing "/", except for the root ("/x" gives "/").
std::string ExtractFileDir(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
// From the last "." after the last "/", dot included; "" when there is none. A name that starts with a dot is all
// extension (".bashrc" gives ".bashrc"), as the Pascal routine has it.
std::string ExtractFileExt(std::string_view fileName);
// FileName up to the extension that ExtractFileExt finds.
std::string_view WithoutExt(std::string_view fileName);
// Replaces the extension (as ExtractFileExt finds it) with Ext, or appends Ext when there is none.
std::string ChangeFileExt(std::string_view fileName, std::string_view ext);
// The name without folder and extension.
std::string ExtractFileNameOnly(std::string_view fileName);

// "" becomes "/". Exclude removes one trailing "/", so "/" becomes "" (the root's empty drive part).
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);

bool IsAbsolutePath(std::string_view path);

// Joins Folder and Name with exactly one "/"; an absolute Name stands on its own.
std::string JoinPath(std::string_view folder, std::string_view name);

// Folds repeated "/", drops "." and resolves ".." against the part before it. An absolute path never climbs above
// "/"; a relative one keeps the ".." that have nothing to resolve against. A trailing "/" is kept; a relative path
// that resolves to nothing gives ".".
std::string NormalizePath(std::string_view path);

// Path made absolute against the current folder, then normalised; an absolute path is only normalised.
std::string ExpandFileName(std::string_view path);
// Whether ExpandFileName leaves Path as it is: absolute, without "." or ".." parts or repeated "/".
bool IsNormalAbsolutePath(std::string_view path);

// A user's text in which "\" and "/" both separate folders, with every "\" turned into "/".
std::string UserPathToSlashes(std::string_view text);

}  // namespace qorv
