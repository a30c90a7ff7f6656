#pragma once
// The ordered list of items that a front end shows and hands to the batch runner. Besides the display order it
// keeps the pair groups: the files of one folder that share a name apart from the extension (a raw photo and its
// JPEG). A group's first member, the leader, is a video when the group has one, else an audio file, else the image
// added last, else the first item added; the runner names the other members after it. Groups are keyed in lower
// case (simple mappings), so IMG_1.CR2 pairs with img_1.jpg; a path is listed once, compared exactly, since
// a.txt and A.txt are two files on Linux.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "items/FolderListing.h"
#include "base/TableMemory.h"

namespace qorv {

// "File already in list".
class EAlreadyInListException : public Exception {
 public:
  EAlreadyInListException();
};

// A path that cannot become an item: a name that is not valid UTF-8, or nothing at the path. The message shows
// invalid bytes as \xNN.
class EInvalidFileNameException : public Exception {
 public:
  using Exception::Exception;
};

// A path holding a zero byte: the system would read it only up to there, so it would name another file.
class EZeroBytePathException : public EInvalidFileNameException {
 public:
  explicit EZeroBytePathException(std::string_view path);
};

// What changed in a TBatchList. Insert and Remove name Count items from First; Move names one item going from
// First to To; Rearrange, Clear and RemoveMany (items anywhere leaving at once, Count of them) concern the whole
// list.
struct TBatchListChange {
  enum class TKind : std::uint8_t { Insert, Remove, Move, Rearrange, Clear, RemoveMany };
  TKind Kind;
  int First = 0;
  int Count = 0;
  int To = 0;
};

// Told before and after every change of the item order, so that a view can wrap the list without copying it.
// An insert is announced after its items are in place (how many go in is known only then); every other change
// is announced while the list is still as it was.
class TBatchListObserver {
 public:
  virtual ~TBatchListObserver() = default;
  virtual void ListChanging(const TBatchListChange& change) = 0;
  virtual void ListChanged(const TBatchListChange& change) = 0;
};

class TRegex;
class TWildcardMask;

// The name pattern of the marking and removing commands, tested on an item's file name (with extension): a
// regular expression found anywhere in it, as typed, or a wildcard mask, letter case ignored (a mask without "*"
// is tested as "*mask*"; a name without "." is tested with one appended). A bad expression raises ERegexError
// at construction.
class TItemNameMatcher {
 public:
  TItemNameMatcher(const std::string& pattern, bool isRegex);
  ~TItemNameMatcher();
  bool Matches(const TRenInfo& item) const;

 private:
  std::unique_ptr<TRegex> regex_;
  std::unique_ptr<TWildcardMask> wildcard_;
};

// The members share the lower-cased full path without extension.
struct TPairGroup {
  std::vector<TRenInfo*> Members;  // the leader first
};

// The pair groups by the hash of their key, in one open-addressing table: a slot holds the one item of a group of
// one, or a group of two or more that it owns. Most groups have one member, so they cost a slot and nothing else.
class TPairGroupIndex {
 public:
  TPairGroupIndex() = default;
  TPairGroupIndex(const TPairGroupIndex&) = delete;
  TPairGroupIndex& operator=(const TPairGroupIndex&) = delete;
  ~TPairGroupIndex() { Clear(); }

  static constexpr std::size_t npos = SIZE_MAX;
  // Room for Count groups without growing.
  void Reserve(std::size_t count);
  // Asks for the memory that Find under Hash will read first.
  void Prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Home(hash)]);
  }
  // The slot of the group under Hash whose leader Match accepts; npos when none does.
  template <class Match>
  std::size_t Find(std::uint64_t hash, Match match) const {
    if (slots_.empty()) return npos;
    for (std::size_t at = Home(hash);; at = (at + 1) & Mask()) {
      const TSlot& slot = slots_[at];
      if (slot.Ref == 0) return npos;
      if (slot.Hash == hash && match(*Leader(at))) return at;
    }
  }
  // The group at Slot: its members (the leader first), a single item for a group of one.
  std::span<TRenInfo* const> Members(std::size_t slot) const;
  const TRenInfo* Leader(std::size_t slot) const { return Members(slot).front(); }
  // Adds the group of the one Item under Hash.
  void Add(std::uint64_t hash, TRenInfo& item);
  // Adds Item to the group at Slot, as leader when Lead, else last; returns the group.
  const TPairGroup& Join(std::size_t slot, TRenInfo& item, bool lead);
  // Takes Item out of the group at Slot; an emptied group goes, and a group of two becomes a group of one. Returns
  // the members left.
  std::span<TRenInfo* const> Leave(std::size_t slot, const TRenInfo& item);
  // The groups of two or more.
  std::vector<const TPairGroup*> PairGroups() const;
  void Clear();

 private:
  struct TSlot {
    std::uint64_t Hash = 0;
    std::uintptr_t Ref = 0;  // 0 empty; a TRenInfo*, or a TPairGroup* with the low bit set
  };
  static TPairGroup* Group(std::uintptr_t ref) {
    return ref & 1 ? reinterpret_cast<TPairGroup*>(ref & ~std::uintptr_t{1}) : nullptr;
  }
  std::size_t Mask() const { return slots_.size() - 1; }
  std::size_t Home(std::uint64_t hash) const { return (hash * 0x9E3779B97F4A7C15ull >> 32) & Mask(); }
  void Place(const TSlot& slot);
  void Grow(std::size_t atLeast);

  std::vector<TSlot, TTableAllocator<TSlot>> slots_;
  std::size_t count_ = 0;
};

class TBatchList {
 public:
  TBatchList() = default;
  TBatchList(const TBatchList&) = delete;
  TBatchList& operator=(const TBatchList&) = delete;
  // Frees the items.
  ~TBatchList();

  // Takes the item into its pair group and appends it. Raises EZeroBytePathException for a path holding a zero
  // byte, EInvalidFileNameException for one that is not valid UTF-8 and EAlreadyInListException for a path already listed; the list is then unchanged and the item
  // freed.
  TRenInfo& Add(std::unique_ptr<TRenInfo> item);
  // A new item for Path, analysed at once (ReadFileInfo), then Add; raises EInvalidFileNameException when
  // nothing is at Path. Without an owner list, an item whose
  // metadata comes from ExifTool is read by a run of its own.
  TRenInfo& AddItem(const std::string& path, bool isFolder);
  TRenInfo& AddFile(const std::string& path) { return AddItem(path, false); }
  TRenInfo& AddFolder(const std::string& path) { return AddItem(path, true); }
  using TSkipReport = std::function<void(const EInvalidFileNameException& error)>;
  // How AddPaths makes its items and what it does with the paths it cannot add.
  struct TAddOptions {
    bool AreFolders = false;
    // The items get their file facts as they are made, from the one look at the disk that tells whether
    // something is there; their metadata is left to ReadMetaData.
    bool WithFileFacts = false;
    // The facts of the paths in their order, when the caller has looked already; else they are read here.
    std::span<const std::optional<TPathInfo>> Infos;
    // A path where nothing is becomes an item all the same (it fails in the preview) instead of being skipped.
    bool KeepMissing = false;
    // The items know their list, so that ExifTool reads the whole list in one run.
    bool OwnedByList = false;
    // A path that Add refuses as invalid, or a skipped missing one; the others are still added.
    TSkipReport OnSkipped;
    // A path already listed; the others are still added. Without it EAlreadyInListException ends the adding,
    // after the items before it are announced.
    std::function<void()> OnDuplicate;
    // Asked after every path; false ends the adding there.
    std::function<bool()> GoOn;
  };
  // A new item for every path in order, announced as one insert; returns the index of the first. Takes the paths'
  // strings over into the items.
  int AddPaths(std::vector<std::string>& paths, const TAddOptions& options);
  // AddPaths of items not yet analysed; a path where nothing is is skipped.
  int AddPaths(std::vector<std::string> paths, bool areFolders, const TSkipReport& onSkipped);
  // Analyses (ReadFileInfo) the Count items from First; a front end calls it in slices to show progress.
  void Analyse(int first, int count);
  // The metadata part of Analyse alone (when AnalyseMetaData is on), for items made with their file facts.
  void ReadMetaData(int first, int count);
  // AddPaths, then Analyse of what was added (also when AddPaths raises).
  void AddFiles(std::vector<std::string> paths, const TSkipReport& onSkipped);
  void AddFolders(std::vector<std::string> paths, const TSkipReport& onSkipped);
  // Takes the item out of its group and of the list and hands it back; the group's members get their pair flags
  // anew, and an emptied group goes.
  std::unique_ptr<TRenInfo> Remove(TRenInfo& item);
  // Remove, then frees the item.
  void Delete(TRenInfo& item);
  // Frees every item for which Pred holds, in one pass over the list (Delete looks each item up); the others keep
  // their order. Announced as one RemoveMany when anything goes, and the folder counts are read anew after it;
  // returns how many went.
  int DeleteIf(const std::function<bool(const TRenInfo&)>& pred);
  // Frees every item and group, and forgets the folder counts.
  void Clear();
  // Forgets the folder counts, so that the next analysis counts each folder anew (after a batch changed them).
  void ClearFolderCounts() { folderCounts_.clear(); }
  // The folder counts that the analysis reads, for a caller that lists the folders just before adding their files.
  TFolderCountCache& FolderCounts() { return folderCounts_; }

  // Whether adding and Analyse read the items' metadata; a front end whose batch asks for none switches it off,
  // and then no item file is opened.
  bool AnalyseMetaData = true;
  // What the analysis takes from the user's settings, asked at each analysis, so that a settings change holds for
  // every item analysed after it; unset: the settings' defaults.
  std::function<TItemAnalysis()> AnalysisSettings;

  int GetCount() const { return static_cast<int>(items_.size()); }
  TRenInfo& GetItem(int index) const { return *items_[static_cast<std::size_t>(index)]; }
  std::span<TRenInfo* const> Items() const { return items_; }
  int GetMarkedCount() const;
  // Moves an item in the display order when both indexes are valid and differ; groups stay as they are.
  void Move(int fromIndex, int toIndex);
  // Puts the items in a new display order: Order[i] is the present index of the item that goes to place i.
  // Raises Exception unless Order names every index exactly once, leaving the order as it was. Groups stay as
  // they are.
  void Rearrange(std::span<const std::size_t> order);
  // True for fewer than two items or when all extensions are equal, letter case included.
  bool AllSameExtension() const;

  // Sets the checked flags by a name pattern (TItemNameMatcher). Without Unmark
  // matching items become checked; with Unmark they become unchecked; the others keep their flags. Invert
  // negates the match. A bad expression raises ERegexError before any flag changes.
  void MarkByMask(bool unmark, bool invert, const std::string& mask, bool isRegex);

  // The pair groups of two or more members, in no particular order.
  std::vector<const TPairGroup*> PairGroups() const { return groups_.PairGroups(); }

  // One observer or none; the list does not own it.
  void SetObserver(TBatchListObserver* observer) { observer_ = observer; }

 private:
  // A new item for a path where something is (or, with KeepMissing, for any), not analysed or with the file
  // facts of the one look at the disk that this makes anyway; raises EInvalidFileNameException for one where
  // nothing is.
  std::unique_ptr<TRenInfo> NewItem(std::string path, const TAddOptions& options, const std::optional<TPathInfo>& info);
  // The item into its group and at the end of the list, unannounced.
  TRenInfo& Append(std::unique_ptr<TRenInfo> item, std::uint64_t groupHash);
  void AddAnalysed(std::vector<std::string>& paths, const TAddOptions& options);
  TItemAnalysis CurrentAnalysis() const;
  void Announce(bool before, const TBatchListChange& change) const;
  static void UpdatePairFlags(std::span<TRenInfo* const> members);
  // The slot of the group whose key is that of Item, found by Hash (GroupHash); npos when none.
  std::size_t FindGroup(const TRenInfo& item, std::uint64_t hash) const;
  // Takes Item out of its group, the members left get their pair flags anew.
  void LeaveGroup(TRenInfo& item);

  std::vector<TRenInfo*> items_;  // owned
  TFolderCountCache folderCounts_;  // each folder counted once while the list is read
  // The key is made from a member when two hashes meet: no copy of a key per group. A listed path is found among
  // the members of its group, so no index of its own.
  TPairGroupIndex groups_;
  TBatchListObserver* observer_ = nullptr;
};

}  // namespace qorv
