#include "items/UndoRevert.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/StatusCodes.h"
#include "items/ItemFileOperation.h"
#include "platform/FileOps.h"
#include "platform/KeptFolder.h"

namespace qorv {

namespace {

// A batch records absolute paths without "." or ".." parts; anything else was written by someone else.
bool IsRecordedPath(const std::string& path) {
  return IsAbsolutePath(path) && path.back() != PathDelim && NormalizePath(path) == path;
}

// Whether a revert that was cut off (a kill) did the entry before it could drop it from the file: what the batch
// moved is back at the old path, or a copy is gone while its original is still what was copied. Found: what is at
// the new path.
bool IsRevertedAlready(const TUndoItem& item, bool copy, const std::optional<TFileIdentity>& found,
                       TKeptFolder* folders) {
  if (copy) return !found && item.Source && TargetIdentityAt(item.OldFileName) == item.Source;
  if (!item.Made || (found && found->SameInode(*item.Made))) return false;
  const std::optional<TFileIdentity> old = IdentityAt(item.OldFileName, folders);
  return old && old->SameInode(*item.Made);
}

TRevertResult Refused(std::size_t index, int status, std::string message) {
  return {index, false, status, std::move(message)};
}

// Settles the refused entries that Results names in MovedOn: one whose item came to its old path by an earlier
// entry (a to b, then this b to c) is reverted already when that earlier entry is: a revert that was cut off had
// taken the item back through both. Returns how many it found so.
std::size_t DropMovedOn(const TUndoList& list, std::vector<TRevertResult>& results, std::vector<std::size_t>& movedOn,
                        std::vector<bool>& reverted) {
  // In list order, so that a chain settles from its first entry on.
  std::ranges::sort(movedOn, std::greater{}, [&](std::size_t at) { return results[at].Index; });
  std::unordered_map<std::string_view, std::size_t> lastTo;  // new path -> the latest entry so far that made it
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < list.GetCount() && !movedOn.empty(); ++i) {
    const TUndoItem& item = list.GetItem(i);
    if (TRevertResult& result = results[movedOn.back()]; result.Index == i) {
      movedOn.pop_back();
      const auto before = lastTo.find(item.OldFileName);
      if (before != lastTo.end() && reverted[before->second] &&
          list.GetItem(before->second).Made->SameInode(*item.Made)) {
        result = {i, true, kStatusOK, {}};
        reverted[i] = true;
        ++dropped;
      }
    }
    if (item.Made) lastTo[item.NewFileName] = i;
  }
  return dropped;
}

}  // namespace

TRevertResult CheckRevert(const TUndoList& list, std::size_t index, TKeptFolder* folders) {
  const TUndoItem& item = list.GetItem(index);
  if (!IsRecordedPath(item.NewFileName) || !IsRecordedPath(item.OldFileName)) {
    return Refused(index, kStatusChangedSinceBatch,
                   fmt::format("\"{}\" and \"{}\" are not the paths of a batch", item.OldFileName, item.NewFileName));
  }
  const std::optional<TFileIdentity> found = IdentityAt(item.NewFileName, folders);
  const bool copy = list.BatchMode == TBatchMode::Copy;
  if (IsRevertedAlready(item, copy, found, folders)) return {index, true, kStatusOK, {}};
  if (!found) return Refused(index, kStatusError, fmt::format("\"{}\" could not be found", item.NewFileName));
  bool same = true;
  if (item.Made) {
    // Renaming back what was renamed loses nothing, also after an edit; deleting an edited copy would.
    same = copy ? *found == *item.Made : found->SameInode(*item.Made);
  } else if (copy) {
    // An earlier version recorded no identity; its copies kept the size and modification time of their source.
    // Without the source the copy stays anyway.
    const std::optional<TFileIdentity> source = IdentityAt(item.OldFileName);
    same = !source || (source->Size == found->Size && source->Modified == found->Modified);
  }
  if (!same) {
    return Refused(index, kStatusChangedSinceBatch,
                   fmt::format("\"{}\" is not the item that the batch made", item.NewFileName));
  }
  if (copy) {
    if (std::string why = CopyIsTheOnlyOneLeft(item.OldFileName, item.Source); !why.empty())
      return Refused(index, kStatusSourceMissing, std::move(why));
  }
  return {index, false, kStatusOK, {}};
}

std::vector<TRevertResult> RevertUndoList(TUndoList& list, const std::vector<bool>& selected,
                                          const TRevertProgress& progress) {
  const std::size_t count = list.GetCount();
  // A batch still running appends to the file that the revert rewrites at its end.
  TFileLock held;
  if (!list.FileName.empty()) HoldUndoFile(held, list.FileName, list.FileState);
  const auto chosen = [&](std::size_t i) { return selected.empty() || (i < selected.size() && selected[i]); };
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += chosen(i) ? 1 : 0;

  std::vector<TRevertResult> results;
  results.reserve(total);
  std::vector<bool> reverted(count);
  std::size_t failed = 0;
  // Refused entries whose item an older entry may have moved on since (by a revert that was cut off): the
  // positions of their results.
  std::vector<std::size_t> movedOn;
  const bool copy = list.BatchMode == TBatchMode::Copy;
  // Most entries of a batch lie in few folders; the batch itself renamed through them, paths past PATH_MAX too.
  TKeptFolder folders;
  // The last operation first: a chain (b to c after a to b) or a swap through a free name comes undone in one go.
  for (std::size_t i = count; i-- > 0;) {
    if (!chosen(i)) continue;
    TRevertResult result = CheckRevert(list, i, &folders);
    if (result.Status != kStatusOK && !copy && list.GetItem(i).Made) movedOn.push_back(results.size());
    if (result.Status == kStatusOK && !result.Reverted) {
      const TUndoItem& item = list.GetItem(i);
      const TFileOpResult undone =
          UndoFileOperation(list.BatchMode, item.NewFileName, item.OldFileName, &folders, item.Source);
      result.Reverted = undone.Ok;
      if (!undone) result = Refused(i, kStatusError, undone.Message);
    }
    reverted[i] = result.Reverted;
    failed += result.Reverted ? 0 : 1;
    results.push_back(std::move(result));
    if (progress && !progress(results.size(), failed, total)) break;
  }
  if (!movedOn.empty()) failed -= DropMovedOn(list, results, movedOn, reverted);

  TUndoList rest;
  rest.UndoType = list.UndoType;
  rest.BatchMode = list.BatchMode;
  for (std::size_t i = 0; i < count; ++i)
    if (!reverted[i]) rest.Add(list.GetItem(i));
  // The file first: when it cannot be written, the caller still holds the list its rows were chosen from.
  const std::string fileName = list.FileName;
  if (!fileName.empty()) {
    if (rest.GetCount() > 0) {
      rest.SaveToFile(fileName);
    } else if (const TFileOpResult removed = DeletePath(fileName); !removed && removed.Error != ENOENT) {
      throw Exception(removed.Message);
    }
  }
  list = std::move(rest);
  return results;
}

}  // namespace qorv
