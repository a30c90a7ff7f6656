/*
 * Turns counted or zero-terminated byte fields of a stream into UTF-8 text. The counted readers
 * first take their bytes through ReadClamped, which absorbs bad lengths, and then pass them to a
 * decoder: a code page converter, DecodeUTF16, or none for raw text. A converter settles its
 * strategy at construction, either a 256-entry table or an open iconv descriptor, and ToUtf8
 * follows that choice. The ANSI and Mac Roman converters are function-local statics, built on
 * first use and shared by later calls.
 */
#include "metadata/MetaStreamUtils.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "base/Utf8.h"
#include "platform/CodePage.h"

namespace qorv {

namespace {

struct TCodePageName {
  // Compared exactly, so case and punctuation matter: "cp1251" matches, "CP1251" does not.
  std::string_view Short;
  const char* Iconv;
  // True sends the page through a live iconv descriptor, because one byte alone does not determine
  // a character there.
  bool MultiByte;
};

// The code pages that the system's ANSI code page may name, in the order in which they are recognised.
constexpr TCodePageName kCodePages[] = {
    {"iso88591", "ISO-8859-1", false},   {"iso88592", "ISO-8859-2", false},   {"iso88593", "ISO-8859-3", false},
    {"iso88594", "ISO-8859-4", false},   {"iso88595", "ISO-8859-5", false},   {"iso88597", "ISO-8859-7", false},
    {"iso88599", "ISO-8859-9", false},   {"iso885910", "ISO-8859-10", false}, {"iso885913", "ISO-8859-13", false},
    {"iso885914", "ISO-8859-14", false}, {"iso885915", "ISO-8859-15", false}, {"iso885916", "ISO-8859-16", false},
    {"cp1250", "CP1250", false},         {"cp1251", "CP1251", false},         {"cp1252", "CP1252", false},
    {"cp1253", "CP1253", false},         {"cp1254", "CP1254", false},         {"cp1255", "CP1255", false},
    {"cp1256", "CP1256", false},         {"cp1257", "CP1257", false},         {"cp1258", "CP1258", false},
    {"cp437", "CP437", false},           {"cp850", "CP850", false},           {"cp852", "CP852", false},
    {"cp865", "CP865", false},           {"cp866", "CP866", false},           {"cp874", "CP874", false},
    {"cp936", "CP936", true},            {"cp950", "CP950", true},            {"cp949", "CP949", true},
    {"cp932", "CP932", true},            {"koi8r", "KOI8-R", false},          {"macintosh", "MACINTOSH", false},
};

constexpr char32_t kReplacement = 0xFFFD;

// A damaged length field may hold a negative count (read as nothing) or one past the end (read up to it).
std::string ReadClamped(TMetaStream& stream, std::int64_t count) {
  // The sign is tested before the cast: -1 as std::size_t would be a huge count and would read the
  // whole rest of the stream.
  return count <= 0 ? std::string() : stream.ReadAvailable(static_cast<std::size_t>(count));
}

}  // namespace

// Owns the iconv descriptor. The value -1 is what iconv_open returns on failure, so the destructor
// must not close it.
struct TCodePageConverter::TMultiByte {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  ~TMultiByte() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

TCodePageConverter::TCodePageConverter(std::string_view codePageName) {
  // The first entry, ISO-8859-1, stays selected when no name matches.
  const TCodePageName* page = &kCodePages[0];
  for (const auto& entry : kCodePages)
    if (entry.Short == codePageName) {
      page = &entry;
      break;
    }
  name_ = page->Iconv;
  if (page->MultiByte) {
    multiByte_ = std::make_unique<TMultiByte>();
    multiByte_->cd = iconv_open("UTF-8", page->Iconv);
    // Returning here leaves table_ null, which is how ToUtf8 knows to use the descriptor.
    if (multiByte_->cd != reinterpret_cast<iconv_t>(-1)) return;
    multiByte_.reset();  // no such converter on this system: read the bytes as Latin-1
    name_ = "ISO-8859-1";
  }
  table_ = std::make_unique<std::string[]>(256);
  // Opened by name_ rather than page->Iconv, because the fallback above may have replaced the
  // name.
  const iconv_t cd = iconv_open("UTF-8", name_.c_str());
  for (int b = 0; b < 256; ++b) {
    std::string& out = table_[static_cast<std::size_t>(b)];
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      char in = static_cast<char>(b);
      char buffer[8];
      char* inPtr = &in;
      char* outPtr = buffer;
      std::size_t inLeft = 1, outLeft = sizeof buffer;
      // Resets the conversion state so that a byte that failed before cannot affect this one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0) {
        out.assign(buffer, static_cast<std::size_t>(outPtr - buffer));
        continue;
      }
    }
    // Reached when the page does not define the byte, or for each byte when iconv_open failed. The
    // byte value serves as the code point, so 0xE9 becomes U+00E9.
    Utf8Append(out, static_cast<char32_t>(b));
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
}

TCodePageConverter::~TCodePageConverter() = default;

std::string TCodePageConverter::ToUtf8(std::string_view bytes) const {
  std::string out;
  if (table_) {
    out.reserve(bytes.size());
    // Without the unsigned cast, a byte such as 0xE9 could be a negative index where char is
    // signed.
    for (const char c : bytes) out += table_[static_cast<unsigned char>(c)];
    return out;
  }
  const iconv_t cd = multiByte_->cd;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // iconv takes a non-const input pointer but only advances it; the bytes themselves are not
  // written.
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::array<char, 1024> buffer;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Appended before the result is checked, since iconv may have converted valid characters ahead
    // of the one that stopped it. E2BIG only means the 1024-byte buffer is full, and the next
    // round continues with it emptied.
    out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: one replacement character for its first byte, then go on.
      Utf8Append(out, kReplacement);
      // Dropping one byte guarantees progress, so the loop ends even on input that is invalid
      // throughout.
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

const TCodePageConverter& AnsiToUtf8Converter() {
  static const TCodePageConverter converter(SystemAnsiCodePage());
  return converter;
}

void StreamSkip(TMetaStream& stream, std::int64_t count) {
  if (count != 0) stream.Skip(count);
}

bool StreamAtEnd(const TMetaStream& stream) { return stream.BytesLeft() <= 0; }

std::string ReadAnsiString(TMetaStream& stream, std::int64_t count) {
  return AnsiToUtf8Converter().ToUtf8(ReadClamped(stream, count));
}

std::string ReadRawString(TMetaStream& stream, std::int64_t count) { return ReadClamped(stream, count); }

std::string ReadUTF16LEString(TMetaStream& stream, std::int64_t count) {
  return DecodeUTF16(ReadClamped(stream, count), false);
}

std::string ReadUTF16BEString(TMetaStream& stream, std::int64_t count) {
  return DecodeUTF16(ReadClamped(stream, count), true);
}

std::string ReadUTF16BOMString(TMetaStream& stream, std::int64_t count) {
  if (count <= 0) return {};
  // A count of 1 cannot hold a mark, so nothing is read and the little-endian path below gets the
  // single byte, which decodes to nothing.
  const std::string mark = stream.ReadAvailable(count >= 2 ? 2 : 0);
  // The mark is part of the field's count, hence the 2 bytes less.
  if (mark == "\xFE\xFF") return ReadUTF16BEString(stream, count - 2);
  if (mark == "\xFF\xFE") return ReadUTF16LEString(stream, count - 2);
  // Steps back by the bytes actually read, which may be fewer than 2 at the end of the stream.
  stream.Skip(-static_cast<std::int64_t>(mark.size()));
  return ReadUTF16LEString(stream, count);
}

std::string ReadMacRomanString(TMetaStream& stream, std::int64_t count) {
  static const TCodePageConverter macRoman("macintosh");
  return macRoman.ToUtf8(ReadClamped(stream, count));
}

std::string ReadZeroTerminated(TMetaStream& stream, TTextEncoding encoding) {
  std::string bytes;
  while (stream.BytesLeft() > 0) {
    const std::int64_t start = stream.Position();
    // Reading in chunks avoids a stream call per byte. BytesLeft is positive here, so the chunk is
    // never empty and the loop advances.
    const std::string chunk = stream.ReadAvailable(4096);
    const std::size_t zero = chunk.find('\0');
    if (zero != std::string::npos) {
      bytes.append(chunk, 0, zero);
      // The chunk usually reaches past the terminator, so the position is set back to just after
      // it: a chunk from 100 with its zero at index 5 leaves the stream at 106.
      stream.Seek(start + static_cast<std::int64_t>(zero) + 1);
      break;
    }
    bytes += chunk;
  }
  return encoding == TTextEncoding::UsAscii ? DecodeUsAscii(bytes) : bytes;
}

std::string ReadZeroTerminatedUTF8(TMetaStream& stream) { return ReadZeroTerminated(stream, TTextEncoding::Utf8); }

std::string ReadZeroTerminatedDefault(TMetaStream& stream) {
  return ReadZeroTerminated(stream, TTextEncoding::UsAscii);
}

// Decodes unit by unit, joining surrogate pairs. A surrogate without its partner becomes U+FFFD,
// and the unit after it is still decoded on its own.
std::string DecodeUTF16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
  };
  // Integer division drops an odd last byte, so unit() never reads beyond the view.
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t cp = unit(i * 2);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units) {
      const char32_t low = unit(i * 2 + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
        // increment then passes over the low half.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
    Utf8Append(out, cp);
  }
  return out;
}

std::string DecodeUsAscii(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return out;
}

}  // namespace qorv
