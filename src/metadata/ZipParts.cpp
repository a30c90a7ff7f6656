#include "metadata/ZipParts.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <memory>

#include "metadata/MetaStream.h"

namespace qorv {

namespace {

// A libzip source over a copy of the reader's stream (a view of the same bytes): libzip reads only the central
// directory and the entries that are opened.
struct TStreamSource {
  TMetaStream stream;
  zip_error_t error{};

  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* self = static_cast<TStreamSource*>(state);
    TMetaStream& stream = self->stream;
    switch (command) {
      case ZIP_SOURCE_OPEN: stream.Seek(0); return 0;
      case ZIP_SOURCE_READ: {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, static_cast<std::uint64_t>(stream.BytesLeft())));
        try {
          stream.Read(data, count);
        } catch (const Exception&) {
          zip_error_set(&self->error, ZIP_ER_READ, 0);
          return -1;
        }
        return static_cast<zip_int64_t>(count);
      }
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(stream.Size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&self->error, data, length);
      case ZIP_SOURCE_FREE:
        zip_error_fini(&self->error);
        delete self;
        return 0;
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t offset =
            zip_source_seek_compute_offset(static_cast<zip_uint64_t>(stream.Position()),
                                           static_cast<zip_uint64_t>(stream.Size()), data, length, &self->error);
        if (offset < 0) return -1;
        stream.Seek(offset);
        return 0;
      }
      case ZIP_SOURCE_TELL: return stream.Position();
      // An empty file is no archive (libzip would open it as an empty one).
      case ZIP_SOURCE_ACCEPT_EMPTY: return 0;
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE | zip_source_make_command_bitmap(ZIP_SOURCE_ACCEPT_EMPTY, -1);
      default: zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }
};

struct TZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// An error that the archive or the entry owns.
[[noreturn]] void RaiseZipError(zip_error_t* error) {
  throw EZipError(fmt::format("ZIP: {}", zip_error_strerror(error)));
}

// An error of our own, released before the exception leaves.
[[noreturn]] void RaiseOwnZipError(zip_error_t& error) {
  const std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  throw EZipError(fmt::format("ZIP: {}", text));
}

zip_t* OpenArchive(const TMetaStream& stream) {
  zip_error_t error;
  zip_error_init(&error);
  auto* state = new TStreamSource{stream};
  zip_error_init(&state->error);
  zip_source_t* source = zip_source_function_create(&TStreamSource::Callback, state, &error);
  if (!source) {
    zip_error_fini(&state->error);
    delete state;
    RaiseOwnZipError(error);
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(source);  // frees the state too
    RaiseOwnZipError(error);
  }
  return archive;
}

// The entry's bytes, or false when it inflates to more than kMaxZipPartSize.
bool InflateEntry(zip_t* archive, zip_uint64_t index, std::string& bytes) {
  zip_stat_t st;
  if (zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0 &&
      st.size > static_cast<zip_uint64_t>(kMaxZipPartSize))
    return false;
  const std::unique_ptr<zip_file_t, TZipFileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) RaiseZipError(zip_get_error(archive));
  // The stated size may lie: the reading stops one chunk past the limit whatever it says.
  char chunk[64 * 1024];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) RaiseZipError(zip_file_get_error(file.get()));
    if (got == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (static_cast<std::int64_t>(bytes.size()) > kMaxZipPartSize) return false;
  }
}

}  // namespace

void ReadZipParts(const TMetaStream& stream, std::initializer_list<std::string_view> names,
                  const std::function<void(std::string_view name, const std::string& bytes)>& handle) {
  const std::unique_ptr<zip_t, TZipCloser> archive(OpenArchive(stream));
  for (const std::string_view name : names) {
    const zip_int64_t index = zip_name_locate(archive.get(), std::string(name).c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) continue;
    std::string bytes;
    if (InflateEntry(archive.get(), static_cast<zip_uint64_t>(index), bytes)) handle(name, bytes);
  }
}

}  // namespace qorv
