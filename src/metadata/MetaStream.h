#pragma once
// The one stream type of the metadata readers: a read-only file or memory stream, or a view of a sub-range of
// either. Readers parse hostile input, so every read is checked against the bytes left: the checked reads raise
// EReadError rather than read past the end, and nothing allocates more than the bytes left.
//
// Positions count from the start of the stream (for a view, from the start of its range) and always lie in
// 0 .. Size(): a seek or skip beyond either end stops there.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/Errors.h"

namespace qorv {

// A file that cannot be opened as a stream.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// A checked read that found fewer bytes left than it needs ("Stream read error").
class EReadError : public EStreamError {
 public:
  EReadError();
};

class TMetaStream {
 public:
  // Opens a regular file for reading without blocking other programs; raises EStreamError (naming the file and
  // the reason) when it cannot be opened or is no regular file.
  static TMetaStream OpenFile(const std::string& fileName);
  // A stream over Bytes, which it keeps.
  static TMetaStream FromBytes(std::string bytes);

  TMetaStream(const TMetaStream& other);
  TMetaStream& operator=(const TMetaStream& other);
  TMetaStream(TMetaStream&&) noexcept = default;
  TMetaStream& operator=(TMetaStream&&) noexcept = default;
  ~TMetaStream();

  // A stream over Count bytes from Offset of this one, cut to this stream's range; its position starts at 0.
  TMetaStream View(std::int64_t offset, std::int64_t count) const;

  std::int64_t Position() const { return pos_ - begin_; }
  std::int64_t Size() const { return end_ - begin_; }
  std::int64_t BytesLeft() const { return end_ - pos_; }
  void Seek(std::int64_t position);
  // Moves by Count from the current position (negative moves back).
  void Skip(std::int64_t count);

  // Exactly Count bytes, or EReadError (and the position stays).
  void Read(void* dst, std::size_t count) {
    if (pos_ >= winStart_ && pos_ <= winEnd_ && count <= static_cast<std::uint64_t>(winEnd_ - pos_)) {
      if (count != 0) std::memcpy(dst, win_ + (pos_ - winStart_), count);
      pos_ += static_cast<std::int64_t>(count);
      return;
    }
    ReadSlow(dst, count);
  }
  // Exactly Count bytes as text, or EReadError before anything is allocated.
  std::string ReadBytes(std::size_t count);
  // Up to Count bytes, fewer at the end; never raises for lack of data.
  std::string ReadAvailable(std::size_t count);

  std::uint8_t ReadU8() {
    std::uint8_t b;
    Read(&b, 1);
    return b;
  }
  std::uint16_t ReadU16LE() { return static_cast<std::uint16_t>(ReadLE(2)); }
  std::uint16_t ReadU16BE() { return static_cast<std::uint16_t>(ReadBE(2)); }
  std::uint32_t ReadU32LE() { return static_cast<std::uint32_t>(ReadLE(4)); }
  std::uint32_t ReadU32BE() { return static_cast<std::uint32_t>(ReadBE(4)); }
  std::uint64_t ReadU64LE() { return ReadLE(8); }
  std::uint64_t ReadU64BE() { return ReadBE(8); }

 private:
  struct TSource;

  TMetaStream(std::shared_ptr<TSource> source, std::int64_t begin, std::int64_t end);
  void ResetWindow();
  void ReadSlow(void* dst, std::size_t count);
  std::uint64_t ReadLE(int size) {
    unsigned char b[8];
    Read(b, static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
  }
  std::uint64_t ReadBE(int size) {
    unsigned char b[8];
    Read(b, static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | b[i];
    return v;
  }

  std::shared_ptr<TSource> source_;
  // Absolute offsets in the source: the range of this stream and the position.
  std::int64_t begin_ = 0, end_ = 0, pos_ = 0;
  // The bytes at hand for the fast path: [winStart_, winEnd_) of the source, inside the range. A memory source
  // serves the whole range; a file is read through this stream's own buffer.
  const unsigned char* win_ = nullptr;
  std::int64_t winStart_ = 0, winEnd_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
};

}  // namespace qorv
