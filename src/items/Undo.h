#pragma once
// Undo lists: what one real batch renamed, moved or copied, kept as one JSON file in the undo folder so that the
// batch can be reverted later. Listing the saved batches drops the files older than 30 days.
//
// File layout (UTF-8, indented by 2), keys in this order:
//   {"type": "undo", "datetime": "yyyy-mm-dd hh:nn:ss" (local), "program": ProgramTitle, "version": ProgramVersion,
//    "undotype": "files" | "folders", "batchmode": "Rename" | "Move" | "Copy",
//    "files": [{"oldfilename": ..., "newfilename": ..., "device": ..., "inode": ..., "size": ...,
//               "modified": ...[, "sourcedevice": ..., "sourceinode": ..., "sourcesize": ...,
//               "sourcemodified": ...]}, ...]}   (in the order the operations were done)
// The identity keys of an entry (integers; "modified" in nanoseconds since 1970) tell what the batch made at the
// new path, so that a revert touches nothing else; the "source" ones, written for a copy, what it copied, so that
// a revert never deletes a copy whose original is gone or changed. Files without them are read as before.
// While a batch runs, its undo file is the same text cut after the last operation recorded (TUndoJournal); such
// a file loads as the operations it lists.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/Stuff_Text.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"

namespace qorv {

enum class TUndoType : std::uint8_t { Files = 0, Folders = 1 };

// One done operation: the path before and after it, what the batch made at the new path and, for a copy, what
// it copied (each unknown in files of earlier versions).
class TUndoItem {
 public:
  // Raises Exception "Old filename cannot be blank", else "New filename cannot be blank".
  TUndoItem(std::string oldFileName, std::string newFileName, std::optional<TFileIdentity> made = std::nullopt,
            std::optional<TFileIdentity> source = std::nullopt);

  std::string NewFileName;
  std::string OldFileName;
  std::optional<TFileIdentity> Made;
  std::optional<TFileIdentity> Source;
};

class TUndoList {
 public:
  std::size_t GetCount() const { return items_.size(); }
  // Raises std::out_of_range for a bad index.
  const TUndoItem& GetItem(std::size_t index) const { return items_.at(index); }
  const std::vector<TUndoItem>& Items() const { return items_; }

  // Raises the blank-filename errors of TUndoItem.
  void Add(const std::string& oldFileName, const std::string& newFileName,
           std::optional<TFileIdentity> made = std::nullopt, std::optional<TFileIdentity> source = std::nullopt);
  void Add(TUndoItem item) { items_.push_back(std::move(item)); }
  // An index out of range changes nothing.
  void Delete(std::size_t index);
  // Also forgets FileName.
  void Clear();

  // Writes the undo file (replacing one of that name) atomically, with the local time now as "datetime", and sets
  // FileName. Raises Exception when it cannot be written, "Unknown undotype" for an UndoType outside the two.
  void SaveToFile(const std::string& fileName);
  // Clear, then reads the file, in one pass whatever its size when it is in the form the programs write. A file
  // that its batch left incomplete gives the operations it lists, the last
  // one only when the disk shows it done (its operation may have been cut off after it was recorded). Raises
  // Exception for a file that cannot be read or parsed, "Unkown undotype: "
  // followed by the "undotype" text for anything but "files" and "folders" (a missing key included), "Batch mode
  // not recognized (%s)" for a "batchmode" other than the three (any letter case; missing means Rename) and the
  // blank-filename errors for an entry of "files" without both names; the list is then left empty.
  void LoadFromFile(const std::string& fileName);

  TUndoType UndoType = TUndoType::Files;
  std::string FileName;
  TBatchMode BatchMode = TBatchMode::Rename;
  // What was at FileName when the list was read from it or written to it: a revert refuses a file changed since.
  std::optional<TFileIdentity> FileState;

 private:
  std::vector<TUndoItem> items_;
};

// "files" or "folders"; any other value raises Exception "Unknown undotype".
std::string UndoTypeToStr(TUndoType value);

// The "datetime" of an undo file; 0 when it is missing or not a valid "yyyy-mm-dd hh:nn:ss". Raises Exception for
// a file that cannot be read, is not valid JSON or holds no object.
TDateTime ReadUndoFileDateTime(const std::string& fileName);

// Raises Exception when a batch of Operations whose old and new paths hold PathBytes bytes in all could write an
// undo file larger than the reader takes (tens of GiB: far above what the memory of such a batch allows).
void CheckUndoFileRoom(std::uint64_t operations, std::uint64_t pathBytes);

// A free path in the undo folder for a batch saved at LocalNow: the seconds from 1970 to that local time (not
// converted to UTC) + ".json", with a counter 2, 3, ... before ".json" when that name is taken. Creates the undo
// folder when it is missing; raises Exception when it cannot.
std::string MakeUndoFileName(TDateTime localNow = Now());

// The undo file of a real batch, written while the batch runs, so that the record of what was done is never lost:
// each operation is recorded before it is done (a kill of the program at any moment leaves a file that lists
// every operation done, and at most one more as its last entry, which the reader settles by the disk), put on the
// disk at least every few milliseconds by a thread of its own (no operation waits for the disk), and at the end
// closed: then it is the file that SaveToFile writes, but for its "datetime", which tells when the batch started.
// The file gets its name with the first operation: a batch that does nothing leaves no file.
class TUndoJournal {
 public:
  // Prepares the undo file of List (whose UndoType and BatchMode it records), unnamed, in the undo folder.
  // Raises Exception when it cannot.
  explicit TUndoJournal(TUndoList& list, TDateTime localNow = Now());

  // Records an operation that is about to be done: adds it to the list and to the file, which gets a name under
  // MakeUndoFileName's rules with the first one (and sets List.FileName). Source, what a copy copies, is recorded
  // in a list of copies only. Raises Exception when the file cannot take it, or when it could not be put on the
  // disk since the last Add; list and file are then as before.
  void Add(const std::string& oldFileName, const std::string& newFileName, const TFileIdentity& made,
           const std::optional<TFileIdentity>& source = std::nullopt);
  // Takes back the operation of the last Add, which was not done after all (once; an earlier one stays).
  // Raises Exception when the file cannot take it back; the list has dropped it anyway.
  void Retract();
  // Makes the file the complete undo file: closes it, or replaces it at once when it missed an operation; a file
  // left without operations is removed (and List.FileName emptied). Raises Exception when it cannot; the file
  // then keeps the operations that reached it.
  void Complete();

  const std::string& FileName() const { return list_.FileName; }
  // The operations that reached the file.
  std::size_t Written() const { return written_; }

 private:
  void SyncLoop(std::stop_token stop);

  TUndoList& list_;
  TAppendFile file_;
  TDateTime localNow_;
  std::size_t written_ = 0;
  long long lastStart_ = -1;  // where the entry that Retract would take back begins; -1: none
  std::string entry_;  // the entry being added, kept for its buffer
  std::mutex mutex_;   // guards the two below
  bool unsynced_ = false;
  std::string syncError_;
  std::condition_variable_any wake_;
  std::jthread syncer_;  // last, so that it stops before the file goes
};

// An undo file that is gone, or no longer what a list read from it or wrote: the list must be read anew.
class EUndoFileChanged : public Exception {
 public:
  using Exception::Exception;
};

// Takes the lock of the undo file at FileName into Lock, for a revert or a delete of the file. Raises Exception when
// the batch that writes the file is still running or another revert holds it, and EUndoFileChanged when Shown is
// given and the file is gone or no longer so; else a file that cannot be opened is not held (what follows meets it
// itself).
void HoldUndoFile(TFileLock& lock, const std::string& fileName,
                  const std::optional<TFileIdentity>& shown = std::nullopt);

// Deletes the undo file at FileName under its lock; false when it could not be deleted (it was gone, say). Raises
// what HoldUndoFile raises without Shown: the batch that writes the file is still running, or a revert holds it.
bool DeleteUndoFile(const std::string& fileName);

// One saved batch.
struct TUndoJob {
  std::string FileName;  // full path of the undo file
  TDateTime DateTime = 0;
};

class TUndoJobList {
 public:
  std::size_t Count() const { return jobs_.size(); }
  const TUndoJob& operator[](std::size_t index) const { return jobs_[index]; }
  auto begin() const { return jobs_.begin(); }
  auto end() const { return jobs_.end(); }

  // Lists the undo files of the undo folder, newest name first (names in natural order, visited from the last),
  // and deletes every one whose "datetime" is not later than Now minus 30 days (same time of day); a missing or
  // invalid "datetime" counts as old. A file that lists no operation is not listed: deleted when it is empty or
  // complete, kept while it may be the file of a batch still running. Any other file that cannot be read or
  // parsed is skipped and left on disk.
  void LoadAll(TDateTime now = Now());
  void Clear() { jobs_.clear(); }

 private:
  std::vector<TUndoJob> jobs_;
};

}  // namespace qorv
