/*
 * Carries out one rename, move or copy and takes it back again. Both directions check the mode
 * first, make the target's folder when it differs from the source's, and pass on the first failure
 * as the result. Undoing a copy deletes it, so that path first asks CopyIsTheOnlyOneLeft whether
 * the original is still there.
 */
#include "items/ItemFileOperation.h"

#include <cerrno>
#include <utility>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "base/Paths.h"
#include "base/ResourceStrings.h"
#include "platform/KeptFolder.h"

namespace qorv {

namespace {

const TResourceString rsCopyIsTheOnlyOneLeft("undo.copyistheonlyoneleft",
                                             "The original \"%s\" is gone or no longer the file that was copied; its "
                                             "copy is the only one left");

std::string ParentFolder(const std::string& path) { return ExtractFileDir(ExcludeTrailingPathDelimiter(path)); }

void CheckBatchMode(TBatchMode mode) {
  BatchModeToStr(mode);  // raises "Unknown batch mode (%d)" for any other value
}

}  // namespace

std::string MakeUniqueFileName(const std::string& fileName) {
  // Only a name that is certainly taken counts: an unreadable folder must not make this loop for ever.
  if (!PathExists(fileName)) return fileName;
  const std::string stem = ChangeFileExt(fileName, "");
  const std::string ext = ExtractFileExt(fileName);
  // The number goes between stem and extension: with "a.txt" and "a2.txt" taken, the result is
  // "a3.txt". The name is only found, not reserved.
  for (long long counter = 2;; ++counter) {
    std::string candidate = fmt::format("{}{}{}", stem, counter, ext);
    if (!PathExists(candidate)) return candidate;
  }
}

TFileOpResult DoFileOperation(TBatchMode mode, const std::string& oldPath, const std::string& newPath,
                              TKeptFolder* folders, TFileOpWitness* witness, const struct timespec* copyTimes) {
  CheckBatchMode(mode);
  // The source's own folder exists; only another one may have to be made.
  const std::string folder = ParentFolder(newPath);
  if (folder != ParentFolder(oldPath)) {
    if (TFileOpResult made = ForceDirectories(folder); !made) return made;
  }
  return mode == TBatchMode::Copy ? CopyFile(oldPath, newPath, witness, copyTimes)
                                  : MovePath(oldPath, newPath, folders, witness);
}

std::string CopyIsTheOnlyOneLeft(const std::string& oldPath, const std::optional<TFileIdentity>& source) {
  // With a known source the identity must match, so another file put at the old path does not
  // count as the original.
  if (source ? TargetIdentityAt(oldPath) == source : IsRegularFile(oldPath)) return {};
  return fmt::sprintf(ResStr(rsCopyIsTheOnlyOneLeft), oldPath);
}

TFileOpResult UndoFileOperation(TBatchMode mode, const std::string& newPath, const std::string& oldPath,
                                TKeptFolder* folders, const std::optional<TFileIdentity>& source) {
  CheckBatchMode(mode);
  // Stands in when the caller passes no folders, so that the delete and the move below work
  // through one either way.
  TKeptFolder own;
  TKeptFolder& kept = folders ? *folders : own;
  if (mode == TBatchMode::Copy) {
    if (std::string why = CopyIsTheOnlyOneLeft(oldPath, source); !why.empty()) return {false, ENOENT, std::move(why)};
    return DeletePathAt(newPath, kept);
  }
  // The old folder may have gone since the operation, so it is made again before the move back.
  const std::string folder = ParentFolder(oldPath);
  if (folder != ParentFolder(newPath)) {
    if (TFileOpResult made = ForceDirectories(folder); !made) return made;
  }
  return MovePath(newPath, oldPath, &kept);
}

}  // namespace qorv
