/*
 * Gathers what is known of one listed file or folder: path parts, file facts, metadata, and the
 * new name and dates to compare with the old. The constructor splits the path and picks a reader;
 * ReadFileInfo then takes the file facts and folder counts and, on request, runs ReadMetaData,
 * which loads the reader and maps its differing keys to common fields by media kind. ExifTool
 * values, place names, checksums and the type description are fetched when first asked for and
 * kept in the item. The extra and media blocks are created only when something needs to write to
 * them.
 */
#include "items/RenInfo.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <typeinfo>

#include "items/BatchList.h"
#include "base/Errors.h"
#include "items/ExifToolUtil.h"
#include "items/Lang.h"
#include "base/Paths.h"
#include "base/ResourceStrings.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Dates.h"
#include "items/FolderListing.h"
#include "items/GpsText.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "metadata/MetaFileFactory.h"
#include "platform/Digest.h"
#include "platform/FileOps.h"
#include "platform/PlatformUtils.h"

namespace qorv {

namespace {

const TResourceString rsTxtFolder("lang.txtfolder", "Folder");

// The accessors that return a reference give this one when there is no value, so the reference
// outlives the call.
const std::string kEmpty;

// A static inside the function is built on first use, so it does not depend on the initialization
// order of other files.
TExifToolReadItems& ExifToolReadItems() {
  static TExifToolReadItems reader;
  return reader;
}

void RunExifToolReader(std::span<TRenInfo* const> items) {
  if (ExifToolReadItems()) {
    ExifToolReadItems()(items);
  } else {
    TExifToolUtil().ReadItems(items);
  }
}

// "3/12", "3\12", "3 of 12" and "3 12" give 3 and 12; "3" gives 3 and leaves Count as it is.
void ParseNumbering(std::string_view text, int& number, int& count) {
  if (text.empty()) return;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t sepLen = 0;
    // Tested before the single separators: split at its spaces, "3 of 12" would give three parts
    // and the count would be lost.
    if (text.compare(i, 4, " of ") == 0) {
      sepLen = 4;
    } else if (text[i] == '/' || text[i] == '\\' || text[i] == ' ') {
      sepLen = 1;
    }
    if (sepLen == 0) {
      ++i;
      continue;
    }
    parts.push_back(text.substr(start, i - start));
    i += sepLen;
    start = i;
  }
  parts.push_back(text.substr(start));
  number = StrToIntDef(parts[0], 0);
  // Only exactly two parts carry a count: "1/2/3" sets the number to 1 and leaves the count as it
  // was.
  if (parts.size() == 2) count = StrToIntDef(parts[1], 0);
}

// The keys of MediaDate and Subsecond for each image.datefield choice, first found wins; empty where there is
// none. After ExifTool's name comes the name under which the EXIF reader stores the same field.
struct TDateKeys {
  std::span<const std::string_view> Date;
  std::span<const std::string_view> Subsecond;
};
TDateKeys ImageDateKeys(TImageDateField field) {
  // Static, because the returned spans point into these arrays and must outlive the call.
  static constexpr std::string_view kDateTaken[] = {"DateTaken"};
  static constexpr std::string_view kDateTakenSub[] = {"DateTakenSubSecond"};
  static constexpr std::string_view kDigitized[] = {"TimeDigitized", "DateTimeDigitized"};
  static constexpr std::string_view kDigitizedSub[] = {"SubSecTimeDigitized"};
  static constexpr std::string_view kOriginal[] = {"DateTimeOriginal"};
  static constexpr std::string_view kOriginalSub[] = {"SubSecTimeOriginal"};
  static constexpr std::string_view kGps[] = {"GPSDateTime"};
  static constexpr std::string_view kModify[] = {"ModifyDate", "DateTime"};
  static constexpr std::string_view kCreated[] = {"DateCreated"};
  static constexpr std::string_view kCreate[] = {"CreateDate", "DateTimeDigitized"};
  static constexpr std::string_view kCreateSub[] = {"SubSecCreateDate", "SubSecTimeDigitized"};
  switch (field) {
    case TImageDateField::DateTaken: return {kDateTaken, kDateTakenSub};
    case TImageDateField::DateDigitized: return {kDigitized, kDigitizedSub};
    case TImageDateField::DateTimeOriginal: return {kOriginal, kOriginalSub};
    case TImageDateField::GpsDateTime: return {kGps, {}};
    case TImageDateField::ModifyDate: return {kModify, {}};
    case TImageDateField::DateCreated: return {kCreated, {}};
    case TImageDateField::CreateDate: return {kCreate, kCreateSub};
  }
  // Reached only by a value outside the enumeration; FillImageInfo then leaves the media date
  // alone.
  return {};
}

}  // namespace

// An empty reader brings back the plain TExifToolUtil run.
void SetExifToolReadItems(TExifToolReadItems reader) { ExifToolReadItems() = std::move(reader); }

const TRenInfoMedia TRenInfoMedia::kNone;

TRenInfo::TRenInfo(std::string fileName, bool isFile, bool withMetaData)
    : filename_(std::move(fileName)), isFile_(isFile) {
  // "/a/b/" becomes "/a/b", so that the last part is the name; the root "/" alone is kept. The
  // offsets below are taken from the shortened text.
  if (filename_.size() > 1 && filename_.back() == PathDelim) filename_.pop_back();
  const std::size_t slash = filename_.rfind(PathDelim);
  // The parts are kept as offsets into filename_, not as copies: "/a/b.txt" gives 3, and a name
  // without a delimiter gives 0. They hold only while filename_ stays unchanged.
  nameStart_ = static_cast<std::uint32_t>(slash == std::string::npos ? 0 : slash + 1);
  extStart_ = static_cast<std::uint32_t>(filename_.size() - ExtractFileExt(filename_).size());
  lowerCaseExt_ = Utf8Lower(Extension());
  // One registry look-up per file serves both its reader and its kinds; a folder reads its first file.
  const TMetaFileFactoryEntry* entry = TMetaFileFactory::FindEntry(lowerCaseExt_);
  if (isFile_) {
    if (withMetaData) metaData_ = TMetaFileFactory::CreateForEntry(entry);
  } else {
    // A folder's kinds are those of its first file.
    Extra().FolderMetaPath = GetFirstFile(filename_);
    if (!MetaPath().empty()) metaData_ = TMetaFileFactory::CreateForFile(MetaPath());
  }
  // The reader's own kinds come first, then those of the registry entry, so a file gets its kinds
  // even when no metadata is wanted.
  SetMediaKind(metaData_ ? metaData_->FileTypes : entry ? entry->FileTypes : TMetaFileTypes{mftUnknown});
}

TRenInfo::~TRenInfo() = default;

// The file that the metadata is read from: the item itself, or a folder's first file; empty when
// the folder gave none.
const std::string& TRenInfo::MetaPath() const {
  if (isFile_) return filename_;
  return extra_ ? extra_->FolderMetaPath : kEmpty;
}

std::string_view TRenInfo::Name() const {
  // Only a file loses its extension here; a folder named "a.b" keeps its whole name.
  const std::size_t end = isFile_ ? extStart_ : filename_.size();
  return std::string_view(filename_).substr(nameStart_, end - nameStart_);
}

void TRenInfo::SetMediaKind(TMetaFileTypes kinds) {
  IsImage = kinds.Contains(mftImage);
  IsVideo = kinds.Contains(mftVideo);
  IsAudio = kinds.Contains(mftAudio);
  IsDocument = kinds.Contains(mftDocument);
}

void TRenInfo::SetMetaData(std::unique_ptr<TMetaData> reader) {
  metaData_ = std::move(reader);
  SetMediaKind(metaData_ ? metaData_->FileTypes : TMetaFileFactory::GetFileTypes(lowerCaseExt_));
}

// Success drops the old message; other codes keep it, and GetStatusText goes on showing it beside
// the new code.
void TRenInfo::SetErrorCode(int code) {
  errorCode_ = code;
  if (code == kStatusOK) ErrorMessage.clear();
}

std::string TRenInfo::GetStatusText() const {
  if (ErrorMessage.empty()) return qorv::GetStatusText(errorCode_);
  // The general error code says nothing beyond the message, so the message stands alone; other
  // codes put their own text before it.
  if (errorCode_ == kStatusError) return ErrorMessage;
  return fmt::format("{}: {}", qorv::GetStatusText(errorCode_), ErrorMessage);
}

std::string TRenInfo::SizeText() const { return isFile_ && Size >= 0 ? FormatFileSize(Size) : std::string(); }
std::string TRenInfo::CreatedText() const { return FormatDateTimeDisplay(CreatedDate); }
std::string TRenInfo::NewCreatedText() const { return FormatDateTimeDisplay(NewCreatedDate); }
std::string TRenInfo::ModifiedText() const { return FormatDateTimeDisplay(ModifiedDate); }
std::string TRenInfo::NewModifiedText() const { return FormatDateTimeDisplay(NewModifiedDate); }

std::string TRenInfo::GetNewFullPath() const {
  std::string path;
  GetNewFullPath(path);
  return path;
}

// Fills the caller's string, so a loop over many items can reuse one buffer. An empty NewPath also
// gets the delimiter and gives "/name".
void TRenInfo::GetNewFullPath(std::string& out) const {
  out.assign(NewPath);
  if (out.empty() || out.back() != PathDelim) out += PathDelim;
  out += NewName;
}

// Gives the answer of comparing with GetNewFullPath without building that string. For "/a" and "b"
// the expected length is 2 + 1 + 1 = 4, which "/a/b" meets. The length is tested first, which
// keeps the index of the delimiter inside the text.
bool TRenInfo::NewFullPathIs(std::string_view path) const {
  const bool delimiter = NewPath.empty() || NewPath.back() != PathDelim;
  return path.size() == NewPath.size() + delimiter + NewName.size() && path.starts_with(NewPath) &&
         (!delimiter || path[NewPath.size()] == PathDelim) && path.ends_with(NewName);
}

bool TRenInfo::IsChanged() const {
  return !NewFullPathIs(filename_) || NewPath != Path() || NewModifiedDate != ModifiedDate ||
         NewCreatedDate != CreatedDate || NewAccessedDate != AccessedDate;
}

std::string TRenInfo::NewExt() const { return ExtractFileExt(NewName); }

std::string TRenInfo::NewBasename() const { return ChangeFileExt(NewName, {}); }

std::string TRenInfo::GetMetaValue(std::string_view key) const {
  return metaData_ ? metaData_->GetValue(key) : std::string();
}

int TRenInfo::GetMetaInteger(std::string_view key) const {
  return metaData_ ? metaData_->GetValueAsInteger(key) : 0;
}

// Positive indexes count from the innermost folder, negative ones from the root. "/a/b/c" splits
// into "", "a", "b" and "c": 1 gives "c", 2 gives "b", -2 gives "a", and -1 gives the empty part
// before the first delimiter. Zero and indexes out of range give the innermost folder.
std::string TRenInfo::GetFolderPart(int index) const {
  // The parts are views into this copy, so it has to live until the result is made. A trailing
  // delimiter would add an empty innermost part.
  const std::string folder = ExcludeTrailingPathDelimiter(Path());
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = folder.find(PathDelim, start)) != std::string::npos; start = slash + 1) {
    parts.push_back(std::string_view(folder).substr(start, slash - start));
  }
  parts.push_back(std::string_view(folder).substr(start));
  const long long count = static_cast<long long>(parts.size());
  // Worked out in long long, because negating the smallest int would overflow.
  long long part = index >= 0 ? count - index : -static_cast<long long>(index) - 1;
  if (index == 0 || part < 0 || part >= count) part = count - 1;
  return std::string(parts[static_cast<std::size_t>(part)]);
}

// Index counts from 1; anything outside the list gives an empty text.
std::string TRenInfo::GetListValue(int index) const {
  if (!extra_ || index < 1 || static_cast<std::size_t>(index) > extra_->ListValues.size()) return {};
  return extra_->ListValues[static_cast<std::size_t>(index) - 1];
}

// The order decides for an item of several kinds: one that is both video and image is a "video".
std::string TRenInfo::MediaType() const {
  if (IsVideo) return "video";
  if (IsImage) return "image";
  if (IsAudio) return "audio";
  if (IsDocument) return "document";
  return "other";
}

std::string TRenInfo::LatitudeStr() const {
  const TRenInfoMedia& media = Media();
  // fmt formats without the locale here, so the decimal sign is a dot in every language.
  return fmt::format("{:.4f}", DMSToDecimal(media.GpsLatitudeDegrees, media.GpsLatitudeMinutes,
                                            media.GpsLatitudeSeconds, media.GpsLatitudeDirection));
}

std::string TRenInfo::LongitudeStr() const {
  const TRenInfoMedia& media = Media();
  return fmt::format("{:.4f}", DMSToDecimal(media.GpsLongitudeDegrees, media.GpsLongitudeMinutes,
                                            media.GpsLongitudeSeconds, media.GpsLongitudeDirection));
}

// The look-up waits until a place name is asked for, and needs both coordinates and a handler. The
// handler is called again on each request as long as GpsLocationFetched is false. After that, a
// status kept from the look-up is put back on the item, so that an error code reset in between
// shows again.
void TRenInfo::EnsureGpsLocation() {
  if (!Media().GpsExists || !FOnLoadGpsLocation) return;
  if (!Media().GpsLocationFetched)
    FOnLoadGpsLocation(*this);
  else if (extra_ && extra_->GpsLookupStatus != 0)
    SetErrorCode(extra_->GpsLookupStatus);
}

const std::string& TRenInfo::PlaceName(std::string TRenInfoExtra::*field) {
  EnsureGpsLocation();
  // Looked at only after the look-up, since the handler may be what creates the block.
  return extra_ ? (*extra_).*field : kEmpty;
}

const std::string& TRenInfo::GpsCity() { return PlaceName(&TRenInfoExtra::GpsCity); }
const std::string& TRenInfo::GpsState() { return PlaceName(&TRenInfoExtra::GpsState); }
const std::string& TRenInfo::GpsStateShort() { return PlaceName(&TRenInfoExtra::GpsStateShort); }
const std::string& TRenInfo::GpsCountry() { return PlaceName(&TRenInfoExtra::GpsCountry); }
const std::string& TRenInfo::GpsCountryShort() { return PlaceName(&TRenInfoExtra::GpsCountryShort); }

// Creates the block, so code that only reads tests extra_ instead and leaves items without such
// data small.
TRenInfoExtra& TRenInfo::Extra() {
  if (!extra_) extra_ = std::make_unique<TRenInfoExtra>();
  return *extra_;
}

TRenInfoMedia& TRenInfo::MutableMedia() {
  if (!media_) media_ = std::make_unique<TRenInfoMedia>();
  return *media_;
}

const std::string& TRenInfo::Md5() { return Digest(false); }
const std::string& TRenInfo::Sha1() { return Digest(true); }

const std::string& TRenInfo::Digest(bool sha1) {
  // An empty result is never kept: the size may become known, or the file readable, later.
  if (!isFile_ || Size < 1) return kEmpty;
  // A reference to the slot itself, so the digits appended below are what the next call finds.
  std::string& cached = sha1 ? Extra().Sha1 : Extra().Md5;
  if (!cached.empty()) return cached;
  // Never a FIFO that the file may have become since it was added: its writer would decide the checksum.
  const TReadFile file = OpenRegularFile(filename_);
  if (!file) return kEmpty;
  TDigest digest(sha1 ? TDigestKind::Sha1 : TDigestKind::Md5);
  std::array<char, 65536> buffer;
  bool ok = true;
  while (ok) {
    const ssize_t n = ::read(file.Fd.Get(), buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      // A read interrupted by a signal is tried again; any other error ends the loop with ok
      // false.
      ok = errno == EINTR;
      continue;
    }
    ok = digest.Update(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  // After a failed read or update the result is empty and nothing is kept, so a checksum of half a
  // file never gets into the slot.
  const std::string bytes = ok ? digest.Finish() : std::string();
  if (bytes.empty()) return kEmpty;
  for (const char byte : bytes) {
    // Without the cast, bytes from 128 up would count as negative where char is signed.
    const auto value = static_cast<unsigned char>(byte);
    // SHA-1 is written in upper case and MD5 in lower case: the byte 10 gives "0A" or "0a".
    cached += sha1 ? fmt::format("{:02X}", value) : fmt::format("{:02x}", value);
  }
  return cached;
}

const std::string& TRenInfo::FileTypeDescription() {
  std::string& description = Extra().TypeDescription;
  if (description.empty()) {
    description = isFile_ ? TMetaFileFactory::GetFileTypeName(filename_) : ResStr(rsTxtFolder);
  }
  return description;
}

// ---- The analysis ----

void TRenInfo::ReadFileInfo(bool withMetaData, TFolderCountCache* folderCounts, const TItemAnalysis& analysis) {
  ReadFileInfo(TPlatformUtils::ReadPathInfo(filename_), withMetaData, folderCounts, analysis);
}

void TRenInfo::ReadFileInfo(const std::optional<TPathInfo>& info, bool withMetaData,
                            TFolderCountCache* folderCounts, const TItemAnalysis& analysis) {
  if (info) {
    // A folder's Size is left alone here; only files take it from the facts.
    if (isFile_) Size = static_cast<std::int64_t>(info->Size);
    // Old and new dates start out equal, so IsChanged sees no date change after a read. New dates
    // set earlier are overwritten, so they have to be set after this call.
    CreatedDate = NewCreatedDate = info->Created;
    ModifiedDate = NewModifiedDate = info->Modified;
    AccessedDate = NewAccessedDate = info->Accessed;
    Device = info->Device;
    Inode = info->Inode;
    ModifiedNs = info->ModifiedNs;
  } else {
    Size = 0;
    // Inode 0 marks the facts as unknown, which lets LoadMetaData tell this Size of 0 from a file
    // that is really empty.
    Device = Inode = 0;
    ModifiedNs = 0;
    CreatedDate = NewCreatedDate = ModifiedDate = NewModifiedDate = AccessedDate = NewAccessedDate = 0;
  }

  // A file gets the counts of the folder it lies in, a folder those of its own content.
  const std::string_view folder = isFile_ ? Path() : std::string_view(filename_);
  auto counts = folderCounts ? folderCounts->find(folder) : TFolderCountCache::iterator();
  // With a shared cache, a thousand files in one folder cost one listing instead of a thousand.
  // Without a cache the iterator is not looked at, as the first test already decides.
  if (!folderCounts || counts == folderCounts->end()) {
    TItemCount count;
    std::string key(folder);
    CountFilesAndFolders(key, count.Files, count.Dirs);
    FilesInDir = count.Files;
    DirsInDir = count.Dirs;
    if (folderCounts) folderCounts->emplace(std::move(key), count);
  } else {
    FilesInDir = counts->second.Files;
    DirsInDir = counts->second.Dirs;
  }

  // Comes last because LoadMetaData relies on Size and Inode.
  if (withMetaData) ReadMetaData(analysis);
}

void TRenInfo::ReadMetaData(const TItemAnalysis& analysis) {
  // One odd file never stops the adding of the others: whatever was read before an error stays.
  try {
    // The fill steps read what this puts into the reader. They are independent tests, so an item
    // of two kinds runs both, and the later one overwrites shared media fields such as MediaDate.
    LoadMetaData(analysis);
    if (IsImage) FillImageInfo(analysis.ImageDateField);
    if (IsAudio) FillAudioInfo();
    if (IsVideo) FillVideoInfo();
    if (IsDocument) FillDocumentInfo();
  } catch (...) {
  }
}

void TRenInfo::LoadMetaData(const TItemAnalysis& analysis) {
  // One switched-off kind is enough to skip an item of several kinds. The fill steps still run
  // afterwards, on whatever the reader holds.
  if (!metaData_ || (IsImage && analysis.ImageDontAnalyze) || (IsAudio && analysis.MusicDontAnalyze) ||
      (IsVideo && analysis.VideoDontAnalyze) || (IsDocument && analysis.DocumentDontAnalyze)) {
    return;
  }
  // ExifTool readers are not loaded one by one: the first item to get here has the waiting items
  // of its list read together.
  if (dynamic_cast<TExifToolMeta*>(metaData_.get())) {
    LoadExifToolMetaForList();
    return;
  }
  // A re-read starts from a new reader of the same kind: a block keeps the first value of each key, so a filled
  // one would keep the old values, and a reader that amends a value (EXIF adds the GPS reference) would amend it
  // again.
  if (metaData_->Values.Count() > 0 || metaData_->Children.Count() > 0) {
    std::unique_ptr<TMetaData> fresh = TMetaFileFactory::CreateForFile(MetaPath());
    // The exact type must match: when the factory gives another kind of reader for this path, or
    // none, the present one stays.
    if (fresh && typeid(*fresh) == typeid(*metaData_)) metaData_ = std::move(fresh);
  }
  // A file its facts found empty holds nothing to read: opening it would cost a second look-up of its path.
  if (isFile_ && Size == 0 && Inode != 0) return;
  metaData_->LoadFromFile(MetaPath());
}

// Maps the many names of a field to one: the names are tried in the order given, and the result is
// added back under a common key for later look-ups. As a block keeps the first value of each key,
// a value the file itself has under that key stays.
void TRenInfo::FillImageInfo(TImageDateField dateField) {
  if (!metaData_) return;
  TMetaData& meta = *metaData_;
  TRenInfoMedia& media = MutableMedia();
  media.Width = meta.GetFirstValueAsInteger({"width", "pixelxdimension", "imagewidth"});
  meta.AddIntValue("Width", media.Width);
  media.Height = meta.GetFirstValueAsInteger({"height", "pixelydimension", "imageheight", "imagelength"});
  meta.AddIntValue("Height", media.Height);
  meta.AddValue("Author", meta.GetFirstValue({"artist", "author", "creator"}));
  meta.AddValue("Copyright", meta.GetFirstValue({"copyright", "copyrightnotice", "rights"}));
  meta.AddValue("Subject", meta.GetFirstValue({"subject", "imagedescription"}));
  meta.AddValue("Title", meta.GetFirstValue({"title", "imagedescription", "description"}));
  media.DPI = meta.GetFirstValueAsInteger({"xresolution"});
  // Without a resolution in the file the tag still gives a usable number.
  if (media.DPI == 0) media.DPI = 72;
  // Not the digitized date: a scanned photo is taken when it was shot, not when it was scanned.
  meta.AddValue("DateTaken", meta.GetFirstValue({"createdate", "datetimeoriginal", "datecreated", "creationdate",
                                                 "datetime"}));
  meta.AddValue("DateTakenSubSecond", meta.GetFirstValue({"subseccreatedate", "subsectimeoriginal"}));
  // Must follow the adding of "DateTaken" and "DateTakenSubSecond" above, since the DateTaken
  // choice reads those two keys.
  const TDateKeys keys = ImageDateKeys(dateField);
  if (!keys.Date.empty()) {
    media.MediaDate = TMetaData::ParseDateTime(meta.GetFirstValue(keys.Date));
    media.Subsecond = meta.GetFirstValueAsInteger(keys.Subsecond);
  }
  FillGPSInfo();
}

void TRenInfo::FillVideoInfo() {
  if (!metaData_) return;
  TMetaData& meta = *metaData_;
  TRenInfoMedia& media = MutableMedia();
  media.Width = meta.GetFirstValueAsInteger({"imagewidth", "sourceimagewidth", "width"});
  meta.AddIntValue("Width", media.Width);
  media.Height = meta.GetFirstValueAsInteger({"imageheight", "sourceimageheight", "height"});
  meta.AddIntValue("Height", media.Height);
  media.VideoFrameRate = meta.GetFirstValue({"videoframerate", "framerate"});
  meta.AddValue("FrameRate", media.VideoFrameRate);
  meta.AddValue("DateTaken", meta.GetFirstValue({"mediacreatedate", "createdate", "datetimeoriginal", "creationdate",
                                                 "creationtime", "modifytime", "dateutc", "datecreated"}));
  // Read back from the block and not from the list above, so a "DateTaken" that the file already
  // had is the one used.
  media.MediaDate = meta.GetValueAsDateTime("DateTaken");
  FillGPSInfo();
}

void TRenInfo::FillAudioInfo() {
  if (!metaData_) return;
  TMetaData& meta = *metaData_;
  TRenInfoMedia& media = MutableMedia();
  // The year tag reads a whole number, so a full date ("2013-05-01" of ID3v2.4 or a Vorbis comment) gives its year.
  const std::string year = meta.GetFirstValue({"year", "recording time", "date"});
  // Cuts at the first character that is not a digit: "2013-05-01" has it at 4 and gives "2013".
  // Digits alone are kept whole, and a text that starts otherwise gives an empty year.
  media.id3Year = year.substr(0, year.find_first_not_of("0123456789"));
  // "3/12" sets both numbers, while "3" alone leaves the count at its earlier value; without a
  // track text both stay.
  ParseNumbering(meta.GetFirstValue({"track", "tracknumber", "track number"}), media.Track, media.TrackCount);
  meta.AddIntValue("Track", media.Track);
  meta.AddIntValue("TrackCount", media.TrackCount);
  ParseNumbering(meta.GetFirstValue({"disc", "disknumber", "discnumber", "part of a set", "partofset", "disk"}),
                 media.Disc, media.DiscCount);
  meta.AddIntValue("Disc", media.Disc);
  meta.AddIntValue("DiscCount", media.DiscCount);
  meta.AddValue("Artist", meta.GetFirstValue({"artist", "lead performer", "author"}));
  meta.AddValue("Album", meta.GetFirstValue({"album", "albumtitle"}));
}

void TRenInfo::FillDocumentInfo() {
  if (!metaData_) return;
  metaData_->AddIntValue("Pages", metaData_->GetFirstValueAsInteger({"pages", "pagecount", "slides"}));
}

void TRenInfo::FillGPSInfo() {
  if (Media().FGpsRead) return;
  TRenInfoMedia& media = MutableMedia();
  // Set before the values are looked at, so an item filled both as image and as video parses its
  // position once, and one without a position is not tried again.
  media.FGpsRead = true;
  if (!metaData_) return;
  const std::string lat = metaData_->GetValue("GPSLatitude");
  const std::string lng = metaData_->GetValue("GPSLongitude");
  // One coordinate alone is no position; both texts must be there.
  media.GpsExists = !lat.empty() && !lng.empty();
  if (!media.GpsExists) return;
  ParseGPSText(lat, media.GpsLatitudeDegrees, media.GpsLatitudeMinutes, media.GpsLatitudeSeconds,
               media.GpsLatitudeDirection);
  ParseGPSText(lng, media.GpsLongitudeDegrees, media.GpsLongitudeMinutes, media.GpsLongitudeSeconds,
               media.GpsLongitudeDirection);
  const double numbers[] = {media.GpsLatitudeDegrees,  media.GpsLatitudeMinutes,  media.GpsLatitudeSeconds,
                            media.GpsLongitudeDegrees, media.GpsLongitudeMinutes, media.GpsLongitudeSeconds};
  // A position whose six numbers all round to zero counts as none: 0 degrees 0 minutes 0.4 seconds
  // on both axes is dropped, while 12 seconds on either axis is enough to keep it.
  bool allZero = true;
  for (const double number : numbers) allZero = allZero && std::round(number) == 0;
  if (allZero) media.GpsExists = false;
  media.GpsAltitude = ParseLeadingFloat(metaData_->GetValue("GPSAltitude"));
}

// ---- ExifTool values ----

TMetaDataDictionary& TRenInfo::GetExifToolValues() {
  if (!FExifToolLoaded && FOnLoadExifTool) FOnLoadExifTool(*this);
  return StoredExifToolValues();
}

// Never starts a load, so code that fills the values during one can use it; GetExifToolValues
// would call the handler again there.
TMetaDataDictionary& TRenInfo::StoredExifToolValues() {
  if (!exifToolValues_) exifToolValues_ = std::make_unique<TMetaDataDictionary>();
  return *exifToolValues_;
}

// A missing tag and an empty one look the same. So when WriteMetaDataField writes an empty value,
// it verifies whether the tag is then gone or blank.
std::string TRenInfo::ExifToolValue(std::string_view tag) {
  const std::string* value = GetExifToolValues().Find(tag);
  return value ? *value : std::string();
}

// Hands over the whole list when there is one, so that one request can cover all its items and not
// just this one.
void TRenInfo::LoadExifToolMeta() {
  if (FOwnerList && FOwnerList->GetCount() > 0) {
    RunExifToolReader(FOwnerList->Items());
  } else {
    // The span needs a variable to point at. It ends with this call, so the reader must not keep
    // the span.
    TRenInfo* const self = this;
    RunExifToolReader(std::span(&self, 1));
  }
}

void TRenInfo::LoadExifToolMetaForList() {
  std::vector<TRenInfo*> items;
  if (FOwnerList) {
    for (TRenInfo* item : FOwnerList->Items()) {
      // Loaded items and items with other readers are left out. Once a run has marked its items as
      // loaded, later calls from the same list find nothing left to do.
      if (!item->FExifToolLoaded && dynamic_cast<TExifToolMeta*>(item->MetaData())) items.push_back(item);
    }
  } else {
    items.push_back(this);
  }
  if (!items.empty()) RunExifToolReader(items);
}

// Needed after the file's tags were changed. Clearing first keeps a tag that is gone from the file
// from lingering among the new values; if the run raises before storing anything, the item is left
// empty and not loaded.
void TRenInfo::ReloadExifToolMeta() {
  FExifToolLoaded = false;
  if (exifToolValues_) exifToolValues_->Clear();
  LoadExifToolMeta();
}

}  // namespace qorv
