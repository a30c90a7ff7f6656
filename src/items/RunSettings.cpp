/*
 * Turns the text of two list settings into sorted vectors without duplicates, the order that the
 * binary search in IsWordSeparator relies on.
 */
#include "items/RunSettings.h"

#include <algorithm>

#include "base/Utf8.h"

namespace qorv {

namespace {

void SortUnique(auto& values) {
  std::sort(values.begin(), values.end());
  // std::unique drops only equal neighbours, so the sort has to come first.
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

std::vector<char32_t> WordSeparatorSet(std::string_view separators) {
  std::vector<char32_t> set;
  for (std::size_t pos = 0; pos < separators.size();) {
    const char32_t cp = Utf8Next(separators, pos);
    if (cp != kInvalidCodePoint) set.push_back(cp);
  }
  SortUnique(set);
  return set;
}

std::vector<std::string> TitleCaseExceptionSet(std::string_view text) {
  const std::string lower = Utf8Lower(text);
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = lower.find(';', start);
    // After the last ";" end is npos, and substr cuts the huge length at the end of the text:
    // "a;an" gives "a", then "an".
    const std::string_view word = std::string_view(lower).substr(start, end - start);
    if (!word.empty()) words.emplace_back(word);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  SortUnique(words);
  return words;
}

bool TRunSettings::IsWordSeparator(char32_t cp) const {
  return std::binary_search(WordSeparators.begin(), WordSeparators.end(), cp);
}

}  // namespace qorv
