/*
 * Searches, replaces, splits and cleans texts, mostly names and messages, and supplies the
 * captions of the batch modes. Positions passed in or returned are 1-based with 0 for "not found",
 * and are converted to 0-based offsets inside. FindText carries the wildcard replacement and the
 * prefix removal. Matching without case works on ASCII-lowered copies and uses their offsets in
 * the original, so lowering must not change the length. TrimBlanks and SplitLinesAtLF return views
 * into the caller's text, which has to outlive them.
 */
#include "base/Stuff_Text.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/ResourceStrings.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

const TResourceString rsBatchModeRename("lang.txtbatchmoderename", "Rename");
const TResourceString rsBatchModeMove("lang.txtbatchmodemove", "Move");
const TResourceString rsBatchModeCopy("lang.txtbatchmodecopy", "Copy");
const TResourceString rsFieldNotValid("lang.msg_error_fieldnotvalid", "%s is not valid");

constexpr const char* kBatchModeTexts[] = {"Rename", "Move", "Copy"};

}  // namespace

const TEnumTableOf<TBatchMode> BatchModeTable{{.Texts = kBatchModeTexts,
                                               .UnknownValue = "Unknown batch mode ({})",
                                               .UnknownText = "Batch mode not recognized ({})",
                                               .MessageLowered = true}};

std::string BatchModeToCaption(TBatchMode mode) {
  switch (mode) {
    case TBatchMode::Rename:
      return ResStr(rsBatchModeRename);
    case TBatchMode::Move:
      return ResStr(rsBatchModeMove);
    case TBatchMode::Copy:
      return ResStr(rsBatchModeCopy);
  }
  // Reached only by a value that is none of the three enumerators, such as one cast from an
  // integer.
  throw Exception(fmt::format("Unknown batch mode ({})", static_cast<int>(mode)));
}


// A Start of 0 counts as 1, and one beyond the end finds nothing. The result counts from the start
// of S, not from Start: "b" in "abcb" from 3 gives 4. An empty Sub is never found, although
// std::string's find would match it.
std::size_t FindText(std::string_view sub, std::string_view s, bool caseSensitive, std::size_t start) {
  if (sub.empty()) return 0;
  const std::size_t from = start < 1 ? 0 : start - 1;
  const std::size_t at = caseSensitive ? s.find(sub, from) : AsciiLower(s).find(AsciiLower(sub), from);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t FindTextFrom(std::string_view sub, std::string_view s, std::size_t start) {
  return FindText(sub, s, true, start);
}

// Ignores ASCII case and counts matches that do not overlap, as each search resumes behind the
// last hit: "aa" occurs once in "aaa".
int CountOccurrences(std::string_view text, std::string_view sub) {
  if (sub.empty()) return 0;
  const std::string lower = AsciiLower(text);
  int count = 0;
  for (std::size_t at = lower.find(sub); at != std::string::npos; at = lower.find(sub, at + sub.size())) ++count;
  return count;
}

// Occurrence 0 replaces every match, a positive number just that one, and a negative one leaves
// the text alone. Replacing the second "-" of "a-b-c" by "+" skips the match at offset 1, then at
// offset 3 copies "a-b", adds "+" and leaves "c" for the final append.
std::string ReplaceOccurrence(std::string_view s, std::string_view search, std::string_view replacement,
                              bool caseSensitive, int occurrence) {
  if (search.empty() || occurrence < 0) return std::string(s);
  // Matching runs over the original text, so a Replacement that holds Search is never searched again.
  const std::string lowerS = caseSensitive ? std::string() : AsciiLower(s);
  const std::string lowerSearch = caseSensitive ? std::string() : AsciiLower(search);
  // Hay and Needle only decide where the matches are; the output is cut from S, so its letter case
  // survives.
  const std::string_view hay = caseSensitive ? s : std::string_view(lowerS);
  const std::string_view needle = caseSensitive ? search : std::string_view(lowerSearch);
  std::string out;
  std::size_t copied = 0;
  int found = 0;
  for (std::size_t at = hay.find(needle); at != std::string_view::npos; at = hay.find(needle, at + needle.size())) {
    ++found;
    if (occurrence != 0 && found != occurrence) continue;
    out.append(s.substr(copied, at - copied)).append(replacement);
    copied = at + needle.size();
    if (occurrence != 0) break;
  }
  out.append(s.substr(copied));
  return out;
}

// Only the first "*" is a wildcard; later ones are matched literally. The texts around it are
// replaced along with what lies between: "_*-" with "#" turns "img_12-x.jpg" into "img#x.jpg" (a =
// 4, b = 7, end = 7). A pattern without a star or without a match returns the name unchanged.
std::string ReplaceWildcardMatch(std::string_view name, std::string_view pattern, std::string_view replacement,
                                 bool caseSensitive) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return std::string(name);
  const std::string_view before = pattern.substr(0, star);
  const std::string_view after = pattern.substr(star + 1);
  const std::size_t a = before.empty() ? 1 : FindText(before, name, caseSensitive, 1);
  if (a == 0) return std::string(name);
  // The search starts right behind the Before match, so the two parts cannot overlap, and it takes
  // the nearest After. An empty After stretches the match to the end of the name, so "*" alone
  // replaces all of it.
  const std::size_t b = after.empty() ? name.size() + 1 : FindText(after, name, caseSensitive, before.size() + a);
  if (b == 0) return std::string(name);
  const std::size_t end = b - 1 + after.size();  // 0-based, one past the After match
  std::string out(name.substr(0, a - 1));
  out.append(replacement).append(name.substr(end));
  return out;
}

std::string StripRegexErrorPrefix(std::string_view msg) {
  constexpr std::string_view kPrefix = "TRegExpr compile: ";
  const std::size_t at = FindText(kPrefix, msg, false, 1);
  if (at == 0) return std::string(msg);
  std::string out(msg);
  out.erase(at - 1, kPrefix.size());
  return out;
}

std::string CleanNewName(std::string_view name) {
  std::string out(name);
  CleanNewNameInPlace(out);
  return out;
}

// Only dots at the very end go; blanks stay, and a name made of dots alone becomes empty. The
// unsigned cast keeps the bytes of multi-byte characters, which are negative where char is signed
// and would pass as control bytes.
void CleanNewNameInPlace(std::string& name) {
  // Control bytes go first, so that dots they hid at the end ("a.\t") are trailing dots too.
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 32; });
  while (!name.empty() && name.back() == '.') name.pop_back();
}

std::string SetExtension(std::string_view name, std::string_view ext) {
  if (!ext.empty() && ext.front() == '.') return ChangeFileExt(name, ext);
  return ChangeFileExt(name, "." + std::string(ext));
}

std::string ExtractExtNoDot(std::string_view name) {
  std::string ext = ExtractFileExt(name);
  if (!ext.empty()) ext.erase(0, 1);
  return ext;
}

bool IsShortcutFile(std::string_view name) {
  constexpr std::string_view kExt = ".lnk";
  // The size test comes first because the subtraction would wrap around for a shorter name.
  return name.size() >= kExt.size() && SameTextAscii(name.substr(name.size() - kExt.size()), kExt);
}

std::string StripQuotes(std::string_view s) {
  // Removes one pair at most, and only of the same kind. The minimum of two keeps a lone quote
  // from serving as both ends.
  if (s.size() >= 2 && s.front() == s.back() && (s.front() == '\'' || s.front() == '"'))
    return std::string(s.substr(1, s.size() - 2));
  return std::string(s);
}

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

int CountDigits(std::int64_t value, int base) {
  // A base of 1 would never shrink the value and 0 would divide by zero, so such bases get a fixed
  // answer.
  if (base < 2) return 1;
  auto v = static_cast<std::uint32_t>(value);
  int digits = 1;
  while (v >= static_cast<std::uint32_t>(base)) {
    v /= static_cast<std::uint32_t>(base);
    ++digits;
  }
  return digits;
}

// Start counts characters, not bytes. AtEnd tells that nothing follows the word and its separator:
// "ab,c" from 1 gives "ab" with AtEnd false, while "ab," gives "ab" with AtEnd true, so a trailing
// separator announces no further empty word.
std::string ReadWord(std::string_view s, std::size_t start, const std::function<bool(char32_t)>& isSeparator,
                     bool& atEnd) {
  std::size_t from = Utf8ByteOffset(s, start < 1 ? 0 : start - 1);
  std::size_t to = from;
  while (to < s.size()) {
    // Decodes on a copy of the position, so that To still stands before the separator when the
    // loop ends.
    std::size_t next = to;
    if (isSeparator(Utf8Next(s, next))) break;
    to = next;
  }
  std::size_t afterSeparator = to;
  if (to < s.size()) Utf8Next(s, afterSeparator);
  atEnd = afterSeparator >= s.size();
  return std::string(s.substr(from, to - from));
}

std::string FieldNotValidText(std::string_view fieldCaption) {
  // The caption is lowered because a translation may put it in the middle of the sentence; the
  // first letter of the finished message is raised below. "Name:" becomes "Name is not valid".
  std::string caption = Utf8Lower(fieldCaption);
  caption.erase(std::remove(caption.begin(), caption.end(), ':'), caption.end());
  std::string message;
  try {
    message = fmt::sprintf(ResStr(rsFieldNotValid), caption);
  } catch (const fmt::format_error&) {
    // A translation with a broken placeholder must not stop the validation.
    message = fmt::sprintf(std::string(rsFieldNotValid.English()), caption);
  }
  if (message.empty()) return message;
  std::size_t pos = 0;
  const char32_t first = Utf8Next(message, pos);
  if (first == kInvalidCodePoint) return message;
  // Built anew rather than changed in place, as the capital can take a different number of bytes
  // than the small letter.
  std::string out;
  Utf8Append(out, Utf8UpperCp(first));
  return out.append(message, pos);
}

std::vector<std::string_view> SplitLinesAtLF(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Takes off the one CR of a CRLF; a CR elsewhere stays part of the line. "a\r\nb\n" gives "a"
    // and "b", with no empty line after the last break.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> TextToLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + 1;
    // CRLF counts as one break; without this step each such pair would add an empty line.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// The last line gets a break too, so TextToLines restores the same list, empty lines included, as
// long as no line holds a CR or LF itself.
std::string LinesToText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

void ParseNameValueText(TNameValueList& list, std::string_view text) { NameValueTextToStrings(list, text); }

}  // namespace qorv
