#pragma once
// Folder listings and folder counts.
//
// Listing rules on Linux: a name that starts with "." is hidden and never listed or entered; a link to a file is a
// file, a link to a folder is never entered (ListSubFolders names it, ListFiles does not); names that are not valid
// UTF-8 are listed, so that adding them as items refuses them with a message rather than losing them unseen; a
// folder that cannot be read lists nothing. Files and sub-folders come in natural order, a folder's own files before
// those of its sub-folders.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Stuff_Text.h"
#include "platform/FileOps.h"

namespace qorv {

// The direct entries of one folder.
struct TItemCount {
  int Dirs = 0;
  int Files = 0;
};

// Folder path (exact text) to its counts, so that an item list counts each folder once. Looked up by any
// string_view, so that the analysis of an item makes no copy of its folder.
struct TFolderPathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>{}(path); }
};
using TFolderCountCache = std::unordered_map<std::string, TItemCount, TFolderPathHash, std::equal_to<>>;

// Counts the direct entries of Folder, hidden ones left out: links to folders count as folders, every other
// entry as a file. Both are 0 for a folder that cannot be read.
void CountFilesAndFolders(const std::string& folder, int& files, int& dirs);

// Appends the full paths of Folder's files that match one of Masks (see Wildcard.h; a name without extension is
// tested with a "." appended, so "*." finds exactly those) and, when RegexFilter is not empty, whose names it
// matches somewhere (or does not, with InvertRegex). ".lnk" files are never listed. A bad RegexFilter raises
// ERegexError when the first file reaches it. Listed, when given, gets every name of each folder read, so that a
// run's existence checks need not list those folders again; Counts the counts of each folder read (under its path
// with a trailing "/", as its files' analysis asks for them), so that it need not read them again.
void ListFiles(const std::string& folder, bool recursive, std::vector<std::string>& result,
               const std::vector<std::string>& masks, const std::string& regexFilter = {}, bool invertRegex = false,
               TFolderNames* listed = nullptr, TFolderCountCache* counts = nullptr);
void ListFilesByMask(const std::string& folder, bool recursive, std::vector<std::string>& result,
                     const std::string& mask, const std::string& regexFilter = {}, bool invertRegex = false);
// Appends the full paths of Folder's sub-folders; with Recursive each is followed directly by its own (pre-order).
void ListSubFolders(const std::string& folder, std::vector<std::string>& result, bool recursive);
// The first file of the folder in listing order, not recursive; "" when it has none.
std::string GetFirstFile(const std::string& folder);

}  // namespace qorv
