#pragma once
// The status codes that an item carries after a preview or a batch, and what each of them means: its text and
// whether the item still counts as OK. Every code with a text has one row in StatusRows(); the texts that the items
// show (GetStatusText, items/Lang.h) are the rows' texts as of the last language switch.

#include <cstdint>
#include <span>

#include "base/ResourceStrings.h"

namespace qorv {

inline constexpr int kStatusNone = 0;  // no preview or batch has reached the item yet
inline constexpr int kStatusOK = 100;
inline constexpr int kStatusError = 101;  // general error
inline constexpr int kStatusInvalidChar = 102;
inline constexpr int kStatusNameTooLong = 104;
inline constexpr int kStatusFileExists = 105;
inline constexpr int kStatusSourceMissing = 107;
inline constexpr int kStatusNoName = 108;
inline constexpr int kStatusPossibleDuplicate = 109;
inline constexpr int kStatusInvalidTimestamp = 114;
inline constexpr int kStatusExtensionChanged = 115;
inline constexpr int kStatusInvalidTag = 116;
inline constexpr int kStatusInvalidRegex = 117;
inline constexpr int kStatusPatternNotFound = 118;
inline constexpr int kStatusGeoNoResult = 119;
inline constexpr int kStatusGeoInvalidResult = 120;
inline constexpr int kStatusNoGps = 122;
inline constexpr int kStatusFolderToOtherDrive = 123;
inline constexpr int kStatusInvalidScript = 124;
inline constexpr int kStatusExifToolError = 125;
inline constexpr int kStatusIgnoredDuplicate = 127;
inline constexpr int kStatusOKFilePair = 128;
inline constexpr int kStatusOKOverride = 129;
inline constexpr int kStatusOKCollisionRule = 130;
// A revert found something else at the path where the batch put its item.
inline constexpr int kStatusChangedSinceBatch = 131;
// A real run found another item at an item's path than the one that was added there (a swapped card, a folder
// replaced by a link, a file saved anew), and left it alone.
inline constexpr int kStatusChangedSinceAdded = 132;

// The range the codes lie in; codes inside it without a row have an empty text.
inline constexpr int kStatusFirst = kStatusOK;
inline constexpr int kStatusLast = kStatusChangedSinceAdded;

enum class TStatusKind : std::uint8_t {
  Failed,      // the item takes no part in the file operations of a batch
  OK,          // it does
  OKWithNote,  // it does, and the note is worth showing (file pair, override, collision rule)
};

struct TStatusRow {
  int Code;
  // Identified as "lang.err_" and the code. The text of 102 follows the invalid characters and a blank.
  TResourceString Text;
  TStatusKind Kind;
};

// Every row, ordered by code.
std::span<const TStatusRow> StatusRows();
// The row of Code, or nullptr for a code without a text.
const TStatusRow* FindStatusRow(int code);

// Whether the item still takes part in the file operations of a batch.
bool IsStatusOK(int code);
// OK, with a note worth showing (file pair, override, collision rule).
bool IsStatusOKWithNote(int code);
// A preview or batch reached the item and it is not OK.
bool IsStatusFailed(int code);

}  // namespace qorv
