/*
 * Changes the letter case of the chosen name part for items that meet the condition. Apply
 * prepares and checks a tagged pattern once, then reads each item's text, passes it to
 * ConvertLocation and writes the result back. ConvertLocation picks the characters concerned and
 * leaves the conversion to ConvertCase, except for lower and upper case regular expressions, where
 * the replacement text does it. Both loaders run the inherited loader first, because the combined
 * casetype text sets type and location together and has to come last.
 */
#include "engine/BatchMethod_NewCase.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include <fmt/format.h>

#include "base/Errors.h"
#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/Stuff_Positions.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameNewCase("lang.methodname_newcase", "New Case");

namespace {

// The texts stand in the order of the enum values, Lower = 0 to Title = 3, so a new value needs
// its text at the same index.
constexpr const char* kTypeTexts[] = {"lower", "upper", "inverse", "title"};
constexpr const char* kLocationTexts[] = {"all", "firstletter", "firstletter_word", "pattern", "position"};

struct TCaseTypeEntry {
  const char* text;
  TNewCaseType type;
  TNewCaseLocation location;
};
// The first entry doubles as the meaning of an empty casetype. No entry yields Title or Position,
// so those can't be expressed in this form.
constexpr TCaseTypeEntry kCaseTypes[] = {
    {"lowercase", TNewCaseType::Lower, TNewCaseLocation::All},
    {"uppercase", TNewCaseType::Upper, TNewCaseLocation::All},
    {"lowercase_firstletter", TNewCaseType::Lower, TNewCaseLocation::FirstLetter},
    {"uppercase_firstletter", TNewCaseType::Upper, TNewCaseLocation::FirstLetter},
    {"lowercase_firstletter_word", TNewCaseType::Lower, TNewCaseLocation::FirstLetterWord},
    {"uppercase_firstletter_word", TNewCaseType::Upper, TNewCaseLocation::FirstLetterWord},
    {"lowercase_pattern", TNewCaseType::Lower, TNewCaseLocation::Pattern},
    {"uppercase_pattern", TNewCaseType::Upper, TNewCaseLocation::Pattern},
    {"invert", TNewCaseType::Inverse, TNewCaseLocation::All},
};

// Each character (an invalid byte is kept) mapped by Map(code point, index of the character).
template <typename Map>
std::string MapCharacters(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  // The first character has no predecessor and gets kInvalidCodePoint here, so the mapping
  // functions test for index 0 before they look at the previous character.
  char32_t previous = kInvalidCodePoint;
  std::size_t index = 0;
  // Utf8Next moves pos on by the bytes of one character, while index counts characters, an invalid
  // byte included.
  for (std::size_t pos = 0; pos < text.size(); ++index) {
    const std::size_t begin = pos;
    const char32_t cp = Utf8Next(text, pos);
    if (cp == kInvalidCodePoint)
      out.append(text.substr(begin, pos - begin));
    else
      Utf8Append(out, map(cp, previous, index));
    previous = cp;
  }
  return out;
}

// Every word's first letter in title case, except for the exception words between the first and the last word.
// Other letters keep their case.
std::string TitleCase(std::string_view text, const TRunSettings& settings) {
  // The list is searched with binary_search for a lower-cased word, so it must be sorted and hold
  // lower-case words.
  const std::vector<std::string>& exceptions = settings.TitleCaseExceptions;
  const auto isWordSeparator = [&settings](char32_t cp) { return settings.IsWordSeparator(cp); };
  return MapCharacters(text, [&](char32_t cp, char32_t previous, std::size_t index) {
    if (index > 0 && !isWordSeparator(previous)) return cp;
    if (index > 0) {
      bool atEnd = false;
      // ReadWord takes a position that counts from 1, hence index + 1. With "of" and "the" as
      // exceptions and a space as separator, "the lord of the rings" becomes "The Lord of the
      // Rings": the first word skips this test by its index, the last one by atEnd.
      const std::string word = Utf8Lower(ReadWord(text, index + 1, isWordSeparator, atEnd));
      if (!atEnd && std::binary_search(exceptions.begin(), exceptions.end(), word)) return cp;
    }
    return Utf8TitleCp(cp);
  });
}

}  // namespace

const TEnumTableOf<TNewCaseType> NewCaseTypeTable{
    {kTypeTexts, "Unknown NewCaseType ({})", "NewCaseType not recognized ({})", /*EmptyIsFirst=*/true}};
const TEnumTableOf<TNewCaseLocation> NewCaseLocationTable{
    {kLocationTexts, "Unknown NewCaseLocation ({})", "NewCaseLocation not recognized ({})", /*EmptyIsFirst=*/true}};

std::string TBatchMethodNewCase::GetDisplayName() const { return ResStr(rsMethodNameNewCase); }

void TBatchMethodNewCase::SetCaseType(std::string_view text) {
  const std::string lower = text.empty() ? std::string(kCaseTypes[0].text) : AsciiLower(text);
  for (const TCaseTypeEntry& entry : kCaseTypes) {
    if (lower == entry.text) {
      NewCaseType = entry.type;
      NewCaseLocation = entry.location;
      return;
    }
  }
  // Reached before either field is assigned, so an unknown text leaves type and location as they
  // were.
  throw Exception(fmt::format("CaseType not recognized ({})", text));
}

std::string TBatchMethodNewCase::ConvertCase(std::string_view text, const TRunSettings& settings) const {
  switch (NewCaseType) {
    case TNewCaseType::Lower:
      return Utf8Lower(text);
    case TNewCaseType::Upper:
      return Utf8Upper(text);
    case TNewCaseType::Inverse:
      return MapCharacters(text, [](char32_t cp, char32_t, std::size_t) {
        // A character that changes when upper-cased counts as a small letter; any other is
        // lower-cased, which leaves digits and signs alone. "aB1" becomes "Ab1".
        const char32_t upper = Utf8UpperCp(cp);
        return upper != cp ? upper : Utf8LowerCp(cp);
      });
    case TNewCaseType::Title:
      return TitleCase(text, settings);
  }
  return std::string(text);
}

// Returns the whole new text, or work unchanged where the location finds nothing. An ERegexError
// passes through to Apply, which handles it for the one item.
std::string TBatchMethodNewCase::ConvertLocation(TBatchRunContext& context, const std::string& work,
                                                 const std::string& pattern, int index, TRenInfo& item,
                                                 TRegexCache& regexCache) const {
  const TRunSettings& settings = context.Settings;
  // One character converted on its own.
  const auto convertOne = [&](char32_t cp) {
    // ConvertCase works on text, so the character makes a round trip through UTF-8, and exactly
    // one code point is read back.
    std::string one;
    Utf8Append(one, cp);
    std::size_t pos = 0;
    return Utf8Next(ConvertCase(one, settings), pos);
  };
  switch (NewCaseLocation) {
    case TNewCaseLocation::All:
      return ConvertCase(work, settings);
    case TNewCaseLocation::FirstLetter:
      return MapCharacters(work, [&](char32_t cp, char32_t, std::size_t i) { return i == 0 ? convertOne(cp) : cp; });
    case TNewCaseLocation::FirstLetterWord:
      // Title case starts every word already.
      if (NewCaseType == TNewCaseType::Title) return ConvertCase(work, settings);
      return MapCharacters(work, [&](char32_t cp, char32_t previous, std::size_t i) {
        return i == 0 || settings.IsWordSeparator(previous) ? convertOne(cp) : cp;
      });
    case TNewCaseLocation::Pattern: {
      const std::string search = context.TagParser().ParseTags(pattern, index, item);
      // The replacement is made from the search text, not from the spelling found. The search
      // ignores case, so with Inverse the search text "aB" puts "Ab" in place of "AB" and "ab"
      // alike.
      if (!RegularExpressions)
        return search.empty() ? work : ReplaceOccurrence(work, search, ConvertCase(search, settings), false, 0);
      // The added parentheses make the whole match group 1, which the replacements below refer to
      // as $1; groups inside the user's expression move up by one.
      TRegex& regex = regexCache.Get("(" + search + ")", true);
      if (NewCaseType == TNewCaseType::Lower) return regex.Replace(work, "\\L$1");
      if (NewCaseType == TNewCaseType::Upper) return regex.Replace(work, "\\U$1");
      // Inverse and Title are not left to the replacement text, so the result is pieced together
      // from the gaps and the converted matches. For "ab-cd" with [a-z]+ and Inverse, it takes
      // "AB", then the gap "-", then "CD". The variable copied is the byte offset just after the
      // last match.
      std::string out;
      std::size_t copied = 0;
      for (const TRegexMatch& m : regex.MatchAll(work)) {
        out.append(work, copied, m.ByteBegin() - copied).append(ConvertCase(m.Group(), settings));
        copied = m.ByteEnd();
      }
      return out.append(work, copied);
    }
    case TNewCaseLocation::Position: {
      const int start = GetPositionFromStart(work, PosStart, 1, false);
      if (start <= 0) return work;
      // The length is worked out relative to start, so start has to be known and valid first.
      const int count = GetPositionFromStart(work, PosCount, start, true);
      if (count <= 0) return work;
      // Positions count characters from 1. With start 3, count 2 and Upper, "abcdef" is joined
      // from "ab", "CD" and the rest from position 5, giving "abCDef". The sum is widened to long
      // long so that a huge count can't overflow int.
      return Utf8Copy(work, 1, start - 1) + ConvertCase(Utf8Copy(work, start, count), settings) +
             Utf8Copy(work, static_cast<long long>(start) + count, LLONG_MAX);
    }
  }
  return work;
}

void TBatchMethodNewCase::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  int status = kStatusOK;
  std::string pattern;
  if (NewCaseLocation == TNewCaseLocation::Pattern) {
    pattern = parser.PrepareTags(Pattern);
    status = TTagParser::ValidateTags(Pattern);
  }
  TRegexCache regexCache;
  for (std::size_t i = 0; i < items.size(); ++i) {
    context.Progress.Item(i);
    TRenInfo& item = *items[i];
    if (!Condition.Matches(item)) continue;
    // An invalid tag stops the conversion for each matching item, but an error the item already
    // carries is kept.
    if (!IsStatusOK(status)) {
      if (IsStatusOK(item.ErrorCode())) item.SetErrorCode(status);
      continue;
    }
    const std::string work = GetWorkText(item, ApplyTo);
    if (work.empty()) continue;
    // The try block sits inside the loop, so an expression that fails for one item doesn't stop
    // the others.
    try {
      SetWorkText(item, ApplyTo, ConvertLocation(context, work, pattern, static_cast<int>(i), item, regexCache));
    } catch (const ERegexError& e) {
      GiveRegexError(item, e);
      SetWorkText(item, ApplyTo, work);
    }
  }
}

void TBatchMethodNewCase::LoadFromStrings(const TNameValueList& list) {
  TMethodWithSettings::LoadFromStrings(list);
  // The type and location settings are JsonOnly, so in a string list casetype alone decides them,
  // and an empty one resets them to lower case for all.
  SetCaseType(list.Get("casetype"));
}

void TBatchMethodNewCase::LoadFromJSON(const TJson& obj) {
  TMethodWithSettings::LoadFromJSON(obj);
  const std::string caseType = GetStr(obj, "casetype", "");
  // Unlike in a string list, an empty casetype here leaves the type and location just loaded in
  // place.
  if (!caseType.empty()) SetCaseType(caseType);
}

}  // namespace qorv
