#pragma once
// The revert of a saved batch: its undo list, or the entries of it that the user chose, undone on the disk
// through the same file operations and kept folders as the batch, touching nothing that the batch did not make.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "items/Undo.h"

namespace qorv {

class TKeptFolder;

// How one entry fared.
struct TRevertResult {
  std::size_t Index = 0;  // the entry's position in the list as it was handed to the revert
  bool Reverted = false;
  // Why not: kStatusChangedSinceBatch when the item at the new path is not the one the batch made (or the entry
  // names paths that no batch records), kStatusSourceMissing when it is a copy whose original is gone or changed
  // (the copy is the only one left), else kStatusError. kStatusOK when reverted.
  int Status = 0;
  std::string Message;  // for the user; empty when reverted
};

// Whether the entry may be reverted now, as far as the disk tells without changing anything: a result with
// Reverted False and the reason, or one with Status kStatusOK; Reverted True when the disk shows it reverted
// already (by a revert that was cut off before it could drop the entry from the file: what the batch moved is back
// at the old path, or a copy is gone while its original is still what was copied). Folders: see IdentityAt.
TRevertResult CheckRevert(const TUndoList& list, std::size_t index, TKeptFolder* folders = nullptr);

// Told after each entry how many of the chosen ones were tried, how many of those failed and how many there are;
// False stops the revert before the next entry.
using TRevertProgress = std::function<bool(std::size_t tried, std::size_t failed, std::size_t total)>;

// Reverts the entries of List that Selected marks (one flag per entry; empty: all), newest first, and returns
// one result per entry tried, in the order tried. Afterwards List holds, in their order, the entries not
// reverted (failed, not chosen, or not reached after a stop), and its file (when it has one) is rewritten with
// them, or deleted when none remain. An entry found reverted already (by a revert that was cut off) changes
// nothing on the disk and counts as reverted: as CheckRevert finds it, or, in a chain (a to b, then b to c), as the
// later entry when the earlier one is. Raises Exception when the file cannot be rewritten or deleted, and before
// anything is reverted when the file is in use or no longer what List's FileState says (HoldUndoFile).
std::vector<TRevertResult> RevertUndoList(TUndoList& list, const std::vector<bool>& selected = {},
                                          const TRevertProgress& progress = {});

}  // namespace qorv
