/*
 * Maps file extensions to metadata readers and media kinds, and gives a display name for a file's
 * type. The first lookup or registration builds one table through RegisterReaders, and later calls
 * share it. CreateForFile takes the extension, FindEntry finds its entry, and CreateForEntry makes
 * the reader and gives it the entry's kinds, ready for the caller to load. GetFileTypeName works
 * apart from that table: it asks the system database first, then a small fallback list, then uses
 * the extension itself.
 */
#include "metadata/MetaFileFactory.h"

#include "base/Paths.h"
#include "base/Utf8.h"
#include "metadata/AiffMeta.h"
#include "metadata/AsfMeta.h"
#include "metadata/BmpMeta.h"
#include "metadata/ExeMeta.h"
#include "metadata/Exif.h"
#include "metadata/FlacMeta.h"
#include "metadata/GifMeta.h"
#include "metadata/IcoMeta.h"
#include "metadata/Id3.h"
#include "metadata/Jpeg2000Meta.h"
#include "metadata/JpegMeta.h"
#include "metadata/MatroskaMeta.h"
#include "metadata/MpegMeta.h"
#include "metadata/OOXmlMeta.h"
#include "metadata/OdfMeta.h"
#include "metadata/OggMeta.h"
#include "metadata/OtfMeta.h"
#include "metadata/PngMeta.h"
#include "metadata/PsdMeta.h"
#include "metadata/QtffMeta.h"
#include "metadata/RiffMeta.h"
#include "metadata/SvgMeta.h"
#include "metadata/XcfMeta.h"
#include "platform/MimeTypes.h"

namespace qorv {

namespace {

using TRegistry = TMetaKeyMap<TMetaFileFactoryEntry>;

// Each extension gets its own entry, but the class pointer in them is shared. MetaClass<T>()
// points to a variable with static storage, so the table need not own it.
void AddEntry(TRegistry& registry, TMetaDataClass metaClass, std::initializer_list<std::string_view> extensions,
              TMetaFileTypes fileTypes) {
  for (const std::string_view ext : extensions)
    registry.insert_or_assign(AsciiLower(ext), TMetaFileFactoryEntry{metaClass, fileTypes});
}

TRegistry RegisterReaders() {
  // The reader of each format family. A family whose reader is not built yet has nullptr: its extensions are then a
  // known kind without a reader. A reader plugs in here, and only here, as MetaClass<TTheReader>().
  const TMetaDataClass jpegMeta = MetaClass<TJpegMeta>();
  const TMetaDataClass pngMeta = MetaClass<TPngMeta>();
  const TMetaDataClass gifMeta = MetaClass<TGifMeta>();
  const TMetaDataClass bmpMeta = MetaClass<TBmpMeta>();
  const TMetaDataClass tiffMeta = MetaClass<TTiffMeta>();
  const TMetaDataClass orfMeta = MetaClass<TOrfMeta>();
  const TMetaDataClass rw2Meta = MetaClass<TRW2Meta>();
  const TMetaDataClass asfMeta = MetaClass<TAsfMeta>();
  const TMetaDataClass riffMeta = MetaClass<TRiffMeta>();
  const TMetaDataClass qtffMeta = MetaClass<TQtffMeta>();
  const TMetaDataClass icoMeta = MetaClass<TIcoMeta>();
  const TMetaDataClass psdMeta = MetaClass<TPsdMeta>();
  const TMetaDataClass mp3Meta = MetaClass<TMp3Meta>();
  const TMetaDataClass xcfMeta = MetaClass<TXcfMeta>();
  const TMetaDataClass svgMeta = MetaClass<TSvgMeta>();
  const TMetaDataClass flacMeta = MetaClass<TFlacMeta>();
  const TMetaDataClass ooXmlMeta = MetaClass<TOOXmlMeta>();
  const TMetaDataClass odfMeta = MetaClass<TOdfMeta>();
  const TMetaDataClass aiffMeta = MetaClass<TAiffMeta>();
  const TMetaDataClass exeMeta = MetaClass<TExeMeta>();
  const TMetaDataClass otfMeta = MetaClass<TOtfMeta>();
  const TMetaDataClass jpeg2000Meta = MetaClass<TJpeg2000Meta>();
  const TMetaDataClass oggMeta = MetaClass<TOggMeta>();
  const TMetaDataClass matroskaMeta = MetaClass<TMatroskaMeta>();
  const TMetaDataClass mpegMeta = MetaClass<TMpegMeta>();
  const TMetaDataClass exifToolMeta = MetaClass<TExifToolMeta>();

  TRegistry registry;
  // Entries go into the local table: calling TMetaFileFactory::RegisterReader here would enter
  // Registry() again while its static is still being initialised, which is undefined behaviour.
  const auto reg = [&registry](TMetaDataClass metaClass, std::initializer_list<std::string_view> extensions,
                               TMetaFileTypes fileTypes) { AddEntry(registry, metaClass, extensions, fileTypes); };
  reg(jpegMeta, {".jpg", ".jpeg", ".jpe", ".jif", ".jfif", ".jfi", ".mpo", ".jps"}, {mftImage});
  reg(pngMeta, {".png", ".apng"}, {mftImage});
  reg(gifMeta, {".gif"}, {mftImage});
  reg(bmpMeta, {".bmp"}, {mftImage});
  reg(tiffMeta,
      {".tiff", ".tif", ".dng", ".cr2", ".3fr", ".arw", ".srf", ".sr2", ".pef", ".dcr", ".kdc", ".erf", ".nrw", ".nef",
       ".fff", ".srw"},
      {mftImage});
  reg(orfMeta, {".orf"}, {mftImage});
  reg(rw2Meta, {".rw2", ".rwl"}, {mftImage});
  reg(asfMeta, {".wmv", ".asf"}, {mftVideo});
  // Kinds belong to the extension, not the reader, so one class may need several calls: TAsfMeta
  // marks a .wmv file's keys as video and a .wma file's as audio.
  reg(asfMeta, {".wma"}, {mftAudio});
  reg(riffMeta, {".avi"}, {mftVideo});
  reg(riffMeta, {".webp"}, {mftImage});
  reg(riffMeta, {".wav", ".wave"}, {mftAudio});
  reg(qtffMeta, {".mov", ".m4v", ".qt"}, {mftVideo});
  reg(qtffMeta, {".m4a", ".m4b", ".m4p", ".aax"}, {mftAudio});
  reg(qtffMeta, {".heic", ".cr3", ".heif", ".hif", ".avci", ".avif"}, {mftImage});
  // Two kinds set bits 3 and 4, 8 + 16 = 24, so Contains is true for both and keys from an .mp4
  // file appear in the lists for video and for audio.
  reg(qtffMeta, {".mp4"}, {mftVideo, mftAudio});
  reg(icoMeta, {".ico", ".cur"}, {mftImage});
  reg(psdMeta, {".psd"}, {mftImage});
  reg(mp3Meta, {".mp3"}, {mftAudio});
  reg(xcfMeta, {".xcf"}, {mftImage});
  reg(svgMeta, {".svg"}, {mftImage});
  reg(flacMeta, {".flac"}, {mftAudio});
  reg(ooXmlMeta, {".docx", ".docm", ".pptx", ".pptm", ".xlsx", ".xlsm"}, {mftDocument});
  reg(odfMeta, {".odt", ".odp", ".ods"}, {mftDocument});
  reg(aiffMeta, {".aif", ".aiff", ".aifc"}, {mftAudio});
  reg(exeMeta, {".exe"}, {mftOther});
  reg(otfMeta, {".otf", ".ttf"}, {mftOther});
  reg(jpeg2000Meta, {".jp2", ".jxl", ".jpf", ".jpx", ".jpm"}, {mftImage});
  reg(jpeg2000Meta, {".mj2", ".mjp2"}, {mftVideo});
  reg(oggMeta, {".ogg", ".opus"}, {mftAudio});
  reg(oggMeta, {".ogv"}, {mftVideo});
  reg(matroskaMeta, {".mkv", ".webm"}, {mftVideo});
  reg(matroskaMeta, {".mka"}, {mftAudio});
  reg(mpegMeta, {".mpg", ".mpeg", ".m2v"}, {mftVideo});
  // TExifToolMeta overrides nothing: its LoadFromFile would open the file and store no values, so
  // the class serves only as a marker for these extensions.
  reg(exifToolMeta,
      {".ai", ".arq", ".bpg", ".ciff", ".crw", ".flif", ".k25", ".lif", ".mrw", ".pcd", ".pct", ".pcx", ".psp", ".raf",
       ".rwz"},
      {mftImage});
  reg(exifToolMeta, {".aa", ".ape", ".wv"}, {mftAudio});
  reg(exifToolMeta, {".crm", ".mts", ".m2ts"}, {mftVideo});
  reg(exifToolMeta, {".pdf", ".doc", ".xls", ".ppt", ".dot", ".rtf"}, {mftDocument});
  // An entry without a reader still answers GetFileTypes with mftDocument, while
  // CreateForExtension returns nullptr for it.
  reg(nullptr, {".txt", ".csv"}, {mftDocument});
  return registry;
}

TRegistry& Registry() {
  static TRegistry registry = RegisterReaders();
  return registry;
}

}  // namespace

void TMetaFileFactory::RegisterReader(TMetaDataClass metaClass, std::initializer_list<std::string_view> extensions,
                                      TMetaFileTypes fileTypes) {
  // Registry() fills the built-in table before this entry is added, so the new one wins for its
  // extensions even if this is the first call.
  AddEntry(Registry(), metaClass, extensions, fileTypes);
}

const TMetaKeyMap<TMetaFileFactoryEntry>& TMetaFileFactory::ReaderRegistry() { return Registry(); }

const TMetaKeyMap<std::string>& TMetaFileFactory::FileTypeNames() {
  static const TMetaKeyMap<std::string> names{{".jps", "JPEG Stereo image"}};
  return names;
}

const TMetaFileFactoryEntry* TMetaFileFactory::FindEntry(std::string_view ext) {
  const auto& registry = Registry();
  const auto it = registry.find(ext);
  // The address stays good when more extensions are added, as unordered_map does not move its
  // elements; registering the same extension again changes the entry behind the pointer.
  return it == registry.end() ? nullptr : &it->second;
}

std::unique_ptr<TMetaData> TMetaFileFactory::CreateForEntry(const TMetaFileFactoryEntry* entry) {
  if (!entry || !entry->MetaClass) return nullptr;
  std::unique_ptr<TMetaData> reader = entry->MetaClass->Create();
  // The kinds must be set before loading, because each key is registered with the kinds its
  // dictionary has at that moment, and a child block gets them on creation.
  reader->SetFileTypes(entry->FileTypes);
  return reader;
}

std::unique_ptr<TMetaData> TMetaFileFactory::CreateForExtension(std::string_view ext) {
  return CreateForEntry(FindEntry(ext));
}

std::unique_ptr<TMetaData> TMetaFileFactory::CreateForFile(std::string_view fileName) {
  return CreateForExtension(ExtractFileExt(fileName));
}

TMetaFileTypes TMetaFileFactory::GetFileTypes(std::string_view ext) {
  const TMetaFileFactoryEntry* entry = FindEntry(ext);
  // The fallback has the mftUnknown bit set, so its Bits() is 1 and Empty() is false; test for it
  // with Contains(mftUnknown).
  return entry ? entry->FileTypes : TMetaFileTypes{mftUnknown};
}

std::string TMetaFileFactory::GetFileTypeName(std::string_view fileName) {
  std::string name = GetShellFileTypeName(fileName);
  if (!name.empty()) return name;
  const std::string ext = ExtractFileExt(fileName);
  if (const auto it = FileTypeNames().find(ext); it != FileTypeNames().end()) return it->second;
  // With no name from either source, "a.xyz" gives ".XYZ"; without an extension the text is empty.
  return AsciiUpper(ext);
}

std::string GetShellFileTypeName(std::string_view fileName) { return SystemMimeDatabase().FileTypeName(fileName); }

}  // namespace qorv
