#pragma once
// The file operation of one item (rename, move or copy) and its undo, and free file names.

#include <optional>
#include <string>

#include "base/Stuff_Text.h"
#include "platform/FileOps.h"

namespace qorv {

class TKeptFolder;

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
