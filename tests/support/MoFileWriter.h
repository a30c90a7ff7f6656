#pragma once
// Translation files for tests: a .mo file as msgfmt lays it out, from (msgid, msgstr) pairs. A msgid with a
// context is "context\x04id"; plural forms join their texts with "\0".

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qorv::test {

using TMoPairs = std::vector<std::pair<std::string, std::string>>;

// Header, table of originals, table of translations, then the strings, each followed by a zero byte.
std::string MoFile(const TMoPairs& pairs, bool bigEndian = false);
// Writes Value at At, for tests that break a file on purpose.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian = false);

}  // namespace qorv::test
