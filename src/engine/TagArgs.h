#pragma once
// What the tag handlers share: reading a tag's arguments and turning a raw value into the tag's text (dates with
// formats and offsets, day and month names, zero padding, counters in decimal, hexadecimal, letters and Roman
// numerals, parts of the new name, words, folder names, pieces of files, sizes and resolutions).
//
// An argument that must be a whole number raises EConvertError when it is not one (the parser gives the item
// 116); an empty argument counts as an absent one wherever a default exists. Arguments read "with a default"
// never raise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"

namespace qorv {

class TBatchRunContext;
class TRenInfo;
struct TRunSettings;

using TTagArgs = std::vector<std::string>;

// Argument Index (from 0), or "" when there are fewer.
std::string_view TagArg(const TTagArgs& args, std::size_t index);
// Argument Index as a whole number; Default when it is absent or empty. Raises EConvertError otherwise.
int IntArg(const TTagArgs& args, std::size_t index, int defaultValue);
// Argument Index as a whole number, or Default for anything else; never raises.
int IntArgDef(const TTagArgs& args, std::size_t index, int defaultValue);

// Value written with at least Digits digits after its sign, in decimal or upper-case hexadecimal.
std::string FormatNumberWidth(std::int64_t value, int digits, bool hex = false);
// The number of digits of Value without its sign.
int DigitCount(std::int64_t value, bool hex = false);

// True when S is 1 to 10 characters, all "0".
bool IsZeroRun(std::string_view s);
// Value left-padded with "0" to the width Arg gives: one digit 1 to 9, or the length of a zero run; any other Arg
// leaves Value as it is.
std::string ZeroPadArg(std::string_view value, std::string_view arg);

// DateTime formatted by the first argument (DefaultFormat when that is blank), shifted first by a second argument
// that starts with "+" or "-"; empty for a date-time not above 0.
std::string FormatDateTimeArg(TDateTime dateTime, const TTagArgs& args, std::string_view defaultFormat);
// DateTime shifted by every argument that starts with "+" or "-", amounts without a unit letter in DefaultUnit.
TDateTime ApplyDateOffsets(TDateTime dateTime, const TTagArgs& args, char defaultUnit);
// DateTime shifted by an offset text such as "+3d-2h": each signed amount followed by a unit letter (d h m n s y)
// shifts at once; signed digits after the last letter use DefaultUnit (0 for none: no shift). Raises EConvertError
// when the result leaves the valid dates.
TDateTime ParseDateOffset(TDateTime dateTime, std::string_view offsetText, char defaultUnit);

// The year; a first argument of two characters (not an offset) keeps its last two digits.
std::string FormatYearArg(int year, const TTagArgs& args);
// By the first argument ("00" without one, or when it is an offset): "0" the plain number, "00" two digits at
// least, "x..." the name (long from four characters on; "xx" lower case, "XX" upper case, "Xx" capitalised);
// anything else gives "".
std::string FormatMonthArg(int month, const TTagArgs& args);
// The same for the day of the month, the name being the weekday's.
std::string FormatDayArg(TDateTime dateTime, const TTagArgs& args);
// Two digits at least, one when the first argument is one character.
std::string FormatTimePartArg(std::int64_t value, const TTagArgs& args);

// Translated names: days from Monday = 1, months from January = 1; "" outside the range.
std::string DayLongName(int day);
std::string DayShortName(int day);
std::string MonthLongName(int month);
std::string MonthShortName(int month);

// The number with at least as many digits as the first argument has characters.
std::string FormatNumberArg(std::int64_t value, const TTagArgs& args);
// Pixels, or with a second argument "inch", "cm" or "mm" and a known DPI the length with one decimal; "" below 1.
std::string FormatResolutionArg(int pixels, const TRenInfo& item, const TTagArgs& args);
// A track or disc number, padded (when counters are) to the digits of Count, else of the batch's item count or
// the first argument's length; "" below 1.
std::string FormatCounterArg(const TBatchRunContext& context, int value, const TTagArgs& args, int count);
// Size in unit 0 bytes .. 4 terabytes, rounded up.
std::string FormatFileSizeArg(std::int64_t size, int unit, const TTagArgs& args);

// The counters "<Inc Nr:Start:Step>" and friends for the item at ItemIndex of the context's batch.
std::string IncNrArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args);
std::string DecNrArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args);
std::string IncHexArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args);
std::string IncAlphaArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args);
std::string IncRomanArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args);
// One counter per folder of the batch (kept in the run state); an unchecked item gets 0 while unchecked items
// are skipped. Padded to the digits of the last value the folder's files (or folders) can reach.
std::string IncNrDirArg(TBatchRunContext& context, const TRenInfo& item, const TTagArgs& args);

// Part of the new name without extension: positions or texts to find as in Stuff_Positions.h.
std::string SubstrArg(const TRenInfo& item, const TTagArgs& args);
std::string RSubstrArg(const TRenInfo& item, const TTagArgs& args);
// The n-th word of the new name (first argument, default 1); words end at the user's word separators.
std::string WordArg(const TRenInfo& item, const TTagArgs& args, const TRunSettings& settings);
// A folder name of the item's location (first argument, default 1, the parent folder) without a ":".
std::string FolderNameArg(const TRenInfo& item, const TTagArgs& args);
// Count bytes from offset Start of the third argument's file or the item's own; "" when fewer are there or the file
// cannot be read.
std::string FileContentArg(const TRenInfo& item, const TTagArgs& args);
// Line n (from 1) of the third argument's file or the item's own; "" without one or past the end.
std::string FileLineArg(const TRenInfo& item, const TTagArgs& args);

}  // namespace qorv
