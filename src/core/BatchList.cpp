/*
 * Keeps the batch's items in their order and also in groups whose paths are the same up to the
 * extension, letter case ignored, so that companion files can be flagged as pair members. The list
 * owns the items through raw pointers; the groups point at the same items, and an index leads from
 * a hash of the shared path to the group. Adding or removing an item therefore has to bring the
 * order, the group, the index and the pair flags into step. One observer hears of insertions
 * afterwards, and of removals and reorderings both before and after.
 */
#include "core/BatchList.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Paths.h"
#include "core/Regex.h"
#include "core/Utf8.h"
#include "core/Wildcard.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

// The full path without extension; the group key is its lower-case form. Case mapping keeps every "." and "/",
// so cutting the extension first gives the same key.
std::string_view GroupPath(const TRenInfo& item) {
  const std::string_view path = item.Filename();
  return path.substr(0, path.size() - item.Extension().size());
}

std::uint64_t GroupHash(const TRenInfo& item) { return Utf8LowerHash(GroupPath(item)); }

// Whether a newly added file goes before the group's present leader.
bool TakesLead(const TRenInfo& leader, const TRenInfo& item) {
  // Video ranks before audio, and audio before the rest. A video or audio leader keeps its place
  // against a later file of its own kind, whereas an image leader gives way to a later image.
  if (leader.IsVideo) return false;
  if (item.IsVideo) return true;
  if (leader.IsAudio) return false;
  return item.IsAudio || item.IsImage;
}

}  // namespace

EAlreadyInListException::EAlreadyInListException() : Exception("File already in list") {}

TBatchList::~TBatchList() {
  // Dropped first, so that the announcements in Clear do not reach an observer that may be gone by
  // now.
  observer_ = nullptr;
  Clear();
}

void TBatchList::Announce(bool before, const TBatchListChange& change) const {
  if (!observer_) return;
  if (before)
    observer_->ListChanging(change);
  else
    observer_->ListChanged(change);
}

TRenInfo& TBatchList::Add(std::unique_ptr<TRenInfo> item) {
  TRenInfo& added = Append(std::move(item));
  Announce(false, {TBatchListChange::TKind::Insert, GetCount() - 1, 1});
  return added;
}

// Adds the item without telling the observer, which is left to the caller: Add announces one item,
// AddPaths a whole run of them. An invalid or duplicate name raises before the list or a group has
// changed.
TRenInfo& TBatchList::Append(std::unique_ptr<TRenInfo> item) {
  const std::string& name = item->Filename();
  if (!Utf8IsValid(name)) {
    throw EInvalidFileNameException(fmt::format("File name is not valid UTF-8: {}", Utf8ShowInvalidBytes(name)));
  }
  const std::uint64_t hash = GroupHash(*item);
  auto found = FindGroup(*item, hash);
  if (found == groupIndex_.end()) {
    groups_.emplace_back();
    // If the index cannot take the new group, the group goes again, so that none stays behind that
    // FindGroup could not reach.
    try {
      found = groupIndex_.emplace(hash, std::prev(groups_.end()));
    } catch (...) {
      groups_.pop_back();
      throw;
    }
  } else if (std::any_of(found->second->Members.begin(), found->second->Members.end(),
                         [&name](const TRenInfo* member) { return member->Filename() == name; })) {
    // Searching the group is enough, since equal paths have the same group key. The comparison is
    // exact: "/a/X.txt" and "/a/x.txt" share a group but are two items.
    throw EAlreadyInListException();
  }
  TPairGroup& group = *found->second;
  TRenInfo* const raw = item.release();
  // The front member is the leader that UpdatePairFlags goes by. Folders join at the end, so they
  // lead only a group they were first in or whose earlier members have left.
  if (!group.Members.empty() && raw->isFile() && TakesLead(*group.Members.front(), *raw)) {
    group.Members.insert(group.Members.begin(), raw);
  } else {
    group.Members.push_back(raw);
  }
  UpdatePairFlags(group);
  items_.push_back(raw);
  return *raw;
}

std::unordered_multimap<std::uint64_t, TBatchList::TGroupIter>::iterator TBatchList::FindGroup(const TRenInfo& item,
                                                                                           std::uint64_t hash) {
  // Different paths can have the same hash, so the hash only narrows the search and the paths
  // decide. All members share the key, so comparing with the front one is enough.
  const auto [first, last] = groupIndex_.equal_range(hash);
  const auto found = std::find_if(first, last, [&item](const auto& entry) {
    // A group that DeleteIf emptied is still indexed until its pass ends.
    const std::vector<TRenInfo*>& members = entry.second->Members;
    return !members.empty() && Utf8SameLower(GroupPath(*members.front()), GroupPath(item));
  });
  return found == last ? groupIndex_.end() : found;
}

std::unique_ptr<TRenInfo> TBatchList::NewItem(std::string path, bool isFolder, bool withFileFacts) {
  // One look at the disk tells whether something is there and gives the item's file facts; a link that leads
  // nowhere is still there to be renamed.
  const std::optional<TPathInfo> info = TPlatformUtils::ReadPathInfo(path);
  // A path that leads nowhere would only fail in the batch.
  if (!info && !PathExists(path)) {
    throw EInvalidFileNameException(
        fmt::format("{} not found: {}", isFolder ? "Folder" : "File", Utf8ShowInvalidBytes(path)));
  }
  auto item = std::make_unique<TRenInfo>(std::move(path), !isFolder, AnalyseMetaData);
  if (withFileFacts) item->ReadFileInfo(info, false, &folderCounts_);
  return item;
}

TRenInfo& TBatchList::AddItem(const std::string& path, bool isFolder) {
  auto item = NewItem(path, isFolder, true);
  if (AnalyseMetaData) item->ReadMetaData();
  return Add(std::move(item));
}

int TBatchList::AddPaths(std::vector<std::string> paths, bool areFolders, const TSkipReport& onSkipped) {
  return AddPaths(paths, areFolders, onSkipped, false);
}

int TBatchList::AddPaths(std::vector<std::string>& paths, bool areFolders, const TSkipReport& onSkipped,
                         bool withFileFacts) {
  const int first = GetCount();
  // Room for all at once, but growing at least twofold, so that many small adds stay linear.
  if (const std::size_t wanted = items_.size() + paths.size(); wanted > items_.capacity()) {
    // With 100 items in a capacity of 100 and one path to add, wanted is 101 but 200 is reserved,
    // so the next 99 single adds need no new storage.
    items_.reserve(std::max(wanted, 2 * items_.capacity()));
    groupIndex_.reserve(std::max(wanted, 2 * groupIndex_.size()));
  }
  const auto announce = [&] {
    // One announcement covers all new items: with 10 items before and 5 paths of which 2 are
    // skipped, it gives index 10 and count 3. When nothing was added there is none.
    if (GetCount() > first) Announce(false, {TBatchListChange::TKind::Insert, first, GetCount() - first});
  };
  try {
    for (std::string& path : paths) {
      try {
        Append(NewItem(std::move(path), areFolders, withFileFacts));
      } catch (const EInvalidFileNameException& e) {
        // Only an unusable or missing path is skipped. A duplicate raises EAlreadyInListException,
        // which passes this handler and ends the loop.
        if (onSkipped) onSkipped(e);
      }
    }
  } catch (...) {
    // The items added before the error stay in the list, so the observer has to learn of them
    // before the exception goes on.
    announce();
    throw;
  }
  announce();
  return first;
}

void TBatchList::Analyse(int first, int count) {
  // The end is reckoned from the first index as given, before it is raised to 0: with 10 items,
  // first -2 and count 5 cover the items 0 to 2.
  const int end = std::min(GetCount(), first + count);
  for (int i = std::max(first, 0); i < end; ++i)
    items_[static_cast<std::size_t>(i)]->ReadFileInfo(AnalyseMetaData, &folderCounts_);
}

void TBatchList::AddAnalysed(std::vector<std::string>& paths, bool areFolders, const TSkipReport& onSkipped) {
  const int first = GetCount();
  // The new items got their file facts when they were made; their metadata is what is left.
  const auto readMetaData = [&] {
    if (!AnalyseMetaData) return;
    for (int i = first; i < GetCount(); ++i) items_[static_cast<std::size_t>(i)]->ReadMetaData();
  };
  try {
    AddPaths(paths, areFolders, onSkipped, true);
  } catch (...) {
    // Items added before the error remain in the list, so they get their metadata as well. In both
    // cases the insertion has been announced by then, so the observer sees the items before their
    // metadata is read.
    readMetaData();
    throw;
  }
  readMetaData();
}

void TBatchList::AddFiles(std::vector<std::string> paths, const TSkipReport& onSkipped) {
  AddAnalysed(paths, false, onSkipped);
}

void TBatchList::AddFolders(std::vector<std::string> paths, const TSkipReport& onSkipped) {
  AddAnalysed(paths, true, onSkipped);
}

// Hands the item back to the caller, who then owns it. For an item that is not in the list the
// result is null and nothing is announced.
std::unique_ptr<TRenInfo> TBatchList::Remove(TRenInfo& item) {
  const auto pos = std::find(items_.begin(), items_.end(), &item);
  if (pos == items_.end()) return nullptr;
  const TBatchListChange change{TBatchListChange::TKind::Remove, static_cast<int>(pos - items_.begin()), 1};
  Announce(true, change);
  items_.erase(pos);
  const auto found = FindGroup(item, GroupHash(item));
  if (found != groupIndex_.end()) {
    const TGroupIter group = found->second;
    std::erase(group->Members, &item);
    if (group->Members.empty()) {
      groupIndex_.erase(found);
      groups_.erase(group);
    } else {
      UpdatePairFlags(*group);
    }
  }
  // The item lives on outside the list, where it has no group to be a member of.
  item.FIsPairMember = false;
  Announce(false, change);
  return std::unique_ptr<TRenInfo>(&item);
}

// Dropping the returned pointer frees the item; one that is not in the list is left alone.
void TBatchList::Delete(TRenInfo& item) { Remove(item); }

int TBatchList::DeleteIf(const std::function<bool(const TRenInfo&)>& pred) {
  // The first pass only asks the predicate, so an exception from it leaves the list as it was, and
  // the observer gets the count before anything goes.
  std::vector<bool> leaving(items_.size());
  int count = 0;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (pred(*items_[i])) {
      leaving[i] = true;
      ++count;
    }
  if (count == 0) return 0;
  folderCounts_.clear();
  const TBatchListChange change{TBatchListChange::TKind::RemoveMany, 0, count};
  Announce(true, change);
  std::vector<decltype(groupIndex_)::iterator> touched;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TRenInfo* item = items_[i];
    if (!leaving[i]) {
      // Kept items move up over the gaps in one pass: when B leaves A, B, C, item C goes to index
      // 1 and the resize cuts the list to 2.
      items_[kept++] = item;
      continue;
    }
    const auto found = FindGroup(*item, GroupHash(*item));
    if (found != groupIndex_.end()) {
      // The pointer has to leave the group before the item is deleted, as a later FindGroup reads
      // the path of the group's front member.
      std::erase(found->second->Members, item);
      // An emptied group is not erased yet, because the same index entry may be collected several
      // times and erasing it would make the other copies invalid.
      touched.push_back(found);
    }
    delete item;
  }
  items_.resize(kept);
  // Each touched group once: emptied ones go, the others get their pair flags anew.
  const auto address = [](auto entry) { return &*entry->second; };
  // Sorting by address brings the repeats of a group together, which unique needs to drop them;
  // otherwise an emptied group would be erased twice.
  std::sort(touched.begin(), touched.end(), [&](auto a, auto b) { return address(a) < address(b); });
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (const auto entry : touched) {
    const TGroupIter group = entry->second;
    if (group->Members.empty()) {
      groupIndex_.erase(entry);
      groups_.erase(group);
    } else {
      UpdatePairFlags(*group);
    }
  }
  Announce(false, change);
  return count;
}

void TBatchList::Clear() {
  const TBatchListChange change{TBatchListChange::TKind::Clear};
  Announce(true, change);
  for (TRenInfo* item : items_) delete item;
  items_.clear();
  groupIndex_.clear();
  groups_.clear();
  folderCounts_.clear();
  Announce(false, change);
}

void TBatchList::UpdatePairFlags(const TPairGroup& group) {
  // Needs a group with at least one member. Behind a media leader every other member is flagged;
  // when the leader is no media file, nobody is, and the leader itself never is.
  const bool leaderIsMedia = group.Members.front()->IsMedia();
  for (std::size_t i = 0; i < group.Members.size(); ++i) group.Members[i]->FIsPairMember = i > 0 && leaderIsMedia;
}

int TBatchList::GetMarkedCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const TRenInfo* i) { return i->FMarked; }));
}

void TBatchList::Move(int fromIndex, int toIndex) {
  const int count = GetCount();
  // Equal or out-of-range indexes do nothing and are not announced.
  if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) return;
  const TBatchListChange change{TBatchListChange::TKind::Move, fromIndex, 1, toIndex};
  Announce(true, change);
  TRenInfo* const item = items_[static_cast<std::size_t>(fromIndex)];
  items_.erase(items_.begin() + fromIndex);
  // The target is the item's final index, counted after the removal: moving 0 to 2 in A, B, C, D
  // gives B, C, A, D.
  items_.insert(items_.begin() + toIndex, item);
  Announce(false, change);
}

// Each entry is the old index of the item that goes to that place: 2, 0, 1 turns A, B, C into C,
// A, B.
void TBatchList::Rearrange(std::span<const std::size_t> order) {
  std::vector<bool> seen(items_.size());
  bool valid = order.size() == items_.size();
  for (std::size_t i = 0; valid && i < order.size(); ++i) {
    // With the right length and no index out of range or repeated, each item occurs exactly once.
    // A repeat would list one item twice and lose another, so this is settled before anything
    // changes.
    valid = order[i] < seen.size() && !seen[order[i]];
    if (valid) seen[order[i]] = true;
  }
  if (!valid) throw Exception("Invalid item order");
  std::vector<TRenInfo*> rearranged;
  rearranged.reserve(items_.size());
  for (std::size_t index : order) rearranged.push_back(items_[index]);
  const TBatchListChange change{TBatchListChange::TKind::Rearrange};
  Announce(true, change);
  items_.swap(rearranged);
  Announce(false, change);
}

bool TBatchList::AllSameExtension() const {
  // Comparing neighbours is enough to compare all. A list with no item or one item gives true.
  for (std::size_t i = 1; i < items_.size(); ++i) {
    if (items_[i - 1]->Extension() != items_[i]->Extension()) return false;
  }
  return true;
}

TItemNameMatcher::TItemNameMatcher(const std::string& pattern, bool isRegex) {
  if (isRegex) {
    regex_ = std::make_unique<TRegex>(pattern);
    regex_->Compile();
  } else {
    // A mask without "*" is looked for anywhere in the name: "foto" becomes "*foto*" and "a?c"
    // becomes "*a?c*", while "*.jpg" stays as it is.
    wildcard_ = std::make_unique<TWildcardMask>(pattern.find('*') == std::string::npos ? "*" + pattern + "*" : pattern);
  }
}

TItemNameMatcher::~TItemNameMatcher() = default;

bool TItemNameMatcher::Matches(const TRenInfo& item) const {
  std::string name = ExtractFileName(item.Filename());
  if (regex_) return regex_->IsMatch(name);
  // The added dot lets "*.*" match a name such as "README" too. A regular expression sees the name
  // unchanged.
  if (name.find('.') == std::string::npos) name += '.';
  return wildcard_->Matches(name);
}

void TBatchList::MarkByMask(bool unmark, bool invert, const std::string& mask, bool isRegex) {
  const TItemNameMatcher matcher(mask, isRegex);
  for (TRenInfo* item : items_) {
    // Marking only adds: items already marked are left alone even when they do not match.
    // Unmarking goes over all items and clears only those that match, so with invert and "*.jpg"
    // the jpg files keep their marks.
    if (item->FMarked && !unmark) continue;
    bool match = matcher.Matches(*item);
    if (invert) match = !match;
    if (!unmark) {
      item->FMarked = match;
    } else if (match) {
      item->FMarked = false;
    }
  }
}

}  // namespace qorv
