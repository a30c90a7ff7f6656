# Writes a C++ header that holds a file's bytes, so that a program carries a file which the package installs as
# well, from one source. Run with -P and:
#   INPUT   the file
#   OUTPUT  the header to write
#   NAME    the name of the std::string_view constant (in namespace qorv) that holds the bytes
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Every byte as a hex escape, 32 a line: no byte of the file can end the literal or change its meaning.
set(lines "    \"\"\n")
set(offset 0)
while(offset LESS digits)
  string(SUBSTRING "${hex}" ${offset} 64 chunk)
  string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
  string(APPEND lines "    \"${chunk}\"\n")
  math(EXPR offset "${offset} + 64")
endwhile()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "// Generated from ${INPUT}; edit that file.
#pragma once
#include <string_view>

namespace qorv {

inline constexpr std::string_view ${NAME}{
${lines}    , ${size}};

}  // namespace qorv
" @ONLY)
