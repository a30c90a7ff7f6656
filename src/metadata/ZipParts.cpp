/*
 * Hands chosen entries of a ZIP archive, inflated in memory, to a callback. ReadZipParts opens
 * libzip through the shared TZipLibrary, lets OpenArchive put a TStreamSource under it, and
 * inflates the wanted entries one by one with InflateEntry. libzip gets its bytes by calling back
 * into TStreamSource::Callback, which reads a private copy of the stream. Failures of the library
 * or the archive leave as EZipError, while a missing or oversized entry is passed over.
 */
#include "metadata/ZipParts.h"

#include <fmt/format.h>
// Only for the types and constants: the library itself is opened at the first archive.
#include <zip.h>

#include <algorithm>
#include <memory>

#include "metadata/MetaStream.h"
#include "platform/LazyLibrary.h"

namespace qorv {

namespace {

// Only office documents need libzip (and the compression and crypto libraries it pulls in), so a start does not load
// it.
struct TZipFunctions {
  // Each pointer is filled from the library by its exported name. A further libzip function needs
  // both a line here and a member below.
  explicit TZipFunctions(TLibraryBinder& bind) {
    bind(ErrorInit, "zip_error_init");
    bind(ErrorFini, "zip_error_fini");
    bind(ErrorSet, "zip_error_set");
    bind(ErrorStrerror, "zip_error_strerror");
    bind(ErrorToData, "zip_error_to_data");
    bind(StatInit, "zip_stat_init");
    bind(SourceSeekComputeOffset, "zip_source_seek_compute_offset");
    bind(SourceMakeCommandBitmap, "zip_source_make_command_bitmap");
    bind(SourceFunctionCreate, "zip_source_function_create");
    bind(SourceFree, "zip_source_free");
    bind(OpenFromSource, "zip_open_from_source");
    bind(Discard, "zip_discard");
    bind(GetError, "zip_get_error");
    bind(NameLocate, "zip_name_locate");
    bind(StatIndex, "zip_stat_index");
    bind(FopenIndex, "zip_fopen_index");
    bind(Fread, "zip_fread");
    bind(Fclose, "zip_fclose");
    bind(FileGetError, "zip_file_get_error");
  }

  // decltype does not evaluate its operand, so these members take their types from zip.h without
  // making the program link against libzip.
  decltype(&zip_error_init) ErrorInit = nullptr;
  decltype(&zip_error_fini) ErrorFini = nullptr;
  decltype(&zip_error_set) ErrorSet = nullptr;
  decltype(&zip_error_strerror) ErrorStrerror = nullptr;
  decltype(&zip_error_to_data) ErrorToData = nullptr;
  decltype(&zip_stat_init) StatInit = nullptr;
  decltype(&zip_source_seek_compute_offset) SourceSeekComputeOffset = nullptr;
  decltype(&zip_source_make_command_bitmap) SourceMakeCommandBitmap = nullptr;
  decltype(&zip_source_function_create) SourceFunctionCreate = nullptr;
  decltype(&zip_source_free) SourceFree = nullptr;
  decltype(&zip_open_from_source) OpenFromSource = nullptr;
  decltype(&zip_discard) Discard = nullptr;
  decltype(&zip_get_error) GetError = nullptr;
  decltype(&zip_name_locate) NameLocate = nullptr;
  decltype(&zip_stat_index) StatIndex = nullptr;
  decltype(&zip_fopen_index) FopenIndex = nullptr;
  decltype(&zip_fread) Fread = nullptr;
  decltype(&zip_fclose) Fclose = nullptr;
  decltype(&zip_file_get_error) FileGetError = nullptr;
};

using TZipLibrary = TLazyLibrary<TZipFunctions>;

// The holder is created at the first call and shared from then on, so ReadZipParts and
// UseZipLibrary work on the same one.
TZipLibrary& ZipLibrary() {
  static TZipLibrary library(kZipLibrary);
  return library;
}

// A libzip source over a copy of the reader's stream (a view of the same bytes): libzip reads only the central
// directory and the entries that are opened.
struct TStreamSource {
  // Only a reference: the function table has to outlive the archive, up to the callback's
  // ZIP_SOURCE_FREE.
  const TZipFunctions& zip;
  TMetaStream stream;
  zip_error_t error{};

  // libzip passes the state given at creation and a command. A failing command returns -1 and
  // leaves its reason in the error member, which libzip fetches with ZIP_SOURCE_ERROR.
  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* self = static_cast<TStreamSource*>(state);
    const TZipFunctions& zip = self->zip;
    TMetaStream& stream = self->stream;
    switch (command) {
      case ZIP_SOURCE_OPEN: stream.Seek(0); return 0;
      case ZIP_SOURCE_READ: {
        // Never asks for more than is left, so a read at the end returns 0, which libzip takes as
        // the end of the file.
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, static_cast<std::uint64_t>(stream.BytesLeft())));
        try {
          stream.Read(data, count);
        } catch (const Exception&) {
          // libzip is C code, and an exception must not unwind through it; the failure is noted
          // and returned as a code.
          zip.ErrorSet(&self->error, ZIP_ER_READ, 0);
          return -1;
        }
        return static_cast<zip_int64_t>(count);
      }
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
          zip.ErrorSet(&self->error, ZIP_ER_INVAL, 0);
          return -1;
        }
        auto* st = static_cast<zip_stat_t*>(data);
        zip.StatInit(st);
        st->size = static_cast<zip_uint64_t>(stream.Size());
        // libzip uses only the fields whose bits are set here, so the size would count as unknown
        // without this.
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip.ErrorToData(&self->error, data, length);
      case ZIP_SOURCE_FREE:
        zip.ErrorFini(&self->error);
        // The source owns its state, and this is its last command. Nothing after the delete may
        // touch self.
        delete self;
        return 0;
      case ZIP_SOURCE_SEEK: {
        // The data holds an offset and its origin: start, current position or end. The helper
        // turns them into an absolute position and refuses one outside the stream, with the reason
        // in the error member.
        const zip_int64_t offset =
            zip.SourceSeekComputeOffset(static_cast<zip_uint64_t>(stream.Position()),
                                        static_cast<zip_uint64_t>(stream.Size()), data, length, &self->error);
        if (offset < 0) return -1;
        stream.Seek(offset);
        return 0;
      }
      case ZIP_SOURCE_TELL: return stream.Position();
      // An empty file is no archive (libzip would open it as an empty one).
      case ZIP_SOURCE_ACCEPT_EMPTY: return 0;
      case ZIP_SOURCE_SUPPORTS:
        // The first constant covers the commands of a readable, seekable source. The bitmap adds
        // ZIP_SOURCE_ACCEPT_EMPTY, without which libzip would not ask for it; the -1 ends the
        // argument list.
        return ZIP_SOURCE_SUPPORTS_SEEKABLE | zip.SourceMakeCommandBitmap(ZIP_SOURCE_ACCEPT_EMPTY, -1);
      default: zip.ErrorSet(&self->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }
};

// An error that the archive or the entry owns.
[[noreturn]] void RaiseZipError(const TZipFunctions& zip, zip_error_t* error) {
  // The text is copied into the exception before unwinding closes the entry or the archive that
  // owns it.
  throw EZipError(fmt::format("ZIP: {}", zip.ErrorStrerror(error)));
}

// An error of our own, released before the exception leaves.
[[noreturn]] void RaiseOwnZipError(const TZipFunctions& zip, zip_error_t& error) {
  // Copied first, because releasing the error may free the text.
  const std::string text = zip.ErrorStrerror(&error);
  zip.ErrorFini(&error);
  throw EZipError(fmt::format("ZIP: {}", text));
}

// Ownership moves in steps: the state is ours until the source exists, the source until the
// archive is open, and then the archive owns both. Each failure therefore releases just what has
// been handed over so far. The caller must end the archive with Discard.
zip_t* OpenArchive(const TZipFunctions& zip, const TMetaStream& stream) {
  zip_error_t error;
  zip.ErrorInit(&error);
  auto* state = new TStreamSource{zip, stream};
  // The callback may write to this error during the open already, so it is set up before the
  // source exists.
  zip.ErrorInit(&state->error);
  zip_source_t* source = zip.SourceFunctionCreate(&TStreamSource::Callback, state, &error);
  if (!source) {
    zip.ErrorFini(&state->error);
    delete state;
    RaiseOwnZipError(zip, error);
  }
  zip_t* archive = zip.OpenFromSource(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip.SourceFree(source);  // frees the state too
    RaiseOwnZipError(zip, error);
  }
  return archive;
}

// The entry's bytes, or false when it inflates to more than kMaxZipPartSize.
bool InflateEntry(const TZipFunctions& zip, zip_t* archive, zip_uint64_t index, std::string& bytes) {
  zip_stat_t st;
  // A stated size over the limit refuses the entry before any inflating. Without a stated size,
  // the counting in the loop decides.
  if (zip.StatIndex(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0 &&
      st.size > static_cast<zip_uint64_t>(kMaxZipPartSize))
    return false;
  // The entry is closed on each way out, also when a read error raises; for a null pointer the
  // deleter is not called.
  const std::unique_ptr<zip_file_t, decltype(zip.Fclose)> file(zip.FopenIndex(archive, index, 0), zip.Fclose);
  if (!file) RaiseZipError(zip, zip.GetError(archive));
  // The stated size may lie: the reading stops one chunk past the limit whatever it says.
  char chunk[64 * 1024];
  for (;;) {
    const zip_int64_t got = zip.Fread(file.get(), chunk, sizeof chunk);
    if (got < 0) RaiseZipError(zip, zip.FileGetError(file.get()));
    if (got == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(got));
    // An entry of exactly the limit is accepted. After a false result bytes holds only a part of
    // the entry, which the caller drops.
    if (static_cast<std::int64_t>(bytes.size()) > kMaxZipPartSize) return false;
  }
}

}  // namespace

void ReadZipParts(const TMetaStream& stream, std::initializer_list<std::string_view> names,
                  const std::function<void(std::string_view name, const std::string& bytes)>& handle) {
  // Held until the function ends, because the function table lives in this object.
  const std::shared_ptr<const TZipLibrary::TOpened> library = ZipLibrary().Open();
  if (!library->Error.empty()) throw EZipError(fmt::format("ZIP: {}", library->Error));
  const TZipFunctions& zip = library->Fn;
  // Declared after the library, so it is destroyed before it: Discard still finds its function
  // table, also when the callback raises.
  const std::unique_ptr<zip_t, decltype(zip.Discard)> archive(OpenArchive(zip, stream), zip.Discard);
  for (const std::string_view name : names) {
    // A string_view need not end with a 0, which the C function requires, hence the copy. The flag
    // compares names as raw bytes, without converting their encoding.
    const zip_int64_t index = zip.NameLocate(archive.get(), std::string(name).c_str(), ZIP_FL_ENC_RAW);
    // A part that the archive lacks is no error. The callback sees the parts in the order of
    // names, not in that of the archive.
    if (index < 0) continue;
    std::string bytes;
    if (InflateEntry(zip, archive.get(), static_cast<zip_uint64_t>(index), bytes)) handle(name, bytes);
  }
}

namespace metadata::testing {

// Sets the library name on the holder that ReadZipParts opens.
void UseZipLibrary(const std::string& soname) { ZipLibrary().Use(soname); }

}  // namespace metadata::testing

}  // namespace qorv
