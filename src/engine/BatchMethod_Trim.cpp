/*
 * Removes the characters of a set, or all others when inverted, from the ends of a work text or
 * throughout it. Apply decodes the set once, and Trim then marks each character of a text as
 * removable or not before cutting.
 */
#include "engine/BatchMethod_Trim.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "engine/BatchRunContext.h"
#include "base/ResourceStrings.h"
#include "base/Utf8.h"

namespace qorv {

const TResourceString rsMethodNameTrim("lang.methodname_trim", "Trim");

namespace {

// The set is matched without regard to ASCII letter case only: other letters match exactly.
char32_t FoldAscii(char32_t cp, bool caseSensitive) {
  return !caseSensitive && cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp;
}

struct TChar {
  std::size_t begin, end;  // byte range
  bool removable;
};

}  // namespace

namespace {
constexpr const char* kLocationTexts[] = {"start_and_end", "start", "end", "all"};
}  // namespace

const TEnumTableOf<TTrimLocation> TrimLocationTable{
    {kLocationTexts, "Unknown Location ({})", "Location not recognized ({})", /*EmptyIsFirst=*/true}};

std::string TBatchMethodTrim::GetDisplayName() const { return ResStr(rsMethodNameTrim); }

std::vector<char32_t> TBatchMethodTrim::CharacterSet() const {
  std::vector<char32_t> set;
  for (std::size_t pos = 0; pos < Characters.size();) {
    const char32_t cp = Utf8Next(Characters, pos);
    // Folded just as Trim folds the text, or the two would not compare equal. Invalid bytes are
    // left out of the set.
    if (cp != kInvalidCodePoint) set.push_back(FoldAscii(cp, CaseSensitive));
  }
  return set;
}

// Works on byte ranges of whole characters, so a multi-byte character is never cut in two.
std::string TBatchMethodTrim::Trim(std::string_view text, const std::vector<char32_t>& set) const {
  std::vector<TChar> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t begin = pos;
    const char32_t cp = Utf8Next(text, pos);
    const bool inSet = cp != kInvalidCodePoint &&
                       std::find(set.begin(), set.end(), FoldAscii(cp, CaseSensitive)) != set.end();
    // Inversion flips the result here, so the code below need not know of it. An invalid sequence
    // counts as outside the set: it is kept normally and removed when inverted.
    chars.push_back({begin, pos, inSet != InverseMatch});
  }

  std::string out;
  if (Location == TTrimLocation::All) {
    for (const TChar& c : chars)
      if (!c.removable) out.append(text.substr(c.begin, c.end - c.begin));
    return out;
  }
  // With the default set, " a b. " has six characters; first moves to 1 and last to 4, which
  // leaves "a b" with its inner space.
  std::size_t first = 0;
  std::size_t last = chars.size();
  if (Location != TTrimLocation::End)
    while (first < last && chars[first].removable) ++first;
  if (Location != TTrimLocation::Start)
    while (last > first && chars[last - 1].removable) --last;
  // Nothing is left, or the text was empty; chars[last - 1] below needs at least one character.
  if (first == last) return out;
  return std::string(text.substr(chars[first].begin, chars[last - 1].end - chars[first].begin));
}

void TBatchMethodTrim::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  const std::vector<char32_t> set = CharacterSet();
  for (std::size_t i = 0; i < items.size(); ++i) {
    context.Progress.Item(i);
    TRenInfo* item = items[i];
    if (!Condition.Matches(*item)) continue;
    SetWorkText(*item, ApplyTo, Trim(GetWorkText(*item, ApplyTo), set));
  }
}

}  // namespace qorv
