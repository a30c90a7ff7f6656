#pragma once
// Moving through a reader's stream and reading its text fields in the encodings that metadata formats use: the
// system's 8-bit code page, UTF-8, UTF-16 in either byte order with or without a byte-order mark, Mac Roman and
// zero-terminated strings. All text comes back as UTF-8.
//
// The text reads never raise for lack of data: a count that runs past the end reads what is there, and a negative
// count (from a damaged length field) gives an empty text. The integer reads are the stream's own, which raise
// EReadError at the end of the data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "metadata/MetaStream.h"

namespace qorv {

// Bytes of one code page to UTF-8. A byte (or sequence) that the code page does not define stays readable: a
// single-byte page gives the byte's Latin-1 character, a multi-byte page U+FFFD.
class TCodePageConverter {
 public:
  // A code page by its short name (the names SelectAnsiConverter knows: "cp1251", "iso88592", "koi8r",
  // "macintosh" ...); any other name gives ISO-8859-1.
  explicit TCodePageConverter(std::string_view codePageName);
  ~TCodePageConverter();
  TCodePageConverter(const TCodePageConverter&) = delete;
  TCodePageConverter& operator=(const TCodePageConverter&) = delete;

  std::string ToUtf8(std::string_view bytes) const;
  // The code page chosen, as the system's converter library names it ("CP1251").
  const std::string& Name() const { return name_; }

 private:
  struct TMultiByte;
  std::string name_;
  // A single-byte page: the UTF-8 text of every byte. A multi-byte page goes through the converter library.
  std::unique_ptr<std::string[]> table_;
  std::unique_ptr<TMultiByte> multiByte_;
};

// The converter of the system's ANSI code page (SystemAnsiCodePage), chosen on first use and never changed.
const TCodePageConverter& AnsiToUtf8Converter();

// Moves by Count bytes (negative moves back); nothing when Count is 0.
void StreamSkip(TMetaStream& stream, std::int64_t count);
bool StreamAtEnd(const TMetaStream& stream);

// Count bytes from the current position, fewer at the end of the stream; the position ends after them.
std::string ReadAnsiString(TMetaStream& stream, std::int64_t count);
std::string ReadRawString(TMetaStream& stream, std::int64_t count);
std::string ReadUTF16LEString(TMetaStream& stream, std::int64_t count);
std::string ReadUTF16BEString(TMetaStream& stream, std::int64_t count);
// UTF-16 that may start with a byte-order mark (FE FF big-endian, FF FE little-endian); without one the position
// goes back and all Count bytes are read as little-endian.
std::string ReadUTF16BOMString(TMetaStream& stream, std::int64_t count);
std::string ReadMacRomanString(TMetaStream& stream, std::int64_t count);

enum class TTextEncoding { Utf8, UsAscii };
// The bytes up to the first 0 byte or the end of the stream; the 0 is consumed. Never raises.
std::string ReadZeroTerminated(TMetaStream& stream, TTextEncoding encoding);
std::string ReadZeroTerminatedUTF8(TMetaStream& stream);
std::string ReadZeroTerminatedDefault(TMetaStream& stream);

// Text decoders shared by the readers.
std::string DecodeUTF16(std::string_view bytes, bool bigEndian);
// US-ASCII: a byte above 127 becomes "?".
std::string DecodeUsAscii(std::string_view bytes);

}  // namespace qorv
