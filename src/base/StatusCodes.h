#pragma once
// The status codes that an item carries after a preview or a batch. Which of them still count as OK is decided
// by IsStatusOK (Stuff_Text.h).

namespace qorv {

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

// The range of the status-text table; codes inside it without a text of their own have an empty text.
inline constexpr int kStatusFirst = kStatusOK;
inline constexpr int kStatusLast = kStatusChangedSinceAdded;

}  // namespace qorv
