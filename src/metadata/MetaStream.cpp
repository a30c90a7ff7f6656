#include "metadata/MetaStream.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/FileOps.h"
#include "platform/UniqueFd.h"

namespace qorv {

namespace {

// Large enough that a reader walking the headers of a file reads it in one or two system calls.
constexpr std::int64_t kBufferSize = 64 * 1024;

}  // namespace

struct TMetaStream::TSource {
  std::string bytes;  // a memory source
  TUniqueFd fd;        // a file source
  // Reads up to Count bytes at Offset; fewer only at the end of the file. A read error raises.
  std::size_t ReadAt(std::int64_t offset, unsigned char* dst, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got =
          ::pread(fd.Get(), dst + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw EReadError();
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }
};

EReadError::EReadError() : EStreamError("Stream read error") {}

TMetaStream TMetaStream::OpenFile(const std::string& fileName) {
  // A FIFO or device that happens to carry a media extension must not hang the analysis.
  if (platform::testing::Faults) ++platform::testing::Faults->MetaFileOpens;
  TReadFile file = OpenRegularFile(fileName);
  if (!file) throw EStreamError(fmt::format("Cannot open file \"{}\": {}", fileName, file.Why()));
  auto source = std::make_shared<TSource>();
  source->fd = std::move(file.Fd);
  return TMetaStream(std::move(source), 0, file.Stat.st_size);
}

TMetaStream TMetaStream::FromBytes(std::string bytes) {
  auto source = std::make_shared<TSource>();
  source->bytes = std::move(bytes);
  const auto size = static_cast<std::int64_t>(source->bytes.size());
  return TMetaStream(std::move(source), 0, size);
}

TMetaStream::TMetaStream(std::shared_ptr<TSource> source, std::int64_t begin, std::int64_t end)
    : source_(std::move(source)), begin_(begin), end_(end), pos_(begin) {
  ResetWindow();
}

TMetaStream::TMetaStream(const TMetaStream& other)
    : source_(other.source_), begin_(other.begin_), end_(other.end_), pos_(other.pos_) {
  ResetWindow();
}

TMetaStream& TMetaStream::operator=(const TMetaStream& other) {
  if (this != &other) {
    source_ = other.source_;
    begin_ = other.begin_;
    end_ = other.end_;
    pos_ = other.pos_;
    buffer_.reset();
    ResetWindow();
  }
  return *this;
}

TMetaStream::~TMetaStream() = default;

void TMetaStream::ResetWindow() {
  if (!source_->fd.IsOpen()) {
    win_ = reinterpret_cast<const unsigned char*>(source_->bytes.data()) + begin_;
    winStart_ = begin_;
    winEnd_ = end_;
  } else {
    win_ = buffer_.get();
    winStart_ = winEnd_ = begin_;
  }
}

TMetaStream TMetaStream::View(std::int64_t offset, std::int64_t count) const {
  offset = std::clamp<std::int64_t>(offset, 0, Size());
  count = std::clamp<std::int64_t>(count, 0, Size() - offset);
  return TMetaStream(source_, begin_ + offset, begin_ + offset + count);
}

void TMetaStream::Seek(std::int64_t position) { pos_ = begin_ + std::clamp<std::int64_t>(position, 0, Size()); }

void TMetaStream::Skip(std::int64_t count) {
  // Compared against the room on either side, so no sum can overflow.
  if (count > BytesLeft()) {
    pos_ = end_;
  } else if (count < -Position()) {
    pos_ = begin_;
  } else {
    pos_ += count;
  }
}

void TMetaStream::ReadSlow(void* dst, std::size_t count) {
  if (count > static_cast<std::uint64_t>(BytesLeft())) throw EReadError();
  // Only a file source gets here with enough bytes left: its buffer does not hold them all.
  auto* out = static_cast<unsigned char*>(dst);
  if (pos_ >= winStart_ && pos_ < winEnd_) {
    const auto part = static_cast<std::size_t>(winEnd_ - pos_);
    std::memcpy(out, win_ + (pos_ - winStart_), part);
    out += part;
    count -= part;
    pos_ += static_cast<std::int64_t>(part);
  }
  const std::int64_t capacity = std::min(kBufferSize, Size());
  if (count >= static_cast<std::uint64_t>(capacity)) {
    if (source_->ReadAt(pos_, out, count) != count) throw EReadError();  // the file shrank
    pos_ += static_cast<std::int64_t>(count);
    return;
  }
  if (!buffer_) buffer_ = std::make_unique<unsigned char[]>(static_cast<std::size_t>(capacity));
  const auto want = static_cast<std::size_t>(std::min(capacity, end_ - pos_));
  const std::size_t got = source_->ReadAt(pos_, buffer_.get(), want);
  win_ = buffer_.get();
  winStart_ = pos_;
  winEnd_ = pos_ + static_cast<std::int64_t>(got);
  if (got < count) throw EReadError();
  std::memcpy(out, win_, count);
  pos_ += static_cast<std::int64_t>(count);
}

std::string TMetaStream::ReadBytes(std::size_t count) {
  if (count > static_cast<std::uint64_t>(BytesLeft())) throw EReadError();
  std::string bytes(count, '\0');
  Read(bytes.data(), count);
  return bytes;
}

std::string TMetaStream::ReadAvailable(std::size_t count) {
  return ReadBytes(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(BytesLeft())));
}

}  // namespace qorv
