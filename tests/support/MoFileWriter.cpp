/*
 * Builds the translation file in one string: the fixed-size tables are reserved first, then filled
 * in as each text is appended behind them.
 */
#include "support/MoFileWriter.h"

namespace qorv::test {

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
  }
}

std::string MoFile(const TMoPairs& pairs, bool bigEndian) {
  const auto n = static_cast<std::uint32_t>(pairs.size());
  // The header takes 28 bytes and a table entry 8 (length, offset): two pairs put the translations
  // at 44 and the first string at 60.
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::string bytes(translations + 8 * n, '\0');
  PutU32(bytes, 0, 0x950412de, bigEndian);
  PutU32(bytes, 8, n, bigEndian);
  PutU32(bytes, 12, originals, bigEndian);
  PutU32(bytes, 16, translations, bigEndian);
  auto addString = [&](std::uint32_t descriptor, const std::string& text) {
    PutU32(bytes, descriptor, static_cast<std::uint32_t>(text.size()), bigEndian);
    // The current size is the text's offset, so this must precede the append.
    PutU32(bytes, descriptor + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
    bytes.append(text).push_back('\0');
  };
  for (std::uint32_t i = 0; i < n; ++i) addString(originals + 8 * i, pairs[i].first);
  for (std::uint32_t i = 0; i < n; ++i) addString(translations + 8 * i, pairs[i].second);
  return bytes;
}

}  // namespace qorv::test
