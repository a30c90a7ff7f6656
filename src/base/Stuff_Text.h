#pragma once
// Small text routines shared by the item model, the renaming methods, the tag language and both front ends:
// batch-mode texts, search and replace, name clean-up and digit helpers.
// Byte positions count from 1; 0 means "not found". Lower-casing here is ASCII only, so positions found in a
// lower-cased text hold in the original.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/EnumTable.h"
#include "base/NameValueText.h"

namespace qorv {

// The file operation of a batch.
enum class TBatchMode : std::uint8_t { Rename = 0, Move = 1, Copy = 2 };

// "Rename", "Move", "Copy"; any other value raises Exception "Unknown batch mode (%d)". Reading accepts the three
// texts in any letter case; anything else raises Exception "Batch mode not recognized (%s)".
extern const TEnumTableOf<TBatchMode> BatchModeTable;
inline std::string BatchModeToStr(TBatchMode mode) { return BatchModeTable.Text(mode); }
inline TBatchMode StrToBatchMode(std::string_view s) { return BatchModeTable.Value(s); }
// The translated name of the mode for the user; any other value raises Exception "Unknown batch mode (%d)".
std::string BatchModeToCaption(TBatchMode mode);

// The position of Sub in S at or after byte Start (a Start below 1 counts as 1); 0 when absent or Sub is empty.
std::size_t FindText(std::string_view sub, std::string_view s, bool caseSensitive, std::size_t start);
std::size_t FindTextFrom(std::string_view sub, std::string_view s, std::size_t start);
// Non-overlapping occurrences of Sub in the lower-cased Text (Sub itself is taken as it is).
int CountOccurrences(std::string_view text, std::string_view sub);
// Occurrence 0 replaces every occurrence, n > 0 only the n-th non-overlapping one, a negative value none.
// An empty Search changes nothing.
std::string ReplaceOccurrence(std::string_view s, std::string_view search, std::string_view replacement,
                              bool caseSensitive, int occurrence);
// Pattern "Before*After": the stretch from the first Before to the end of the first later After is replaced by
// Replacement, once. An empty Before starts at the first byte, an empty After runs to the end. Name stays as it is
// when the pattern has no "*" or either part is not found.
std::string ReplaceWildcardMatch(std::string_view name, std::string_view pattern, std::string_view replacement,
                                 bool caseSensitive);
// Removes the regular-expression engine's "TRegExpr compile: " prefix (any letter case, first occurrence).
std::string StripRegexErrorPrefix(std::string_view msg);

// Every byte below 32 removed, then all trailing dots.
std::string CleanNewName(std::string_view name);
// The same on Name itself, without allocating.
void CleanNewNameInPlace(std::string& name);
// Ext gets a leading "." unless it has one, then replaces the extension of Name or is appended.
std::string SetExtension(std::string_view name, std::string_view ext);
std::string ExtractExtNoDot(std::string_view name);
bool IsShortcutFile(std::string_view name);
// S without its enclosing pair of "'" or of '"'; S itself otherwise (also when it is shorter than two bytes).
std::string StripQuotes(std::string_view s);

bool IsDigits(std::string_view s);
// S without the blanks and control characters (bytes up to 32) at both ends.
std::string_view TrimBlanks(std::string_view s);
// The number of digits of Value (taken as an unsigned 32-bit number) written in Base, at least 1.
// A Base below 2 gives 1.
int CountDigits(std::int64_t value, int base);

// The word of S that starts at code point Start (1-based; below 1 counts as 1): the characters up to the first one
// for which IsSeparator holds, or to the end. AtEnd is set when the word reaches the end of S or only one
// character (the separator) follows it.
std::string ReadWord(std::string_view s, std::size_t start, const std::function<bool(char32_t)>& isSeparator,
                     bool& atEnd);

// "<caption> is not valid" in the user's language: the field's caption lower-cased without its ":", the message's
// first character upper-cased.
std::string FieldNotValidText(std::string_view fieldCaption);

// The lines of Text split at LF only, a CR before the LF dropped, as views into Text; a lone CR stays (it may be
// part of a Linux file name).
std::vector<std::string_view> SplitLinesAtLF(std::string_view text);
// The lines of a multi-line text: CR, LF and CRLF each end a line; a break at the very end adds no empty line.
std::vector<std::string> TextToLines(std::string_view text);
// Every line followed by CRLF, the break that lists from other systems hold (so a lone empty line survives).
std::string LinesToText(const std::vector<std::string>& lines);

// Legacy method texts: see NameValueTextToStrings.
void ParseNameValueText(TNameValueList& list, std::string_view text);

}  // namespace qorv
