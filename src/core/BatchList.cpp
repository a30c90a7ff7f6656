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

// The lower-cased full path without extension. Case mapping keeps every "." and "/", so cutting the extension
// first gives the same key.
std::string GroupKey(const TRenInfo& item) {
  const std::string_view path = item.Filename();
  return Utf8Lower(path.substr(0, path.size() - item.Extension().size()));
}

// Whether a newly added file goes before the group's present leader.
bool TakesLead(const TRenInfo& leader, const TRenInfo& item) {
  if (leader.IsVideo) return false;
  if (item.IsVideo) return true;
  if (leader.IsAudio) return false;
  return item.IsAudio || item.IsImage;
}

}  // namespace

EAlreadyInListException::EAlreadyInListException() : Exception("File already in list") {}

TBatchList::~TBatchList() { Clear(); }

TRenInfo& TBatchList::Add(std::unique_ptr<TRenInfo> item) {
  const std::string& name = item->Filename();
  if (!Utf8IsValid(name)) {
    throw EInvalidFileNameException(fmt::format("File name is not valid UTF-8: {}", Utf8ShowInvalidBytes(name)));
  }
  // A new group is made first and dropped again when its key is taken: one look-up of the key for both cases.
  groups_.push_back(TPairGroup{GroupKey(*item), {}});
  const TGroupIter fresh = std::prev(groups_.end());
  std::pair<decltype(groupIndex_)::iterator, bool> slot;
  try {
    slot = groupIndex_.try_emplace(fresh->Key, fresh);
  } catch (...) {
    groups_.pop_back();
    throw;
  }
  const auto found = slot.first;
  if (!slot.second) {
    groups_.pop_back();
    if (std::any_of(found->second->Members.begin(), found->second->Members.end(),
                    [&name](const TRenInfo* member) { return member->Filename() == name; })) {
      throw EAlreadyInListException();
    }
  }
  TPairGroup& group = *found->second;
  TRenInfo* const raw = item.release();
  if (!group.Members.empty() && raw->isFile() && TakesLead(*group.Members.front(), *raw)) {
    group.Members.insert(group.Members.begin(), raw);
  } else {
    group.Members.push_back(raw);
  }
  UpdatePairFlags(group);
  items_.push_back(raw);
  return *raw;
}

TRenInfo& TBatchList::AddItem(const std::string& path, bool isFolder) {
  // One look at the disk serves both; a link that leads nowhere is still there to be renamed.
  const std::optional<TPathInfo> info = TPlatformUtils::ReadPathInfo(path);
  // A path that leads nowhere would only fail in the batch.
  if (!info && !PathExists(path)) {
    throw EInvalidFileNameException(
        fmt::format("{} not found: {}", isFolder ? "Folder" : "File", Utf8ShowInvalidBytes(path)));
  }
  auto item = std::make_unique<TRenInfo>(path, !isFolder, AnalyseMetaData);
  item->ReadFileInfo(info, AnalyseMetaData);
  return Add(std::move(item));
}

void TBatchList::AddItems(const std::vector<std::string>& paths, bool areFolders, const TSkipReport& onSkipped) {
  for (const std::string& path : paths) {
    try {
      AddItem(path, areFolders);
    } catch (const EInvalidFileNameException& e) {
      onSkipped(e);
    }
  }
}

void TBatchList::AddFiles(const std::vector<std::string>& paths, const TSkipReport& onSkipped) {
  AddItems(paths, false, onSkipped);
}

void TBatchList::AddFolders(const std::vector<std::string>& paths, const TSkipReport& onSkipped) {
  AddItems(paths, true, onSkipped);
}

std::unique_ptr<TRenInfo> TBatchList::Remove(TRenInfo& item) {
  const auto pos = std::find(items_.begin(), items_.end(), &item);
  if (pos == items_.end()) return nullptr;
  items_.erase(pos);
  const auto found = groupIndex_.find(GroupKey(item));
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
  item.FIsPairMember = false;
  return std::unique_ptr<TRenInfo>(&item);
}

void TBatchList::Delete(TRenInfo& item) { Remove(item); }

void TBatchList::Clear() {
  for (TRenInfo* item : items_) delete item;
  items_.clear();
  groupIndex_.clear();
  groups_.clear();
}

void TBatchList::UpdatePairFlags(const TPairGroup& group) {
  const bool leaderIsMedia = group.Members.front()->IsMedia();
  for (std::size_t i = 0; i < group.Members.size(); ++i) group.Members[i]->FIsPairMember = i > 0 && leaderIsMedia;
}

int TBatchList::GetMarkedCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const TRenInfo* i) { return i->FMarked; }));
}

void TBatchList::Move(int fromIndex, int toIndex) {
  const int count = GetCount();
  if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) return;
  TRenInfo* const item = items_[static_cast<std::size_t>(fromIndex)];
  items_.erase(items_.begin() + fromIndex);
  items_.insert(items_.begin() + toIndex, item);
}

void TBatchList::Rearrange(std::span<const std::size_t> order) {
  std::vector<bool> seen(items_.size());
  bool valid = order.size() == items_.size();
  for (std::size_t i = 0; valid && i < order.size(); ++i) {
    valid = order[i] < seen.size() && !seen[order[i]];
    if (valid) seen[order[i]] = true;
  }
  if (!valid) throw Exception("Invalid item order");
  std::vector<TRenInfo*> rearranged;
  rearranged.reserve(items_.size());
  for (std::size_t index : order) rearranged.push_back(items_[index]);
  items_.swap(rearranged);
}

bool TBatchList::AllSameExtension() const {
  for (std::size_t i = 1; i < items_.size(); ++i) {
    if (items_[i - 1]->Extension() != items_[i]->Extension()) return false;
  }
  return true;
}

void TBatchList::MarkByMask(bool unmark, bool invert, const std::string& mask, bool isRegex) {
  std::unique_ptr<TRegex> regex;
  std::unique_ptr<TWildcardMask> wildcard;
  if (isRegex) {
    regex = std::make_unique<TRegex>(mask);
    regex->Compile();
  } else {
    wildcard = std::make_unique<TWildcardMask>(mask.find('*') == std::string::npos ? "*" + mask + "*" : mask);
  }
  for (TRenInfo* item : items_) {
    if (item->FMarked && !unmark) continue;
    std::string name = ExtractFileName(item->Filename());
    bool match;
    if (regex) {
      match = regex->IsMatch(name);
    } else {
      if (name.find('.') == std::string::npos) name += '.';
      match = wildcard->Matches(name);
    }
    if (invert) match = !match;
    if (!unmark) {
      item->FMarked = match;
    } else if (match) {
      item->FMarked = false;
    }
  }
}

}  // namespace qorv
