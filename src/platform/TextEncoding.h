#pragma once
// Turning UTF-8 text into the bytes of a file written in one of the encodings the user can choose.

#include <string>
#include <string_view>

namespace qorv {

// In the order of the encoding lists that store the choice as an item index.
enum class TTextEncoding {
  Utf8,     // without a byte order mark
  Utf16LE,  // with its byte order mark
  Ansi,     // SystemAnsiCodePage()
  Ascii,
};

// Text in Encoding. A character that the encoding cannot hold, and an invalid UTF-8 byte, becomes "?".
std::string EncodeText(std::string_view utf8, TTextEncoding encoding);

}  // namespace qorv
