/*
 * Replaces the tags in a text by values for one item. ParseTags finds the tags and splits off
 * their arguments, and EvaluateTag asks the table for a handler or falls back to the item's
 * metadata, then pads and cleans the value. The table is matched by exact lower-case names, so a
 * text must go through PrepareTags or PrepareTagText before ParseTags. The table and the random
 * generator belong to the parser and carry over from item to item.
 */
#include "engine/TagParser.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Stuff_Dates.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "platform/PlatformUtils.h"

namespace qorv {

namespace {

// Only the number separators are set; the date members stay empty.
TFormatSettings NumberFormatSettings() { return TFormatSettings{".", ",", "", "", "", "", "", "", "", ""}; }

}  // namespace

TTagParser::TTagParser(TBatchRunContext& context, bool withTagTable)
    : FormatSettings(NumberFormatSettings()), context_(context) {
  // With a fixed seed this already uses up reseed number 0, so the first non-empty PrepareTags
  // draws from number 1.
  Reseed();
  Tags.reserve(100);
  if (withTagTable) RegisterTags();
}

// Both spellings get their own copy of the handler and flags, yet count as one registration: "inc
// nr" is also stored as "incnr".
void TTagParser::AddTag(const std::string& name, const TTagHandler& handler, bool alsoWithoutSpaces, bool zeroPad,
                        bool readsMetaData) {
  auto add = [&](std::string key) {
    // The key is copied into the table, not moved, because the message below still needs it.
    if (!Tags.emplace(key, TTagMethod{handler, zeroPad, readsMetaData}).second)
      throw Exception("Duplicate tag name: " + key);
  };
  add(name);
  // A name without a blank would be added twice and raise the duplicate error.
  if (alsoWithoutSpaces && name.find(' ') != std::string::npos) {
    std::string compact = name;
    std::erase(compact, ' ');
    add(std::move(compact));
  }
  ++Registrations;
}

const TTagMethod* TTagParser::FindTag(std::string_view name) const {
  // The transparent hash and comparison let a view be looked up without building a string. The
  // returned pointer stays valid when the table grows, as its elements do not move.
  const auto it = Tags.find(name);
  return it == Tags.end() ? nullptr : &it->second;
}

std::string TTagParser::PrepareTagText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool inName = false;
  for (char c : text) {
    // A NUL stays, so that a name it reaches is refused for it rather than cut short or quietly changed.
    if (static_cast<unsigned char>(c) < 32 && c != '\0') continue;
    if (c == '<') {
      inName = true;
    } else if (c == '>' || c == ':') {
      // The name ends at the colon so that arguments keep their case: "<Img Month:XX>" becomes
      // "<img month:XX>", and "XX" and "xx" ask for different output.
      inName = false;
    } else if (inName && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    result += c;
  }
  return result;
}

void TTagParser::Reseed() {
  if (context_.RandomSeed) {
    // The running number makes successive reseeds differ while the whole sequence stays
    // repeatable.
    std::seed_seq seed{*context_.RandomSeed, reseeds_++};
    RandomGenerator.seed(seed);
  } else {
    std::seed_seq seed{static_cast<std::uint32_t>(TPlatformUtils::GetTickCount64()), std::random_device()()};
    RandomGenerator.seed(seed);
  }
}

std::string TTagParser::PrepareTags(std::string_view text) {
  // An empty text does not use up a reseed, so it leaves a seeded sequence where it was; the
  // values given out are forgotten either way.
  if (!text.empty()) Reseed();
  RandomValues.clear();
  return PrepareTagText(text);
}

int TTagParser::ValidateTags(std::string_view text) {
  // Only the totals are compared, not the order: ">a<" passes, and ParseTags then copies it
  // unchanged.
  const auto opening = std::count(text.begin(), text.end(), '<');
  const auto closing = std::count(text.begin(), text.end(), '>');
  return opening == closing ? kStatusOK : kStatusInvalidTag;
}

// Reuses the strings already in args to save allocations from tag to tag; the resize at the end
// cuts off leftovers of a longer list.
void TTagParser::SplitTagArgs(std::string_view text, TTagArgs& args) {
  std::size_t count = 0;
  auto next = [&]() -> std::string& {
    // Growing the vector may move its strings, so a reference from an earlier call must not be
    // used after this.
    if (count == args.size()) args.emplace_back();
    std::string& arg = args[count++];
    arg.clear();
    return arg;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    std::string& arg = next();
    if (text[i] == '"') {
      // A quoted field ends at its closing quote ("" inside stands for one); without one it takes the rest.
      ++i;
      for (;;) {
        const std::size_t quote = text.find('"', i);
        if (quote == std::string_view::npos) {
          arg.append(text.substr(i));
          i = text.size();
          break;
        }
        arg.append(text.substr(i, quote - i));
        // The text "a""b":c in this notation gives the arguments a"b and c; a doubled quote is
        // taken as one and the field goes on.
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
          arg += '"';
          i = quote + 2;
        } else {
          i = quote + 1;
          break;
        }
      }
    } else {
      const std::size_t end = std::min(text.find(':', i), text.size());
      arg.append(text.substr(i, end - i));
      i = end;
    }
    if (i < text.size() && text[i] == ':') {
      ++i;
      // A trailing colon stands for one more, empty argument: "5:" gives "5" and "". The loop
      // would end without adding it.
      if (i == text.size()) next();
    }
  }
  args.resize(count);
}

// Copied marks how much of the text is already in the result, searchFrom where to look for the
// next tag. They part ways only after a failed tag.
std::string TTagParser::ParseTags(std::string_view text, int itemIndex, TRenInfo& item) {
  std::string result;
  result.reserve(text.size() + 32);
  TTagArgs args;
  std::size_t copied = 0;
  std::size_t searchFrom = 0;
  for (;;) {
    const std::size_t open = text.find('<', searchFrom);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    const std::size_t colon = tag.find(':');
    if (colon == std::string_view::npos) {
      // The vector still holds the previous tag's arguments.
      args.clear();
    } else {
      SplitTagArgs(tag.substr(colon + 1), args);
    }
    searchFrom = close + 1;
    std::string value;
    try {
      // Without a colon the position is npos, and the substring is then the whole tag.
      value = EvaluateTag(tag.substr(0, colon), args, itemIndex, item);
    } catch (const std::exception&) {
      item.SetErrorCode(kStatusInvalidTag);
      // Copied stays behind, so the failed tag goes out with the next piece of plain text: in
      // "x<bad>y<ok>" the piece before the second tag is "x<bad>y".
      continue;
    }
    result.append(text.substr(copied, open - copied));
    result += value;
    copied = close + 1;
  }
  result.append(text.substr(copied));
  return result;
}

bool TTagParser::ReadsMetaData(std::string_view text) const {
  // Lower-casing is needed for the lookup and changes nothing in a text already prepared, which is
  // why both kinds are accepted.
  const std::string prepared = PrepareTagText(text);
  const std::string_view rest = prepared;
  for (std::size_t open = rest.find('<'); open != std::string_view::npos; open = rest.find('<', open + 1)) {
    const std::size_t close = rest.find('>', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view tag = rest.substr(open + 1, close - open - 1);
    const std::string_view name = tag.substr(0, tag.find(':'));
    // The names EvaluateTag tries, in its order; a name neither finds reads the metadata.
    const TTagMethod* found = FindTag(name);
    if (!found && name.find(' ') != std::string_view::npos) found = FindTag(name.substr(name.find(' ') + 1));
    // One such tag settles the answer, so the scan stops here.
    if (!found || found->ReadsMetaData) return true;
    open = close;
  }
  return false;
}

// For "new inc nr" the full name is tried first, then "inc nr". If neither is in the table, the
// metadata is asked in the same order.
std::string TTagParser::EvaluateTag(std::string_view name, const TTagArgs& args, int itemIndex, TRenInfo& item) {
  std::string result;
  const TTagMethod* found = FindTag(name);
  if (found) {
    found->Handler(result, args, itemIndex, item);
  } else if (const std::size_t blank = name.find(' '); blank == std::string_view::npos) {
    result = GetMetaTagValue(item, name, args);
  } else {
    // A leading word the table does not know ("new inc nr") falls through to the tag after it.
    const std::string_view rest = name.substr(blank + 1);
    found = FindTag(rest);
    if (found) {
      found->Handler(result, args, itemIndex, item);
    } else {
      result = GetMetaTagValue(item, name, args);
      if (result.empty()) result = GetMetaTagValue(item, rest, args);
    }
  }
  // Metadata values are padded as well, since found is null for them: 7 with the argument "3"
  // becomes "007". A date format as first argument is no width, so ZeroPadArg leaves the value
  // alone.
  if (!result.empty() && !args.empty() && (!found || found->ZeroPad)) result = ZeroPadArg(result, args[0]);
  // Comes last so that it covers handler results and metadata alike.
  return ReplaceIllegalChars(std::move(result), context_.Settings.ReplaceChar);
}

std::string TTagParser::GetMetaTagValue(TRenInfo& item, std::string_view name, const TTagArgs& args) {
  std::string result = item.GetMetaValue(name);
  if (args.empty()) return result;
  std::string_view defaultFormat;
  // The date test comes first, so a name holding both words gets the date format as its default.
  if (name.find("date") != std::string_view::npos) {
    defaultFormat = "yyyy-mm-dd";
  } else if (name.find("time") != std::string_view::npos) {
    defaultFormat = "hh-nn-ss";
  } else {
    return result;
  }
  const TDateTime dateTime = ParseMetaDateTime(result);
  // A value that does not read as a date stays as the metadata gave it, rather than becoming
  // empty.
  if (dateTime > 0) result = FormatDateTimeArg(dateTime, args, defaultFormat);
  return result;
}

std::string TTagParser::ReplaceIllegalChars(std::string value, std::string_view replacement) {
  std::string_view invalid = InvalidFileNameChars;
  if (value.find_first_of(invalid) == std::string::npos) return value;
  // One pass, so that a replacement text is never itself replaced again.
  std::string result;
  result.reserve(value.size());
  for (char c : value) {
    if (invalid.find(c) != std::string_view::npos) {
      // The replacement is inserted once per character, so two illegal ones in a row give it
      // twice; an empty replacement simply removes them.
      result += replacement;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace qorv
