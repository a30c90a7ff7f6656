#include "items/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/printf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/ResourceStrings.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "base/Wildcard.h"
#include "platform/FileOps.h"
#include "platform/KeptFolder.h"

namespace qorv {

namespace {

enum class TEntryKind { File, Folder, FolderLink };

// A folder's visible entries, their names one after another in one block: a large folder costs no allocation
// per name, and sorting reads the names close together.
class TEntries {
 public:
  struct TEntry {
    std::size_t Start;
    std::uint32_t Size;
    TEntryKind Kind;
  };
  void Add(std::string_view name, TEntryKind kind) {
    list_.push_back({names_.size(), static_cast<std::uint32_t>(name.size()), kind});
    names_ += name;
  }
  std::string_view Name(const TEntry& entry) const { return std::string_view(names_).substr(entry.Start, entry.Size); }
  std::vector<TEntry>::const_iterator begin() const { return list_.begin(); }
  std::vector<TEntry>::const_iterator end() const { return list_.end(); }
  // Natural order, the names' block too: a large folder is then read in order by whoever walks the entries.
  void Sort() {
    std::vector<std::string_view> names;
    names.reserve(list_.size());
    for (const TEntry& entry : list_) names.push_back(Name(entry));
    const std::vector<std::size_t> order = NaturalOrder(names);
    std::vector<TEntry> sorted;
    sorted.reserve(list_.size());
    std::string block;
    block.reserve(names_.size());
    // The entries and names lie scattered in the old lists: ask for them ahead of their turn, the entries first.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i + 2 * kAhead < order.size()) {
        __builtin_prefetch(&names[order[i + 2 * kAhead]]);
        __builtin_prefetch(&list_[order[i + 2 * kAhead]]);
      }
      if (i + kAhead < order.size()) __builtin_prefetch(names[order[i + kAhead]].data());
      const TEntry& entry = list_[order[i]];
      sorted.push_back({block.size(), entry.Size, entry.Kind});
      block += names[order[i]];
    }
    list_ = std::move(sorted);
    names_ = std::move(block);
  }

 private:
  std::string names_;
  std::vector<TEntry> list_;
};

bool IsHidden(std::string_view name) { return name.starts_with('.'); }

// Calls Visit(name, kind) for each visible entry of the open folder Fd, which this takes over and closes, and
// Seen(name) for every entry, hidden ones included.
template <class Visit, class Seen = void (*)(const char*)>
void ForEachEntry(int fd, Visit visit, Seen seen = [](const char*) {}) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    seen(name);
    if (IsHidden(name)) continue;
    unsigned char type = entry->d_type;
    struct stat st{};
    if (type == DT_UNKNOWN) {
      if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    TEntryKind kind = TEntryKind::File;
    if (type == DT_DIR) {
      kind = TEntryKind::Folder;
    } else if (type == DT_LNK && fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) {
      kind = TEntryKind::FolderLink;
    }
    visit(name, kind);
  }
  closedir(dir);
}

// The visible entries of the open folder Fd, which this takes over and closes; Listed, when given, gets every name
// under Prefix.
TEntries ReadEntries(int fd, TFolderNames* listed, std::string_view prefix) {
  TEntries entries;
  const auto visit = [&entries](const char* name, TEntryKind kind) { entries.Add(name, kind); };
  if (listed) {
    ForEachEntry(fd, visit, [&](const char* name) { listed->AddListed(prefix, name); });
  } else {
    ForEachEntry(fd, visit);
  }
  return entries;
}

int OpenFolder(const std::string& folder, bool followLink) {
  if (folder.empty()) return -1;
  return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
}

// Reads each folder of one listing at most once, so that a bind mount of a folder inside itself cannot make the
// listing endless. Listed, when given, gets the names of every folder read, Counts its counts.
class TFolderWalker {
 public:
  explicit TFolderWalker(TFolderNames* listed = nullptr, TFolderCountCache* counts = nullptr)
      : listed_(listed), counts_(counts) {}
  // The entries of Folder in natural order; none when the folder cannot be read or was read before. Only the
  // starting folder may be a link.
  TEntries Enter(const std::string& folder, bool isStart) {
    const int fd = OpenFolder(folder, isStart);
    if (fd < 0) return {};
    struct stat st{};
    if (fstat(fd, &st) != 0 || !visited_.emplace(st.st_dev, st.st_ino).second) {
      close(fd);
      return {};
    }
    std::string prefix = IncludeTrailingPathDelimiter(folder);
    TEntries entries = ReadEntries(fd, listed_, prefix);
    if (counts_) {
      TItemCount count;
      for (const TEntries::TEntry& entry : entries) ++(entry.Kind == TEntryKind::File ? count.Files : count.Dirs);
      counts_->insert_or_assign(std::move(prefix), count);
    }
    entries.Sort();
    return entries;
  }

 private:
  std::set<std::pair<dev_t, ino_t>> visited_;
  TFolderNames* listed_;
  TFolderCountCache* counts_;
};

class TFileFilter {
 public:
  TFileFilter(const std::vector<std::string>& masks, const std::string& regexFilter, bool invertRegex)
      : masks_(masks.begin(), masks.end()),
        // The name tested always has a ".", so these two take every name.
        all_(std::any_of(masks.begin(), masks.end(), [](const std::string& mask) { return mask == "*" || mask == "*.*"; })),
        invert_(invertRegex) {
    if (!regexFilter.empty()) regex_.emplace(regexFilter);
  }

  bool Accepts(std::string_view name) {
    if (IsShortcutFile(name)) return false;
    if (!all_) {
      const std::string tested = name.find('.') == std::string_view::npos ? std::string(name) + "." : std::string(name);
      if (std::none_of(masks_.begin(), masks_.end(), [&](const TWildcardMask& mask) { return mask.Matches(tested); }))
        return false;
    }
    return !regex_ || regex_->IsMatch(name) != invert_;
  }

 private:
  std::vector<TWildcardMask> masks_;
  bool all_;
  std::optional<TRegex> regex_;  // compiled when the first file reaches it
  bool invert_;
};

void ListFilesIn(TFolderWalker& walker, const std::string& folder, bool isStart, bool recursive, TFileFilter& filter,
                 std::vector<std::string>& result) {
  const TEntries entries = walker.Enter(folder, isStart);
  const std::string prefix = IncludeTrailingPathDelimiter(folder);
  for (const TEntries::TEntry& entry : entries) {
    const std::string_view name = entries.Name(entry);
    if (entry.Kind == TEntryKind::File && filter.Accepts(name)) result.push_back(JoinPath(prefix, name));
  }
  if (!recursive) return;
  for (const TEntries::TEntry& entry : entries) {
    if (entry.Kind == TEntryKind::Folder)
      ListFilesIn(walker, JoinPath(prefix, entries.Name(entry)), false, true, filter, result);
  }
}

void ListSubFoldersIn(TFolderWalker& walker, const std::string& folder, bool isStart, bool recursive,
                      std::vector<std::string>& result) {
  const std::string prefix = IncludeTrailingPathDelimiter(folder);
  const TEntries entries = walker.Enter(folder, isStart);
  for (const TEntries::TEntry& entry : entries) {
    if (entry.Kind == TEntryKind::File) continue;
    std::string path = JoinPath(prefix, entries.Name(entry));
    result.push_back(path);
    if (recursive && entry.Kind == TEntryKind::Folder) ListSubFoldersIn(walker, path, false, true, result);
  }
}

}  // namespace

void CountFilesAndFolders(const std::string& folder, int& files, int& dirs) {
  files = 0;
  dirs = 0;
  const int fd = OpenFolder(folder, true);
  if (fd < 0) return;
  // Only the kinds count: no names are kept, so a folder of many thousand files is counted without copies.
  ForEachEntry(fd, [&](const char*, TEntryKind kind) { ++(kind == TEntryKind::File ? files : dirs); });
}

void ListFiles(const std::string& folder, bool recursive, std::vector<std::string>& result,
               const std::vector<std::string>& masks, const std::string& regexFilter, bool invertRegex,
               TFolderNames* listed, TFolderCountCache* counts) {
  TFolderWalker walker(listed, counts);
  TFileFilter filter(masks, regexFilter, invertRegex);
  ListFilesIn(walker, folder, true, recursive, filter, result);
}

void ListFilesByMask(const std::string& folder, bool recursive, std::vector<std::string>& result,
                     const std::string& mask, const std::string& regexFilter, bool invertRegex) {
  ListFiles(folder, recursive, result, {mask}, regexFilter, invertRegex);
}

void ListSubFolders(const std::string& folder, std::vector<std::string>& result, bool recursive) {
  TFolderWalker walker;
  ListSubFoldersIn(walker, folder, true, recursive, result);
}

std::string GetFirstFile(const std::string& folder) {
  std::vector<std::string> files;
  ListFilesByMask(folder, false, files, "*");
  return files.empty() ? std::string() : files.front();
}

}  // namespace qorv
