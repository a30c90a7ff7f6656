/*
 * Keeps the items of a batch in order and, beside them, a hash index that groups items whose paths
 * differ just in extension or letter case. An added path is checked, made into an item, put into
 * its group and then into the list; a removed one leaves both. The first member of a group is its
 * leader, and the pair flags of the others follow from it, so they are set anew whenever a group
 * changes. The list owns its items through raw pointers, and an observer hears of changes to the
 * list's content and order.
 */
#include "items/BatchList.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Utf8.h"
#include "base/Wildcard.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

// The full path without extension, that of the path's item (which drops a trailing "/"); the group key is its
// lower-case form. Case mapping keeps every "." and "/", so cutting the extension first gives the same key.
std::string_view GroupPath(std::string_view path) {
  // A lone "/" stays as it is. "/a/Photo.jpg" and "/a/photo.txt" end up with the same key.
  if (path.size() > 1 && path.back() == PathDelim) path.remove_suffix(1);
  return WithoutExt(path);
}

std::uint64_t GroupHash(std::string_view path) { return Utf8LowerHash(GroupPath(path)); }

// Whether a newly added file goes before the group's present leader.
bool TakesLead(const TRenInfo& leader, const TRenInfo& item) {
  if (leader.IsVideo) return false;
  if (item.IsVideo) return true;
  if (leader.IsAudio) return false;
  // The leader is neither video nor audio here, so an image that leads gives way to an audio file
  // and also to a later image.
  return item.IsAudio || item.IsImage;
}

}  // namespace

void TPairGroupIndex::Reserve(std::size_t count) {
  // At most half the slots are filled, which keeps probes short and ensures that they end at an
  // empty slot. Room for 100 groups asks for 200 slots and gets 256.
  if (count * 2 > slots_.size()) Grow(count * 2);
}

// A slot holds either a plain item pointer (a group of one) or a pointer to a TPairGroup with its
// lowest bit set. For a group of one the span covers the slot itself, so it is good only until the
// index changes.
std::span<TRenInfo* const> TPairGroupIndex::Members(std::size_t slot) const {
  const std::uintptr_t& ref = slots_[slot].Ref;
  if (const TPairGroup* group = Group(ref)) return group->Members;
  return {reinterpret_cast<TRenInfo* const*>(&ref), 1};
}

// Does not look for an existing group: the caller must have searched for one, or the key would
// stand in two slots. With 8 groups in 16 slots the ninth doubles the table to 32.
void TPairGroupIndex::Add(std::uint64_t hash, TRenInfo& item) {
  if ((count_ + 1) * 2 > slots_.size()) Grow(std::max<std::size_t>(16, slots_.size() * 2));
  Place({hash, reinterpret_cast<std::uintptr_t>(&item)});
  ++count_;
}

// Turns a group of one into a TPairGroup on the first join. count_ stays, since it counts groups
// and not items.
const TPairGroup& TPairGroupIndex::Join(std::size_t slot, TRenInfo& item, bool lead) {
  std::uintptr_t& ref = slots_[slot].Ref;
  TPairGroup* group = Group(ref);
  if (!group) {
    auto made = std::make_unique<TPairGroup>();
    made->Members.reserve(2);
    made->Members.push_back(reinterpret_cast<TRenInfo*>(ref));
    group = made.release();
    // The lowest bit marks the pointer as a group; it is free because the object's alignment makes
    // its address even.
    ref = reinterpret_cast<std::uintptr_t>(group) | 1;
  }
  group->Members.insert(lead ? group->Members.begin() : group->Members.end(), &item);
  return *group;
}

// Returns the members that remain, for their flags to be set anew; the span is empty when the
// group is gone.
std::span<TRenInfo* const> TPairGroupIndex::Leave(std::size_t slot, const TRenInfo& item) {
  TSlot& entry = slots_[slot];
  TPairGroup* group = Group(entry.Ref);
  if (group) {
    std::erase(group->Members, &item);
    if (group->Members.size() > 1) return group->Members;
    // One member is left, so the slot goes back to a plain pointer. It must be read before the
    // group is deleted.
    entry.Ref = reinterpret_cast<std::uintptr_t>(group->Members.front());
    delete group;
    return Members(slot);
  }
  if (entry.Ref != reinterpret_cast<std::uintptr_t>(&item)) return Members(slot);
  // A group of one goes; the entries after it that could not have their own slot move up (backward shift), so
  // that every entry stays reachable from its home slot without markers of removal.
  --count_;
  std::size_t hole = slot;
  for (std::size_t at = (hole + 1) & Mask(); slots_[at].Ref != 0; at = (at + 1) & Mask()) {
    // Both distances wrap around the table. With the hole at 5 and an entry at 7, a home of 4
    // gives 3 >= 2 and the entry moves; a home of 6 gives 1 < 2 and it stays, as slot 5 lies
    // before its home.
    const std::size_t home = Home(slots_[at].Hash);
    // The entry may fill the hole when its home is not within (hole, at], cyclically.
    if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
      slots_[hole] = slots_[at];
      hole = at;
    }
  }
  slots_[hole] = TSlot{};
  return {};
}

// The groups of two or more, in slot order, which is not the order of the list. The pointers hold
// until a group shrinks to one member or the index is cleared.
std::vector<const TPairGroup*> TPairGroupIndex::PairGroups() const {
  std::vector<const TPairGroup*> groups;
  for (const TSlot& slot : slots_)
    if (const TPairGroup* group = Group(slot.Ref)) groups.push_back(group);
  return groups;
}

void TPairGroupIndex::Clear() {
  // Frees the group objects, not the items in them; for a plain or empty slot this deletes null.
  for (const TSlot& slot : slots_) delete Group(slot.Ref);
  slots_.clear();
  count_ = 0;
}

// Takes the first free slot from the home slot on. It needs a free slot to end, and leaves count_
// to the caller.
void TPairGroupIndex::Place(const TSlot& slot) {
  std::size_t at = Home(slot.Hash);
  while (slots_[at].Ref != 0) at = (at + 1) & Mask();
  slots_[at] = slot;
}

void TPairGroupIndex::Grow(std::size_t atLeast) {
  // The size stays a power of two, as Mask() needs. Slot numbers found earlier mean nothing after
  // this.
  std::size_t size = 16;
  while (size < atLeast) size *= 2;
  std::vector<TSlot, TTableAllocator<TSlot>> old(size);
  old.swap(slots_);
  for (const TSlot& slot : old)
    if (slot.Ref != 0) Place(slot);
}

EAlreadyInListException::EAlreadyInListException() : Exception("File already in list") {}

namespace {
// Writes a zero byte as the two characters \0, since a raw one would end the message where it is
// read as a C string.
std::string ShowZeroBytes(std::string_view path) {
  std::string shown;
  for (const char c : path) {
    if (c == '\0')
      shown += "\\0";
    else
      shown += c;
  }
  return Utf8ShowInvalidBytes(shown);
}

// The one test of every path that becomes an item, whichever way it comes.
void CheckItemPath(std::string_view path) {
  // Tested on its own because a zero byte is valid UTF-8, yet it would cut the path short in
  // system calls.
  if (path.find('\0') != std::string_view::npos) throw EZeroBytePathException(path);
  if (!Utf8IsValid(path))
    throw EInvalidFileNameException(fmt::format("File name is not valid UTF-8: {}", Utf8ShowInvalidBytes(path)));
}
}  // namespace

EZeroBytePathException::EZeroBytePathException(std::string_view path)
    : EInvalidFileNameException(fmt::format("File name holds a zero byte: {}", ShowZeroBytes(path))) {}

TBatchList::~TBatchList() {
  // Without an observer, Clear announces nothing from a list that is being destroyed.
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

// An insertion is announced once it is done; unlike the other changes it has no announcement
// beforehand.
TRenInfo& TBatchList::Add(std::unique_ptr<TRenInfo> item) {
  CheckItemPath(item->Filename());
  const std::uint64_t hash = GroupHash(item->Filename());
  TRenInfo& added = Append(std::move(item), hash);
  Announce(false, {TBatchListChange::TKind::Insert, GetCount() - 1, 1});
  return added;
}

// Puts the item into its group and at the end of the list without announcing it, so that AddPaths
// can announce many at once. When it throws for a duplicate, the list is unchanged and the item is
// deleted with the parameter.
TRenInfo& TBatchList::Append(std::unique_ptr<TRenInfo> item, std::uint64_t hash) {
  const std::string& name = item->Filename();
  // Room first, so that nothing raises once the item is in its group.
  if (items_.size() == items_.capacity()) items_.reserve(std::max<std::size_t>(16, 2 * items_.capacity()));
  const std::size_t slot = FindGroup(*item, hash);
  if (slot == TPairGroupIndex::npos) {
    groups_.Add(hash, *item);
  } else {
    // Equal paths share a group, so comparing with its members is enough to find a duplicate. The
    // comparison here is exact: "/a/B.txt" and "/a/b.txt" may both be in the list.
    const std::span<TRenInfo* const> members = groups_.Members(slot);
    if (std::any_of(members.begin(), members.end(),
                    [&name](const TRenInfo* member) { return member->Filename() == name; })) {
      throw EAlreadyInListException();
    }
    // A folder joins at the end, whatever its name looks like.
    const bool lead = item->isFile() && TakesLead(*members.front(), *item);
    UpdatePairFlags(groups_.Join(slot, *item, lead).Members);
  }
  TRenInfo* const raw = item.release();
  items_.push_back(raw);
  return *raw;
}

// The hash only narrows the search; the paths are compared as well, so that two keys with the same
// hash stay apart. Any member would do for this, as all share the key.
std::size_t TBatchList::FindGroup(const TRenInfo& item, std::uint64_t hash) const {
  return groups_.Find(hash, [&item](const TRenInfo& leader) {
    return Utf8SameLower(GroupPath(leader.Filename()), GroupPath(item.Filename()));
  });
}

// Finds the group by the item's present path, so it must run while the item is alive and still has
// the path it was grouped under.
void TBatchList::LeaveGroup(TRenInfo& item) {
  const std::size_t slot = FindGroup(item, GroupHash(item.Filename()));
  if (slot != TPairGroupIndex::npos) UpdatePairFlags(groups_.Leave(slot, item));
  // Leave returns the members that stay, so the flag of the one that left is cleared here; Remove
  // hands that item on to its caller.
  item.FIsPairMember = false;
}

std::unique_ptr<TRenInfo> TBatchList::NewItem(std::string path, const TAddOptions& options,
                                              const std::optional<TPathInfo>& info) {
  CheckItemPath(path);
  // One look at the disk told whether something is there and gave the item's file facts; a link that leads
  // nowhere is still there to be renamed.
  if (!info && !options.KeepMissing && !PathExists(path)) {
    throw EInvalidFileNameException(
        fmt::format("{} not found: {}", options.AreFolders ? "Folder" : "File", Utf8ShowInvalidBytes(path)));
  }
  auto item = std::make_unique<TRenInfo>(std::move(path), !options.AreFolders, AnalyseMetaData);
  if (options.OwnedByList) item->FOwnerList = this;
  if (options.WithFileFacts) item->ReadFileInfo(info, false, &folderCounts_);
  return item;
}

TRenInfo& TBatchList::AddItem(const std::string& path, bool isFolder) {
  auto item = NewItem(path, {.AreFolders = isFolder, .WithFileFacts = true}, TPlatformUtils::ReadPathInfo(path));
  // Read before the item is added, so the observer meets it complete.
  if (AnalyseMetaData) item->ReadMetaData(CurrentAnalysis());
  return Add(std::move(item));
}

int TBatchList::AddPaths(std::vector<std::string> paths, bool areFolders, const TSkipReport& onSkipped) {
  return AddPaths(paths, {.AreFolders = areFolders, .OnSkipped = onSkipped});
}

// Adds the paths in order and returns the index at which the new items begin. The strings of Paths
// are moved from, so the caller must not use them afterwards. Infos is either empty or holds one
// entry for each path.
int TBatchList::AddPaths(std::vector<std::string>& paths, const TAddOptions& options) {
  const bool given = !options.Infos.empty();
  if (given && options.Infos.size() != paths.size()) throw std::invalid_argument("Facts for other paths");
  const int first = GetCount();
  // Room for all at once, but growing at least twofold, so that many small adds stay linear.
  if (const std::size_t wanted = items_.size() + paths.size(); wanted > items_.capacity()) {
    items_.reserve(std::max(wanted, 2 * items_.capacity()));
    groups_.Reserve(items_.capacity());
  }
  // One announcement covers the whole run: 10 items and 5 paths with one skipped give an insertion
  // of 4 at index 10.
  const auto announce = [&] {
    if (GetCount() > first) Announce(false, {TBatchListChange::TKind::Insert, first, GetCount() - first});
  };
  try {
    // The facts the caller has are taken as they are; otherwise they are read ahead on workers.
    std::optional<TPathInfoReader> reader;
    if (!given) reader.emplace(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // Taken before anything that can skip a path, so that the reader's facts stay in step with
      // i.
      const std::optional<TPathInfo>& info = given ? options.Infos[i] : reader->Next();
      try {
        // The group's slot arrives while the item is made.
        const std::uint64_t hash = GroupHash(paths[i]);
        groups_.Prefetch(hash);
        Append(NewItem(std::move(paths[i]), options, info), hash);
      } catch (const EInvalidFileNameException& e) {
        if (options.OnSkipped) options.OnSkipped(e);
      } catch (const EAlreadyInListException&) {
        // Without a handler a duplicate ends the whole run; the items added before it stay and are
        // announced below. An invalid name is skipped either way.
        if (!options.OnDuplicate) throw;
        options.OnDuplicate();
      }
      // Asked after each path, skipped ones included, so at least one path is handled before a
      // stop.
      if (options.GoOn && !options.GoOn()) break;
    }
  } catch (...) {
    announce();
    throw;
  }
  announce();
  return first;
}

TItemAnalysis TBatchList::CurrentAnalysis() const { return AnalysisSettings ? AnalysisSettings() : TItemAnalysis{}; }

void TBatchList::Analyse(int first, int count) {
  const TItemAnalysis analysis = CurrentAnalysis();
  // The range may reach past either end of the list: with 10 items, 8 and 5 give items 8 and 9,
  // while -2 and 5 give items 0 to 2.
  const int end = std::min(GetCount(), first + count);
  for (int i = std::max(first, 0); i < end; ++i)
    items_[static_cast<std::size_t>(i)]->ReadFileInfo(AnalyseMetaData, &folderCounts_, analysis);
}

void TBatchList::ReadMetaData(int first, int count) {
  if (!AnalyseMetaData) return;
  const TItemAnalysis analysis = CurrentAnalysis();
  const int end = std::min(GetCount(), first + count);
  for (int i = std::max(first, 0); i < end; ++i) items_[static_cast<std::size_t>(i)]->ReadMetaData(analysis);
}

// The observer hears of the new items from AddPaths, before their metadata is read.
void TBatchList::AddAnalysed(std::vector<std::string>& paths, const TAddOptions& options) {
  const int first = GetCount();
  // The new items got their file facts when they were made; their metadata is what is left.
  const auto readMetaData = [&] { ReadMetaData(first, GetCount() - first); };
  try {
    AddPaths(paths, options);
  } catch (...) {
    // Items added before the failure stay in the list, so they get their metadata too.
    readMetaData();
    throw;
  }
  readMetaData();
}

void TBatchList::AddFiles(std::vector<std::string> paths, const TSkipReport& onSkipped) {
  AddAnalysed(paths, {.WithFileFacts = true, .OnSkipped = onSkipped});
}

void TBatchList::AddFolders(std::vector<std::string> paths, const TSkipReport& onSkipped) {
  AddAnalysed(paths, {.AreFolders = true, .WithFileFacts = true, .OnSkipped = onSkipped});
}

// Hands the item to the caller, or returns null when it is not in the list. The first announcement
// comes while the item is still at its index, the second after its former group has its new flags.
std::unique_ptr<TRenInfo> TBatchList::Remove(TRenInfo& item) {
  const auto pos = std::find(items_.begin(), items_.end(), &item);
  if (pos == items_.end()) return nullptr;
  const TBatchListChange change{TBatchListChange::TKind::Remove, static_cast<int>(pos - items_.begin()), 1};
  Announce(true, change);
  items_.erase(pos);
  LeaveGroup(item);
  Announce(false, change);
  return std::unique_ptr<TRenInfo>(&item);
}

// The returned pointer is dropped at once, which deletes the item.
void TBatchList::Delete(TRenInfo& item) { Remove(item); }

int TBatchList::DeleteIf(const std::function<bool(const TRenInfo&)>& pred) {
  // Every item is judged before anything changes, so Pred sees the full list, and nothing is lost
  // if it throws.
  std::vector<bool> leaving(items_.size());
  int count = 0;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (pred(*items_[i])) {
      leaving[i] = true;
      ++count;
    }
  if (count == 0) return 0;
  folderCounts_.clear();
  // Carries the number of items but not their positions; the index is a plain 0.
  const TBatchListChange change{TBatchListChange::TKind::RemoveMany, 0, count};
  Announce(true, change);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TRenInfo* item = items_[i];
    if (!leaving[i]) {
      // Kept items close up towards the front: when 1 and 3 of five leave, items 0, 2 and 4 move
      // to 0, 1 and 2.
      items_[kept++] = item;
      continue;
    }
    // Comes before the delete, since it reads the item's path and the group still points to it.
    LeaveGroup(*item);
    delete item;
  }
  items_.resize(kept);
  Announce(false, change);
  return count;
}

void TBatchList::Clear() {
  const TBatchListChange change{TBatchListChange::TKind::Clear};
  Announce(true, change);
  // The items need not leave their groups one by one, as the whole index is dropped next without
  // touching them.
  for (TRenInfo* item : items_) delete item;
  items_.clear();
  groups_.Clear();
  folderCounts_.clear();
  Announce(false, change);
}

void TBatchList::UpdatePairFlags(std::span<TRenInfo* const> members) {
  if (members.empty()) return;
  const bool leaderIsMedia = members.front()->IsMedia();
  // The leader itself is not flagged, and without a media leader nobody in the group is.
  for (std::size_t i = 0; i < members.size(); ++i) members[i]->FIsPairMember = i > 0 && leaderIsMedia;
}

int TBatchList::GetMarkedCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const TRenInfo* i) { return i->FMarked; }));
}

void TBatchList::Move(int fromIndex, int toIndex) {
  const int count = GetCount();
  if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) return;
  const TBatchListChange change{TBatchListChange::TKind::Move, fromIndex, 1, toIndex};
  Announce(true, change);
  TRenInfo* const item = items_[static_cast<std::size_t>(fromIndex)];
  items_.erase(items_.begin() + fromIndex);
  // ToIndex is the place in the finished list: moving 1 to 3 in a b c d e gives a c d b e.
  items_.insert(items_.begin() + toIndex, item);
  Announce(false, change);
}

// Each entry of Order is the old index of the item that goes there: 2, 0, 1 turns a b c into c a
// b.
void TBatchList::Rearrange(std::span<const std::size_t> order) {
  std::vector<bool> seen(items_.size());
  bool valid = order.size() == items_.size();
  for (std::size_t i = 0; valid && i < order.size(); ++i) {
    // Each index must occur exactly once; otherwise an owned item would be lost or stand in the
    // list twice.
    valid = order[i] < seen.size() && !seen[order[i]];
    if (valid) seen[order[i]] = true;
  }
  if (!valid) throw Exception("Invalid item order");
  std::vector<TRenInfo*> rearranged;
  rearranged.reserve(items_.size());
  for (std::size_t index : order) rearranged.push_back(items_[index]);
  const TBatchListChange change{TBatchListChange::TKind::Rearrange};
  Announce(true, change);
  // The new order is built before the first announcement, so between the two there is just a swap,
  // which cannot fail.
  items_.swap(rearranged);
  Announce(false, change);
}

bool TBatchList::AllSameExtension() const {
  // Comparing neighbours suffices for all; an empty list and a single item count as the same.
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
    // A mask without "*" matches anywhere in the name: "img" becomes "*img*", while "*.jpg" is
    // used as given.
    wildcard_ = std::make_unique<TWildcardMask>(pattern.find('*') == std::string::npos ? "*" + pattern + "*" : pattern);
  }
}

TItemNameMatcher::~TItemNameMatcher() = default;

bool TItemNameMatcher::Matches(const TRenInfo& item) const {
  std::string name = ExtractFileName(item.Filename());
  if (regex_) return regex_->IsMatch(name);
  // A name without a point gets one at its end, so that "*.*" also matches "README". A regular
  // expression sees the name unchanged.
  if (name.find('.') == std::string::npos) name += '.';
  return wildcard_->Matches(name);
}

void TBatchList::MarkByMask(bool unmark, bool invert, const std::string& mask, bool isRegex) {
  const TItemNameMatcher matcher(mask, isRegex);
  for (TRenInfo* item : items_) {
    // Marking adds to the marks already set, so a marked item keeps its mark even when it does not
    // match.
    if (item->FMarked && !unmark) continue;
    bool match = matcher.Matches(*item);
    // With Unmark and Invert, "*.jpg" takes the marks from the items that do not match it.
    if (invert) match = !match;
    if (!unmark) {
      item->FMarked = match;
    } else if (match) {
      item->FMarked = false;
    }
  }
}

}  // namespace qorv
