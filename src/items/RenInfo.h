#pragma once
// One entry of the file list: a file or a folder with everything known about it before and after renaming. The
// original path, name and extension never change after creation; the engine writes the new folder, name, times and
// status; the analysis (ReadFileInfo) fills the file facts and the media values from the item's metadata reader.
//
// Memory matters (lists of 100 000 items): the original name parts are views into Filename, the date and size
// display texts are made when asked for, and the values that few items ever get (media values, place names, hashes,
// tag caches, CSV values, ExifTool values, a folder's first file) live in blocks allocated on first use.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/DateTime.h"
#include "items/ItemAnalysis.h"
#include "items/FolderListing.h"
#include "metadata/MetaData.h"
#include "platform/PlatformUtils.h"

namespace qorv {

class TRenInfo;
class TBatchList;

// A loader that the runner installs on an item; empty means there is none. Copies share the one callable, so that
// a run gives every item its loader without an allocation per item, and an item holds one pointer for it.
class TItemLoadEvent {
 public:
  TItemLoadEvent() = default;
  TItemLoadEvent(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, TRenInfo&> &&
                                              !std::is_same_v<std::decay_t<F>, TItemLoadEvent>>>
  TItemLoadEvent(F call) : call_(std::make_shared<const std::function<void(TRenInfo&)>>(std::move(call))) {}
  explicit operator bool() const { return call_ != nullptr; }
  void operator()(TRenInfo& item) const { (*call_)(item); }

 private:
  std::shared_ptr<const std::function<void(TRenInfo&)>> call_;
};

// Reads the ExifTool values of every given item in one run of the program, fills their ExifTool values (and their
// ExifTool-backed readers) and marks them loaded. Replaces the ExifTool wrapper's read run (for tests); an empty
// one goes back to the wrapper.
using TExifToolReadItems = std::function<void(std::span<TRenInfo* const>)>;
void SetExifToolReadItems(TExifToolReadItems reader);

// A cached tag result and the key it was made for.
struct TTextCache {
  std::string Value;
  std::string Key;
};

// The values that few items ever get.
struct TRenInfoExtra {
  std::string GpsCity, GpsState, GpsStateShort, GpsCountry, GpsCountryShort;
  // The status of the item's last failed place lookup (119 or 120), 0 after a good one; and the run
  // (BatchStartTime) in which a lookup without an answer left the item pending.
  int GpsLookupStatus = 0;
  TDateTime GpsLookupRun = 0;
  std::string Md5, Sha1;
  std::string TypeDescription;
  TTextCache FileContentCache, FileLineCache;
  std::vector<std::string> ListValues;  // the columns of an imported CSV row
  std::string FolderMetaPath;           // a folder item's first file
};

// The values that the analysis takes from a media file's metadata; an item whose metadata is never read, or that
// is no media, has none.
struct TRenInfoMedia {
  // The block of an item that has none: every value zero or empty.
  static const TRenInfoMedia kNone;

  int Width = 0, Height = 0, DPI = 0;
  int Subsecond = 0;
  TDateTime MediaDate = 0;
  std::string VideoFrameRate;
  int Track = 0, TrackCount = 0, Disc = 0, DiscCount = 0;
  std::string id3Year;

  double GpsLatitudeDegrees = 0, GpsLatitudeMinutes = 0, GpsLatitudeSeconds = 0;
  double GpsLongitudeDegrees = 0, GpsLongitudeMinutes = 0, GpsLongitudeSeconds = 0;
  double GpsAltitude = 0;
  std::string GpsLatitudeDirection, GpsLongitudeDirection;
  bool GpsExists = false;
  bool GpsLocationFetched = false;
  bool FGpsRead = false;
};

class TRenInfo {
 public:
  // Splits FileName into its parts and chooses the metadata reader by the extension of the file the metadata is
  // read from (for a folder its first file, which is listed here). Nothing else is read from the disk. A trailing
  // "/" of a folder path is dropped. Without WithMetaData a file gets no reader, since its metadata will never be
  // read; its media kinds still follow its extension.
  TRenInfo(std::string fileName, bool isFile, bool withMetaData = true);
  TRenInfo(const TRenInfo&) = delete;
  TRenInfo& operator=(const TRenInfo&) = delete;
  ~TRenInfo();

  // The original parts. Path ends with "/"; Name has no extension for a file and is the whole last component for
  // a folder; Extension keeps its dot and letter case ("" when there is none).
  const std::string& Filename() const { return filename_; }
  std::string_view Path() const { return std::string_view(filename_).substr(0, nameStart_); }
  std::string_view Name() const;
  std::string_view Extension() const { return std::string_view(filename_).substr(extStart_); }
  const std::string& LowerCaseExt() const { return lowerCaseExt_; }
  bool isFile() const { return isFile_; }
  // Linux has no short names.
  std::string ShortFilename() const { return {}; }
  // The file the metadata is read from: Filename for a file, for a folder its first file ("" when it has none).
  const std::string& MetaPath() const;

  // The status code; 100 also empties ErrorMessage.
  int ErrorCode() const { return errorCode_; }
  void SetErrorCode(int code);
  // The status text of ErrorCode, then ": " and ErrorMessage when that is not empty; for the general error (101)
  // with a message, the message alone, which says more than "Unknown error".
  std::string GetStatusText() const;

  // FormatFileSize for a file whose size is known, else "".
  std::string SizeText() const;
  // "yyyy-mm-dd hh:nn:ss" of the four dates that the list shows.
  std::string CreatedText() const;
  std::string NewCreatedText() const;
  std::string ModifiedText() const;
  std::string NewModifiedText() const;

  // NewPath with a trailing "/" added when missing, then NewName.
  std::string GetNewFullPath() const;
  // The same into Out, reusing its storage.
  void GetNewFullPath(std::string& out) const;
  // Whether GetNewFullPath is Path, without building it.
  bool NewFullPathIs(std::string_view path) const;
  // The new full path or folder differs from the original (letter case counts), or a new time differs.
  bool IsChanged() const;
  std::string NewExt() const;
  std::string NewBasename() const;

  // The reader's value for Key; "" / 0 without a reader.
  std::string GetMetaValue(std::string_view key) const;
  int GetMetaInteger(std::string_view key) const;
  TMetaData* MetaData() const { return metaData_.get(); }
  // Replaces the reader (the analysis tests use their own); the media kind flags follow the new reader.
  void SetMetaData(std::unique_ptr<TMetaData> reader);

  // One folder name of the item's location, split at "/" with the empty root part first: 0 and 1 the innermost
  // folder, 2 the one above it ...; -1 the root part, -2 the first folder below it ...; any index outside the
  // parts gives the innermost folder.
  std::string GetFolderPart(int index) const;
  // The Index-th (from 1) CSV value; "" when there is none.
  std::string GetListValue(int index) const;

  bool IsMedia() const { return IsImage || IsVideo || IsAudio; }
  // "video", "image", "audio", "document" or "other", in this order of precedence.
  std::string MediaType() const;
  // The decimal position with four decimals and "."; negative for "S" / "W".
  std::string LatitudeStr() const;
  std::string LongitudeStr() const;
  // The place names; each getter first lets the runner's loader look them up (EnsureGpsLocation). During a run
  // (while a loader is installed) an item whose lookup failed for good gets that status again, so its empty
  // place never passes for a good one.
  const std::string& GpsCity();
  const std::string& GpsState();
  const std::string& GpsStateShort();
  const std::string& GpsCountry();
  const std::string& GpsCountryShort();
  void EnsureGpsLocation();

  // Content digests as hexadecimal text (MD5 lower case, SHA-1 upper case), computed once; "" for a folder, an
  // empty file, an item not analysed yet or a file that cannot be read.
  const std::string& Md5();
  const std::string& Sha1();
  // The reader table's type name for a file, "Folder" for a folder; computed once.
  const std::string& FileTypeDescription();

  // The rarely used values; created on first use.
  TRenInfoExtra& Extra();
  const TRenInfoExtra* ExtraIfAny() const { return extra_.get(); }
  // The media values; reading never creates the block, the first write does.
  const TRenInfoMedia& Media() const { return media_ ? *media_ : TRenInfoMedia::kNone; }
  TRenInfoMedia& MutableMedia();

  // The analysis: file facts, folder counts and, unless switched off for the item's kind (Analysis) or not asked
  // for (WithMetaData), the metadata. Info is what the disk says of the item, read once by the caller; none when
  // nothing is there. FolderCounts: the counts that the item's list keeps; without them the folder is counted.
  void ReadFileInfo(bool withMetaData = true, TFolderCountCache* folderCounts = nullptr,
                    const TItemAnalysis& analysis = {});
  void ReadFileInfo(const std::optional<TPathInfo>& info, bool withMetaData, TFolderCountCache* folderCounts,
                    const TItemAnalysis& analysis = {});
  // The metadata part of the analysis alone, for an item whose file facts are read.
  void ReadMetaData(const TItemAnalysis& analysis = {});
  void FillImageInfo(TImageDateField dateField);
  void FillVideoInfo();
  void FillAudioInfo();
  void FillDocumentInfo();
  void FillGPSInfo();

  // The item's ExifTool values; when not loaded yet, the runner's loader (FOnLoadExifTool) is asked first.
  TMetaDataDictionary& GetExifToolValues();
  // The same without loading: what the ExifTool reader fills.
  TMetaDataDictionary& StoredExifToolValues();
  // The value of the ExifTool tag (any letter case); "" when absent.
  std::string ExifToolValue(std::string_view tag);
  // Reads the ExifTool values of the owner list's items (or of this item alone) in one run; the wrapper's errors
  // ("ExifTool not found (...)", a failed run) reach the caller.
  void LoadExifToolMeta();
  // Reads the not yet loaded ExifTool-backed items of the owner list (or this item alone) in one run.
  void LoadExifToolMetaForList();
  // Discards the ExifTool values and reads them again.
  void ReloadExifToolMeta();

  TDateTime AccessedDate = 0, CreatedDate = 0, ModifiedDate = 0;
  TDateTime NewAccessedDate = 0, NewCreatedDate = 0, NewModifiedDate = 0;
  std::int64_t Size = -1;  // -1 until analysed
  // The item as its file facts found it (a link itself, not followed): its inode and modification time, which a
  // real run records for a rename instead of looking again. Inode 0 when not known.
  std::uint64_t Device = 0, Inode = 0;
  std::int64_t ModifiedNs = 0;

  std::string NewPath;
  std::string NewName;
  // A name the user typed for this item; when set it replaces the methods' result.
  std::string NewNameOverride;
  std::string ErrorMessage;

  int FilesInDir = 0, DirsInDir = 0;
  int FIndex = 0;                  // position in the running batch
  int FIconIndex = -1;

  bool IsImage = false, IsAudio = false, IsVideo = false, IsDocument = false;

  bool FMarked = true;             // checked in the list
  bool FIsPairMember = false;      // a secondary member of a pair group
  bool FHasCollision = false;      // set by the runner
  bool FExifToolLoaded = false;
  TBatchList* FOwnerList = nullptr;  // set by the GUI, so that ExifTool reads the whole list at once
  std::string FLogText;              // written by scripts, emptied by the runner before each run

  TItemLoadEvent FOnLoadGpsLocation;
  TItemLoadEvent FOnLoadExifTool;

 private:
  // The media flags from the reader's kinds, else from those of the extension.
  void SetMediaKind(TMetaFileTypes kinds);
  // The analysis steps that may raise; ReadFileInfo swallows their errors.
  void LoadMetaData(const TItemAnalysis& analysis);
  const std::string& Digest(bool sha1);
  const std::string& PlaceName(std::string TRenInfoExtra::*field);

  std::string filename_;
  std::string lowerCaseExt_;
  std::uint32_t nameStart_ = 0;
  std::uint32_t extStart_ = 0;
  int errorCode_ = 0;
  bool isFile_ = true;
  std::unique_ptr<TMetaData> metaData_;
  std::unique_ptr<TMetaDataDictionary> exifToolValues_;
  std::unique_ptr<TRenInfoExtra> extra_;
  std::unique_ptr<TRenInfoMedia> media_;
};

// A secondary member of a pair group and the group's leader, whose new name it follows; neither owned.
struct TRenInfoPair {
  TRenInfo* Item;
  TRenInfo* Leader;
};

}  // namespace qorv
