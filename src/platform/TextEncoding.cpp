#include "platform/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

#include <fmt/format.h>

#include "base/Errors.h"
#include "base/Utf8.h"
#include "platform/CodePage.h"

namespace qorv {

namespace {

std::string EncodeUtf16LE(std::string_view utf8) {
  std::string out = "\xFF\xFE";
  const auto unit = [&out](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = Utf8Next(utf8, pos);
    if (cp == kInvalidCodePoint) {
      unit('?');
    } else if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// Code points up to Limit as they are (UTF-8 for the whole range), every other one and every invalid byte as "?".
std::string EncodeUpTo(std::string_view utf8, char32_t limit) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = Utf8Next(utf8, pos);
    if (cp == kInvalidCodePoint || cp > limit)
      out += '?';
    else
      Utf8Append(out, cp);
  }
  return out;
}

std::string EncodeAnsi(std::string_view utf8) {
  const std::string& codePage = SystemAnsiCodePage();
  const iconv_t cd = iconv_open(codePage.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw Exception(fmt::format("The code page {} is not available on this system", codePage));
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (converted != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    // A character the code page lacks, or an invalid byte: one "?" for it, and on with the next one.
    std::size_t pos = static_cast<std::size_t>(in - utf8.data());
    Utf8Next(utf8, pos);
    in = const_cast<char*>(utf8.data()) + pos;
    inLeft = utf8.size() - pos;
    out += '?';
  }
  // A code page with combining marks may still hold back the last character.
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

std::string EncodeText(std::string_view utf8, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Utf8: return EncodeUpTo(utf8, 0x10FFFF);
    case TTextEncoding::Utf16LE: return EncodeUtf16LE(utf8);
    case TTextEncoding::Ansi: return EncodeAnsi(utf8);
    case TTextEncoding::Ascii: return EncodeUpTo(utf8, 0x7F);
  }
  throw Exception(fmt::format("Unknown text encoding ({})", static_cast<int>(encoding)));
}

}  // namespace qorv
