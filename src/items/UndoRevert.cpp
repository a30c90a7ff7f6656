#include "items/UndoRevert.h"

#include <fmt/format.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/StatusCodes.h"
#include "items/Stuff_Files.h"
#include "platform/FileOps.h"
#include "platform/KeptFolder.h"

namespace qorv {

namespace {

// A batch records absolute paths without "." or ".." parts; anything else was written by someone else.
bool IsRecordedPath(const std::string& path) {
  return IsAbsolutePath(path) && path.back() != PathDelim && NormalizePath(path) == path;
}

TRevertResult Refused(std::size_t index, int status, std::string message) {
  return {index, false, status, std::move(message)};
}

}  // namespace

TRevertResult CheckRevert(const TUndoList& list, std::size_t index, TKeptFolder* folders) {
  const TUndoItem& item = list.GetItem(index);
  if (!IsRecordedPath(item.NewFileName) || !IsRecordedPath(item.OldFileName)) {
    return Refused(index, kStatusChangedSinceBatch,
                   fmt::format("\"{}\" and \"{}\" are not the paths of a batch", item.OldFileName, item.NewFileName));
  }
  const std::optional<TFileIdentity> found = IdentityAt(item.NewFileName, folders);
  if (!found) return Refused(index, kStatusError, fmt::format("\"{}\" could not be found", item.NewFileName));
  const bool copy = list.BatchMode == TBatchMode::Copy;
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
  // Most entries of a batch lie in few folders; the batch itself renamed through them, paths past PATH_MAX too.
  TKeptFolder folders;
  // The last operation first: a chain (b to c after a to b) or a swap through a free name comes undone in one go.
  for (std::size_t i = count; i-- > 0;) {
    if (!chosen(i)) continue;
    TRevertResult result = CheckRevert(list, i, &folders);
    if (result.Status == kStatusOK) {
      const TUndoItem& item = list.GetItem(i);
      const TFileOpResult undone = UndoFileOperation(list.BatchMode, item.NewFileName, item.OldFileName, &folders);
      result.Reverted = undone.Ok;
      if (!undone) result = Refused(i, kStatusError, undone.Message);
    }
    reverted[i] = result.Reverted;
    failed += result.Reverted ? 0 : 1;
    results.push_back(std::move(result));
    if (progress && !progress(results.size(), failed, total)) break;
  }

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
