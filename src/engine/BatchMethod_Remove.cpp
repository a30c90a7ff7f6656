/*
 * Deletes characters from the chosen name part of the selected items. Apply sends a plain pattern
 * to ApplyPlainPattern, which removes its terms one after another. The other types go through
 * RemoveFrom, one item at a time, with start and count prepared beforehand for the position type.
 * Types that can be written as a regular expression share one TRegex built before the loop, and
 * the rest are worked out character by character.
 */
#include "engine/BatchMethod_Remove.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "items/Stuff_Diacritics.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/Stuff_Positions.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameRemove("lang.methodname_remove", "Remove");

namespace {

constexpr const char* kRemoveTypeTexts[] = {"position",  "pattern",   "diacritics", "wordchars", "nonwordchars",
                                            "uppercase", "lowercase", "charlist",   "numbers"};

// The Unicode block of combining diacritical marks, U+0300 to U+036F; marks in other blocks are
// treated as ordinary characters.
bool IsCombiningMark(char32_t cp) { return cp >= 0x300 && cp <= 0x36F; }

// Text without the characters Remove picks; a combining mark goes with the character before it.
template <typename Pick>
std::string RemoveCharacters(std::string_view text, Pick remove) {
  std::string out;
  bool previousRemoved = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t begin = pos;
    const char32_t cp = Utf8Next(text, pos);
    // Removing "e" from "e", U+0301, "a" leaves "a", since the mark would otherwise settle on the
    // wrong letter. A removed mark keeps the flag set, so a row of marks goes together; an invalid
    // byte is kept and ends the row.
    const bool removed = cp != kInvalidCodePoint && (remove(cp) || (IsCombiningMark(cp) && previousRemoved));
    if (!removed) out.append(text.substr(begin, pos - begin));
    previousRemoved = removed;
  }
  return out;
}

std::string RemoveDiacritics(std::string_view text) {
  const TDiacriticsMap& map = DiacriticsMap();
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t begin = pos;
    const char32_t cp = Utf8Next(text, pos);
    // Accents stored as separate marks are dropped here, while letters with a built-in accent are
    // looked up in the map below. Characters the map doesn't know are copied.
    if (IsCombiningMark(cp)) continue;
    const std::string character(text.substr(begin, pos - begin));
    const auto plain = map.find(character);
    out += plain == map.end() ? character : plain->second;
  }
  return out;
}

// Pattern terms: "/" and "\" both separate them.
std::vector<std::string> SplitTerms(std::string_view pattern) {
  // Starting with one empty term keeps back() valid and gives an empty pattern a single empty
  // term. "a//b" gives "a", "" and "b"; the caller skips the empty one.
  std::vector<std::string> terms(1);
  for (char c : pattern) {
    if (c == '/' || c == '\\')
      terms.emplace_back();
    else
      terms.back() += c;
  }
  return terms;
}

}  // namespace

const TEnumTableOf<TRemoveType> RemoveTypeTable{{.Texts = kRemoveTypeTexts, .IgnoreCase = false}};

std::string TBatchMethodRemove::GetDisplayName() const { return ResStr(rsMethodNameRemove); }

void TBatchMethodRemove::ApplyPlainPattern(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string prepared = parser.PrepareTags(Pattern);
  const std::vector<std::string> terms = SplitTerms(prepared);
  // One invalid term sets the status for the whole run, even if the other terms are valid.
  int status = kStatusOK;
  for (const std::string& term : terms)
    if (TTagParser::ValidateTags(term) != kStatusOK) status = kStatusInvalidTag;
  // Decided for the pattern as a whole: a "*" in one term sends all the terms through the wildcard
  // search.
  const bool wildcards = prepared.find('*') != std::string::npos;
  ForEachSelected(items, context.Progress, status, [&](TRenInfo& item, int index) {
    std::string work = GetWorkText(item, ApplyTo);
    // Each term works on what the earlier ones left, so their order matters: with "bc/ad", "abcd"
    // first becomes "ad" and then empty.
    for (const std::string& term : terms) {
      const std::string text = parser.ParseTags(term, index, item);
      if (text.empty()) continue;
      work = wildcards ? ReplaceWildcardMatch(work, text, "", CaseSensitive)
                       : ReplaceOccurrence(work, text, "", CaseSensitive, 0);
    }
    SetWorkText(item, ApplyTo, work);
  });
}

std::string TBatchMethodRemove::RemoveFrom(TTagParser& parser, const std::string& work, const std::string& start,
                                           const std::string& count, int index, TRenInfo& item,
                                           TRegex* regex) const {
  // A given expression takes precedence over the switch, so the types that use one need no case
  // there.
  if (regex) return regex->Replace(work, "", 0, false);
  switch (RemoveType) {
    case TRemoveType::Position: {
      int from = GetPosition(parser, work, start, index, 1, item, false, Backwards, RegularExpressions);
      // The length is found relative to from, so the start has to be resolved first.
      const int length = GetPosition(parser, work, count, index, from, item, true, Backwards, RegularExpressions);
      if (RegularExpressions) {
        if (from < 1 || length < 1) return work;
        return Utf8Delete(work, from, length);
      }
      // Counting backwards, from is the last character of the run and is moved to its first. With
      // from 5 and length 2 it becomes 4, and characters 4 and 5 are deleted.
      if (Backwards) from = from - length + 1;
      if (from < 1 || length == 0) return work;
      return Utf8Delete(work, from, length < 0 ? LLONG_MAX : length);  // a negative count runs to the end
    }
    case TRemoveType::Diacritics:
      return RemoveDiacritics(work);
    case TRemoveType::UpperCase:
      // A character counts as a capital if lower-casing changes it, so digits and letters without
      // case stay.
      return RemoveCharacters(work, [](char32_t cp) { return cp != Utf8LowerCp(cp); });
    case TRemoveType::LowerCase:
      return RemoveCharacters(work, [](char32_t cp) { return cp != Utf8UpperCp(cp); });
    case TRemoveType::CharList: {
      // Without case sensitivity, both the list and the text's characters are lower-cased, so "A"
      // in the list also removes "a".
      std::vector<char32_t> list;
      for (std::size_t pos = 0; pos < CharList.size();) {
        const char32_t cp = Utf8Next(CharList, pos);
        if (cp != kInvalidCodePoint) list.push_back(CaseSensitive ? cp : Utf8LowerCp(cp));
      }
      return RemoveCharacters(work, [&](char32_t cp) {
        return std::find(list.begin(), list.end(), CaseSensitive ? cp : Utf8LowerCp(cp)) != list.end();
      });
    }
    default:
      return work;
  }
}

void TBatchMethodRemove::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  if (RemoveType == TRemoveType::Pattern && !RegularExpressions) {
    ApplyPlainPattern(items, context);
    return;
  }
  int status = kStatusOK;
  std::string start, count;
  if (RemoveType == TRemoveType::Position) {
    start = parser.PrepareTags(Start);
    count = parser.PrepareTags(Count);
    status = TTagParser::ValidateTags(start);
    // The count is checked only if the start is valid, so the first error found is the one
    // reported.
    if (status == kStatusOK) status = TTagParser::ValidateTags(count);
  }
  // Stays empty for Position, Diacritics, UpperCase, LowerCase and CharList, and RemoveFrom then
  // receives a null pointer. Pattern is passed as written, without tag evaluation.
  std::optional<TRegex> regex;
  if (RemoveType == TRemoveType::Pattern)
    regex.emplace(Pattern, !CaseSensitive);
  else if (RemoveType == TRemoveType::WordChars)
    regex.emplace("\\w", !CaseSensitive);
  else if (RemoveType == TRemoveType::NonWordChars)
    regex.emplace("\\W", !CaseSensitive);
  else if (RemoveType == TRemoveType::Numbers)  // ASCII digits only, whatever the dialect counts as a digit
    regex.emplace("[0-9]", !CaseSensitive);
  ForEachSelected(items, context.Progress, status, [&](TRenInfo& item, int index) {
    try {
      // A pattern that does not compile fails here, for each item, with its message.
      SetWorkText(item, ApplyTo,
                  RemoveFrom(parser, GetWorkText(item, ApplyTo), start, count, index, item, regex ? &*regex : nullptr));
    } catch (const ERegexError& e) {
      // The exception leaves before SetWorkText is called, so the item keeps its text, and the
      // loop goes on with the next one.
      item.SetErrorCode(kStatusInvalidRegex);
      item.ErrorMessage = e.what();
    }
  });
}

}  // namespace qorv
