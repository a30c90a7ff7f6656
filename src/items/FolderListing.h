#pragma once
// Folder listings, folder counts, small file reads, free file names and the file operation of one item.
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

#include "items/Json.h"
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

// FileName when nothing of that name exists, else the first free name of base name + 2, 3, ... + extension.
std::string MakeUniqueFileName(const std::string& fileName);

// Renames or moves (never replacing anything) or copies (never overwriting, keeping the modification time or
// giving CopyTimes, see CopyFile) the item at OldPath to NewPath, creating the missing folders of NewPath. A
// failure carries its message. A mode other than the three raises Exception "Unknown batch mode (%d)". Folders:
// see MovePath; Witness: see TFileOpWitness.
TFileOpResult DoFileOperation(TBatchMode mode, const std::string& oldPath, const std::string& newPath,
                              TKeptFolder* folders = nullptr, TFileOpWitness* witness = nullptr,
                              const struct timespec* copyTimes = nullptr);
// Why the copy of OldPath may not be deleted, for the user: OldPath no longer holds a file or, when Source tells
// what was copied, that file (links followed); the copy is then the only one left. Empty when it may.
std::string CopyIsTheOnlyOneLeft(const std::string& oldPath, const std::optional<TFileIdentity>& source);
// Reverts DoFileOperation: moves NewPath back to OldPath, or deletes a copy, but only while CopyIsTheOnlyOneLeft
// has no objection (else the result is a failure with its reason). Through Folders as DoFileOperation goes, so
// that whatever it did can be reverted.
TFileOpResult UndoFileOperation(TBatchMode mode, const std::string& newPath, const std::string& oldPath,
                                TKeptFolder* folders = nullptr,
                                const std::optional<TFileIdentity>& source = std::nullopt);

}  // namespace qorv
