#pragma once
// Where in a name something happens, given as a number or as a text to look for, counted from the start or the
// end, optionally as a regular expression. Positions, starts and counts are code points from 1; 0 means not
// found. AfterMatch turns a position into a count: how many characters from Start.
// A number too large for an int saturates instead of failing.

#include <string_view>

namespace qorv {

class TRenInfo;
class TTagParser;

// Start below 1 counts as 1. Digits n: AfterMatch gives n, else Start + n - 1. A text (enclosing quotes
// removed) is searched at or after Start ignoring letter case: AfterMatch gives the characters from Start up to
// it, else the position just after it.
int GetPositionFromStart(std::string_view text, std::string_view posText, int start, bool afterMatch);
// Start marks the end of the searched range. Digits n: AfterMatch gives n, else Start - n + 1. A text (enclosing
// quotes removed) is searched, letter case counting, for its last occurrence that ends at or before Start:
// AfterMatch gives Start - P - 1, else its first character P.
int GetPositionFromEnd(std::string_view text, std::string_view posText, int start, bool afterMatch);
// Start below 1 counts as 1. Digits as GetPositionFromStart. Otherwise a case-insensitive pattern (enclosing
// quotes removed; empty gives 0) is matched against Text from Start on; with the match at M of length L, both
// counted within that part: AfterMatch gives M - 1, else M + L. A bad pattern raises ERegexError.
int GetPositionByRegex(std::string_view text, std::string_view pattern, int start, bool afterMatch);

// The entry the methods use. A PosText that is not all digits is a prepared tag text: it is evaluated for Item
// (ItemIndex from 0) with the run's Parser and then searched as a text, in double quotes unless it starts with
// one, so that a tag giving digits is not taken as a number. FromEnd (ignored with IsRegex) counts Start from the
// end of Text.
int GetPosition(TTagParser& parser, std::string_view text, std::string_view posText, int itemIndex, int start,
                TRenInfo& item, bool afterMatch, bool fromEnd, bool isRegex);

}  // namespace qorv
