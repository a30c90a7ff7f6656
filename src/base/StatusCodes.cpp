/*
 * Answers what a status code means from one constant table that ties each listed code to a text
 * and a kind. The first lookup fills an array of row pointers from that table, indexed by the code
 * minus kStatusFirst. FindStatusRow checks the range and reads that array, and the three yes-or-no
 * questions go through it to the row's kind. A code without a row is given the kind Failed.
 */
#include "base/StatusCodes.h"

#include <array>
#include <cstddef>

namespace qorv {

namespace {

constexpr TStatusKind kFailed = TStatusKind::Failed;
constexpr TStatusKind kOK = TStatusKind::OK;
constexpr TStatusKind kOKWithNote = TStatusKind::OKWithNote;

// Rows stay in ascending code order, since StatusRows hands them out as they stand. A code outside
// kStatusFirst to kStatusLast would make RowIndex write outside its array, so a new highest code
// has to move kStatusLast too.
const TStatusRow kStatusRows[] = {
    {kStatusOK, {"lang.err_100", "OK"}, kOK},
    {kStatusError, {"lang.err_101", "Unknown error"}, kFailed},
    {kStatusInvalidChar, {"lang.err_102", "is not supported in filenames"}, kFailed},
    {kStatusNameTooLong, {"lang.err_104", "Filename too long"}, kFailed},
    {kStatusFileExists, {"lang.err_105", "File already exists"}, kFailed},
    {kStatusSourceMissing, {"lang.err_107", "Cannot find source file"}, kFailed},
    {kStatusNoName, {"lang.err_108", "Filename not specified"}, kFailed},
    {kStatusPossibleDuplicate, {"lang.err_109", "Possibility of multiple files with the same name"}, kFailed},
    {kStatusInvalidTimestamp, {"lang.err_114", "Invalid timestamp"}, kFailed},
    {kStatusExtensionChanged, {"lang.err_115", "Extension changed"}, kOK},
    {kStatusInvalidTag, {"lang.err_116", "Invalid tag"}, kFailed},
    {kStatusInvalidRegex, {"lang.err_117", "Invalid regular expression"}, kFailed},
    {kStatusPatternNotFound, {"lang.err_118", "Pattern not found"}, kFailed},
    {kStatusGeoNoResult, {"lang.err_119", "No result from geo server"}, kFailed},
    {kStatusGeoInvalidResult, {"lang.err_120", "Invalid result from geo server"}, kFailed},
    {kStatusNoGps, {"lang.err_122", "No GPS information found"}, kOK},
    {kStatusFolderToOtherDrive, {"lang.err_123", "Folders cannot be moved or copied to a different drive"}, kFailed},
    {kStatusInvalidScript, {"lang.err_124", "Invalid script"}, kFailed},
    {kStatusExifToolError, {"lang.err_125", "ExifTool error"}, kOK},
    {kStatusIgnoredDuplicate, {"lang.err_127", "Ignore on duplication"}, kOK},
    {kStatusOKFilePair, {"lang.err_128", "OK, file pair"}, kOKWithNote},
    {kStatusOKOverride, {"lang.err_129", "OK, name override"}, kOKWithNote},
    {kStatusOKCollisionRule, {"lang.err_130", "OK, collision rule applied"}, kOKWithNote},
    {kStatusChangedSinceBatch, {"lang.err_131", "Changed since the batch"}, kFailed},
    {kStatusChangedSinceAdded, {"lang.err_132", "Changed since it was added"}, kFailed},
};

// Statuses are asked for per item and per painted cell: look them up by index.
using TRowIndex = std::array<const TStatusRow*, kStatusLast - kStatusFirst + 1>;

// Filled once, on the first call, and only read afterwards. Code 104 lands in slot 4; 103 has no
// row, so slot 3 stays null.
const TRowIndex& RowIndex() {
  static const TRowIndex index = [] {
    TRowIndex rows{};
    for (const TStatusRow& row : kStatusRows) rows[static_cast<std::size_t>(row.Code - kStatusFirst)] = &row;
    return rows;
  }();
  return index;
}

TStatusKind KindOf(int code) {
  const TStatusRow* row = FindStatusRow(code);
  return row ? row->Kind : TStatusKind::Failed;
}

}  // namespace

std::span<const TStatusRow> StatusRows() { return kStatusRows; }

const TStatusRow* FindStatusRow(int code) {
  // Has to precede the subtraction: code 0 would give -100, which becomes a huge index once
  // unsigned.
  if (code < kStatusFirst || code > kStatusLast) return nullptr;
  return RowIndex()[static_cast<std::size_t>(code - kStatusFirst)];
}

bool IsStatusOK(int code) { return KindOf(code) != TStatusKind::Failed; }

bool IsStatusOKWithNote(int code) { return KindOf(code) == TStatusKind::OKWithNote; }

// kStatusNone has no row, so IsStatusOK denies it as well; without the first test an item not yet
// processed would count as failed.
bool IsStatusFailed(int code) { return code != kStatusNone && !IsStatusOK(code); }

}  // namespace qorv
