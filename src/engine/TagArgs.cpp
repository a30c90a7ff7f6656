/*
 * Turns tag arguments, which arrive as plain strings, into the text of a tag. TagArg is the base:
 * it hides the difference between an absent and an empty argument, so the formatters above it test
 * for emptiness and fall back to a default. Date shifts go through ParseDateOffset, and zero
 * padding of numbers ends in FormatNumberWidth. The counters take positions and item counts from
 * the batch context. IncNrDirArg is the exception to watch: it advances a counter in the run
 * state, so its result depends on how often and in which order it is called.
 */
#include "engine/TagArgs.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "items/Lang.h"
#include "items/RenInfo.h"
#include "items/FileReads.h"
#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/Stuff_Positions.h"

namespace qorv {

namespace {

// No valid date lies further away than this in any unit; larger amounts only need to stay out of overflow.
constexpr long long kMaxOffsetAmount = 1000000000000000LL;

// The letter m means months and n minutes. ParseDateOffset hands in one of the six letters or the
// caller's default unit; an unknown unit leaves the date as it is.
TDateTime ShiftDate(TDateTime dateTime, long long amount, char unit) {
  switch (unit) {
    case 'd': return IncDay(dateTime, amount);
    case 'h': return IncHour(dateTime, amount);
    case 'm': return IncMonth(dateTime, amount);
    case 'n': return IncMinute(dateTime, amount);
    case 's': return IncSecond(dateTime, amount);
    case 'y': return IncYear(dateTime, amount);
    default: return dateTime;
  }
}

// Only the first character counts, so a lone "+" is an offset too.
bool IsOffset(std::string_view arg) { return !arg.empty() && (arg[0] == '+' || arg[0] == '-'); }

// Subtracting in unsigned arithmetic keeps the lowest 64-bit value defined: negating it as a
// signed number would overflow, while here it gives 9223372036854775808.
std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Clamps before the cast, so that 3000000000 becomes 2147483647 instead of wrapping to a negative
// number.
int SaturateInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

std::string Capitalised(const std::string& name) {
  // The size in bytes is at least the number of characters left, so the second copy reaches the
  // end of the name.
  return Utf8Upper(Utf8Copy(name, 1, 1)) + Utf8Lower(Utf8Copy(name, 2, static_cast<long long>(name.size())));
}

// The month and day forms: the number, or a name (NameOf(long)) in the case the tag argument asks for.
template <typename NameOf>
std::string FormatNumberOrName(int number, const TTagArgs& args, NameOf nameOf) {
  std::string_view spec = TagArg(args, 0);
  // An offset may stand where the form is expected; it has been meant for the date, so the form
  // falls back to two digits. From here on spec is not empty, which the reads of spec[0] below
  // rely on.
  if (spec.empty() || IsOffset(spec)) spec = "00";
  if (spec == "0") return fmt::format("{}", number);
  if (spec == "00") return fmt::format("{:02}", number);
  if (spec[0] != 'x' && spec[0] != 'X') return {};
  // The length picks the name and the first two characters its case: "Xxx" gives the capitalised
  // short name, "XXXX" the long one in upper case. The name is fetched only here, after the
  // numeric forms have returned.
  const std::string name = nameOf(spec.size() >= 4);
  const std::string_view form = spec.substr(0, 2);
  if (form == "xx") return Utf8Lower(name);
  if (form == "XX") return Utf8Upper(name);
  if (form == "Xx") return Capitalised(name);
  // Reached by "x", "X" or a form starting with "xX": the name keeps the case of its translation.
  return name;
}

// Number counts from 1 and the array from 0. Count must not exceed the length of the array, as
// nothing else bounds the access.
std::string Translated(const TResourceString* names, int count, int number) {
  return number >= 1 && number <= count ? ResStr(names[number - 1]) : std::string();
}

// The start text, Start and Step of a counter; an absent or empty start is DefaultStart.
struct TCounterArgs {
  // A view into the tag's arguments or the default text, so it must not outlive either of them.
  std::string_view StartText;
  std::int64_t Start = 1;
  std::int64_t Step = 1;
};

TCounterArgs ReadCounterArgs(const TTagArgs& args, std::string_view defaultStart) {
  TCounterArgs counter;
  // The text is kept beside its number because its length sets a minimum width: "001" and "1" both
  // start at 1 but pad differently. In "<Inc Nr::5>" the first argument is empty, so the start is
  // the default and the step 5.
  counter.StartText = TagArg(args, 0).empty() ? defaultStart : TagArg(args, 0);
  counter.Start = StrToInt(counter.StartText);
  counter.Step = IntArg(args, 1, 1);
  return counter;
}

// The counter's value padded, when counters are, to the start text and to the digits of the value that the last
// of Count items gets.
std::string FormatCounter(const TBatchRunContext& context, std::int64_t value, const TCounterArgs& counter, bool hex,
                          std::int64_t count) {
  if (!context.Settings.IncNrZeroPadding) return FormatNumberWidth(value, 1, hex);
  // Start 5, step 5 and 30 items end at 150, so the first item is written "005". A falling counter
  // gets its width from the start text instead: "10" with step -1 over 10 items ends at 1, yet
  // keeps two digits.
  const std::int64_t last = counter.Start + counter.Step * (count - 1);
  const int width = std::max(static_cast<int>(counter.StartText.size()), DigitCount(last, hex));
  return FormatNumberWidth(value, width, hex);
}

// A third argument wins even when it is empty; only a missing one selects the item's own file.
const std::string& ArgFileName(const TRenInfo& item, const TTagArgs& args) {
  return args.size() >= 3 ? args[2] : item.Filename();
}

}  // namespace

// The view points into args and is valid only while that string is left alone.
std::string_view TagArg(const TTagArgs& args, std::size_t index) {
  return index < args.size() ? std::string_view(args[index]) : std::string_view();
}

int IntArg(const TTagArgs& args, std::size_t index, int defaultValue) {
  const std::string_view arg = TagArg(args, index);
  return arg.empty() ? defaultValue : StrToInt(arg);
}

int IntArgDef(const TTagArgs& args, std::size_t index, int defaultValue) {
  return StrToIntDef(TagArg(args, index), defaultValue);
}

// The sign stands outside the width: -5 with 3 digits gives "-005". A number longer than the width
// is never cut, and a width of zero or less pads nothing.
std::string FormatNumberWidth(std::int64_t value, int digits, bool hex) {
  const std::uint64_t magnitude = Magnitude(value);
  const std::string text = hex ? fmt::format("{:X}", magnitude) : fmt::format("{}", magnitude);
  std::string result = value < 0 ? "-" : "";
  // The comparison comes first because the unsigned subtraction would wrap for a text longer than
  // the width.
  if (digits > static_cast<int>(text.size())) result.append(static_cast<std::size_t>(digits) - text.size(), '0');
  return result + text;
}

int DigitCount(std::int64_t value, bool hex) {
  const std::uint64_t magnitude = Magnitude(value);
  // Measures the output without building it; the value 0 has one digit.
  return static_cast<int>(hex ? fmt::formatted_size("{:X}", magnitude) : fmt::formatted_size("{}", magnitude));
}

bool IsZeroRun(std::string_view s) {
  return !s.empty() && s.size() <= 10 && s.find_first_not_of('0') == std::string_view::npos;
}

std::string ZeroPadArg(std::string_view value, std::string_view arg) {
  std::size_t width = 0;
  // For the value "7", both "3" and "000" give "007". "12" is neither a single digit nor a zero
  // run, so it pads nothing.
  if (arg.size() == 1 && arg[0] >= '1' && arg[0] <= '9') {
    width = static_cast<std::size_t>(arg[0] - '0');
  } else if (IsZeroRun(arg)) {
    width = arg.size();
  }
  std::string result;
  if (width > value.size()) result.assign(width - value.size(), '0');
  result.append(value);
  return result;
}

std::string FormatDateTimeArg(TDateTime dateTime, const TTagArgs& args, std::string_view defaultFormat) {
  // Blanks are trimmed for the test only; a format with other characters keeps its blanks.
  const std::string_view format = TrimBlanks(TagArg(args, 0)).empty() ? defaultFormat : TagArg(args, 0);
  // Written as a negation so that a NaN is turned away as well.
  if (!(dateTime > 0)) return {};
  // The default unit 0 makes the unit letter compulsory here: "+3d" shifts by three days, "+3" not
  // at all. IsOffset is true only for an argument that exists, so args[1] is within range.
  if (IsOffset(TagArg(args, 1))) dateTime = ParseDateOffset(dateTime, args[1], 0);
  return FormatDateTime(AsciiLower(format), dateTime);
}

TDateTime ApplyDateOffsets(TDateTime dateTime, const TTagArgs& args, char defaultUnit) {
  // Offsets are applied from left to right, each to the result of the one before. The first
  // argument takes part too, unlike in FormatDateTimeArg.
  for (const std::string& arg : args)
    if (IsOffset(arg)) dateTime = ParseDateOffset(dateTime, arg, defaultUnit);
  return dateTime;
}

// Reads the text as a small state machine of sign, amount and unit. "+3d-2h" shifts by three days
// at the d, clears the state, then shifts back two hours at the h. Characters with no meaning here
// are skipped.
TDateTime ParseDateOffset(TDateTime dateTime, std::string_view offsetText, char defaultUnit) {
  int sign = 0;
  long long amount = 0;
  char unit = defaultUnit;
  // A part without an amount or a unit changes nothing and stays pending.
  auto apply = [&]() {
    // In "+d3" the d finds no amount yet and is kept as the unit, so the call at the end shifts by
    // three days.
    if (amount < 1 || unit == 0) return;
    // The sign is cleared with each part, so it has to be repeated: in "+1d2h" the two hours are
    // consumed without shifting anything.
    if (sign != 0) dateTime = ShiftDate(dateTime, sign * amount, unit);
    sign = 0;
    amount = 0;
    unit = defaultUnit;
  };
  for (char c : offsetText) {
    if (c == '+') {
      sign = 1;
    } else if (c == '-') {
      sign = -1;
    } else if (c >= '0' && c <= '9') {
      // Capping at each digit keeps the next multiplication by ten within 64 bits, however long
      // the run of digits is.
      amount = std::min(amount * 10 + (c - '0'), kMaxOffsetAmount);
    } else if (std::string_view("dhmnsy").find(c) != std::string_view::npos) {
      unit = c;
      apply();
    }
  }
  // Handles digits after the last letter: "+3" shifts by three days when the default unit is d.
  // After a completed part the amount is 0 and this call does nothing.
  apply();
  return dateTime;
}

std::string FormatYearArg(int year, const TTagArgs& args) {
  std::string text = fmt::format("{}", year);
  const std::string_view arg = TagArg(args, 0);
  // Drops the two leading characters, so 2024 becomes "24"; the content of the argument does not
  // matter, only its length.
  if (arg.size() == 2 && !IsOffset(arg)) text.erase(0, 2);
  return text;
}

std::string FormatMonthArg(int month, const TTagArgs& args) {
  return FormatNumberOrName(month, args,
                            [month](bool isLong) { return isLong ? MonthLongName(month) : MonthShortName(month); });
}

std::string FormatDayArg(TDateTime dateTime, const TTagArgs& args) {
  int year, month, day;
  DecodeDate(dateTime, year, month, day);
  // DayOfWeek counts from Sunday; the names from Monday.
  const int weekday = DayOfWeek(dateTime) == 1 ? 7 : DayOfWeek(dateTime) - 1;
  return FormatNumberOrName(day, args,
                            [weekday](bool isLong) { return isLong ? DayLongName(weekday) : DayShortName(weekday); });
}

std::string FormatTimePartArg(std::int64_t value, const TTagArgs& args) {
  // Only the length of the argument is looked at: 7 gives "7" for a single character and "07"
  // otherwise.
  return FormatNumberWidth(value, TagArg(args, 0).size() == 1 ? 1 : 2);
}

std::string DayLongName(int day) { return Translated(rsDayLong, 7, day); }
std::string DayShortName(int day) { return Translated(rsDayShort, 7, day); }
std::string MonthLongName(int month) { return Translated(rsMonthLong, 12, month); }
std::string MonthShortName(int month) { return Translated(rsMonthShort, 12, month); }

std::string FormatNumberArg(std::int64_t value, const TTagArgs& args) {
  // The argument serves as a pattern whose characters are not read: "000" writes 7 as "007".
  // Without it the width is 0 and nothing is padded.
  return FormatNumberWidth(value, static_cast<int>(std::min<std::size_t>(TagArg(args, 0).size(), INT_MAX)));
}

std::string FormatResolutionArg(int pixels, const TRenInfo& item, const TTagArgs& args) {
  if (pixels < 1) return {};
  // The DPI is tested before it is used as a divisor; without one the result stays in pixels.
  if (args.size() < 2 || item.Media().DPI < 1) return FormatNumberArg(pixels, args);
  // 3000 pixels at 300 DPI are 10 inches, 25.4 cm or 254 mm. An unknown unit falls through to the
  // pixel form at the end.
  const double inches = static_cast<double>(pixels) / item.Media().DPI;
  const std::string unit = AsciiLower(args[1]);
  if (unit == "inch") return FormatOneDecimal(inches);
  if (unit == "cm") return FormatOneDecimal(inches * 2.54);
  if (unit == "mm") return FormatOneDecimal(inches * 25.4);
  return FormatNumberArg(pixels, args);
}

std::string FormatCounterArg(const TBatchRunContext& context, int value, const TTagArgs& args, int count) {
  if (value < 1) return {};
  int width = 1;
  if (context.Settings.IncNrZeroPadding) {
    // A known total decides alone: 3 of 12 gives "03". Without one, a batch of 120 items gives
    // "003", or more digits if the first argument is longer.
    width = count >= 1 ? DigitCount(count, false)
                       : std::max(static_cast<int>(TagArg(args, 0).size()),
                                  DigitCount(context.BatchRunState().BatchItemCount, false));
  }
  return FormatNumberWidth(value, width);
}

std::string FormatFileSizeArg(std::int64_t size, int unit, const TTagArgs& args) {
  // Any fraction of a unit counts as one more.
  return FormatNumberArg(static_cast<std::int64_t>(std::ceil(ScaleBytes(size, unit))), args);
}

std::string IncNrArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args) {
  const TCounterArgs counter = ReadCounterArgs(args, "1");
  // The item at position 0 gets Start; with start 5 and step 2, position 3 gets 11.
  return FormatCounter(context, counter.Start + counter.Step * context.CounterPosition(itemIndex), counter, false,
                       context.BatchRunState().BatchItemCount);
}

std::string DecNrArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args) {
  const TCounterArgs counter = ReadCounterArgs(args, "1");
  const std::int64_t count = context.BatchRunState().BatchItemCount;
  // With unchecked items skipped the count holds the checked items only, so the last checked one gets Start.
  const std::int64_t fromEnd = count - 1 - context.CounterPosition(itemIndex);
  return FormatCounter(context, counter.Start + counter.Step * fromEnd, counter, false, count);
}

std::string IncHexArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args) {
  const TCounterArgs counter = ReadCounterArgs(args, "1");
  // Only the output is hexadecimal: start 10 is written "A", and six steps of 1 later the 16 is
  // written "10".
  return FormatCounter(context, counter.Start + counter.Step * context.CounterPosition(itemIndex), counter, true,
                       context.BatchRunState().BatchItemCount);
}

std::string IncAlphaArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args) {
  const std::string_view start = TagArg(args, 0).empty() ? std::string_view("A") : TagArg(args, 0);
  // The first letter of the start sets the case for reading and writing alike; start is never
  // empty here.
  const bool lowerCase = start[0] >= 'a' && start[0] <= 'z';
  const std::int64_t value =
      AlphaToInt(start, lowerCase) + IntArg(args, 1, 1) * context.CounterPosition(itemIndex);
  // The sum is 64-bit while the letter conversion takes an int, hence the clamp. Letters are not
  // zero-padded.
  return IntToAlpha(SaturateInt(value), lowerCase);
}

std::string IncRomanArg(TBatchRunContext& context, int itemIndex, const TTagArgs& args) {
  const TCounterArgs counter = ReadCounterArgs(args, "1");
  // Roman numerals have no zero to pad with, so FormatCounter is bypassed and only the range is
  // narrowed.
  return IntToRoman(SaturateInt(counter.Start + counter.Step * context.CounterPosition(itemIndex)));
}

std::string IncNrDirArg(TBatchRunContext& context, const TRenInfo& item, const TTagArgs& args) {
  const TCounterArgs counter = ReadCounterArgs(args, "1");
  std::int64_t value = 0;
  // An item passed over here leaves the folder's counter untouched, so the next checked one
  // continues without a gap.
  if (item.FMarked || !context.Settings.IncNrSkipUnchecked) {
    TBatchRunState& state = context.BatchRunState();
    const auto [entry, added] =
        state.FolderCounterNames.try_emplace(std::string(item.Path()), state.FolderCounters.size());
    if (added) {
      state.FolderCounters.push_back(counter.Start);
    } else {
      // Start matters only at a folder's first call; later calls add their own step. Files from
      // folders A, A, B, A get 1, 2, 1, 3 with start 1 and step 1. A second call for the same item
      // would advance the counter again.
      state.FolderCounters[entry->second] += counter.Step;
    }
    value = state.FolderCounters[entry->second];
  }
  return FormatCounter(context, value, counter, false, item.isFile() ? item.FilesInDir : item.DirsInDir);
}

std::string SubstrArg(const TRenInfo& item, const TTagArgs& args) {
  const std::string text = item.NewBasename();
  int from = 1;
  // The optional third argument says where the search for the begin starts; a result below 1 falls
  // back to the first character.
  if (args.size() >= 3) from = std::max(GetPositionFromStart(text, args[2], 1, false), 1);
  const int begin = GetPositionFromStart(text, TagArg(args, 0), from, false);
  // The count is worked out relative to begin, so begin has to be resolved first.
  const int count = GetPositionFromStart(text, TagArg(args, 1), begin, true);
  if (begin < 1 || count < 1) return {};
  return Utf8Copy(text, begin, count);
}

std::string RSubstrArg(const TRenInfo& item, const TTagArgs& args) {
  const std::string text = item.NewBasename();
  // Positions count characters, not bytes, so the length must as well.
  const int length = SaturateInt(static_cast<std::int64_t>(Utf8Length(text)));
  int from = length;
  if (args.size() >= 3) {
    const int position = GetPositionFromEnd(text, args[2], length, false);
    // A negative position keeps the end of the name as the place to search from.
    if (position >= 0) from = position;
  }
  const int end = GetPositionFromEnd(text, TagArg(args, 0), from, false);
  const int count = GetPositionFromEnd(text, TagArg(args, 1), end, true);
  if (end < 1 || count < 1) return {};
  // The part would start before the first character: end 2 with count 5 gives just the first two.
  if (end < count) return Utf8Copy(text, 1, end);
  // End is the last character included: end 8 with count 3 copies characters 6 to 8.
  return Utf8Copy(text, end - count + 1, count);
}

std::string WordArg(const TRenInfo& item, const TTagArgs& args, const TRunSettings& settings) {
  const int index = std::max(IntArgDef(args, 0, 1), 1);
  // A word ends only at a separator; the appended blank ends the last one (while a blank is a separator).
  const std::string text = item.NewName + " ";
  int found = 0;
  std::size_t wordStart = std::string::npos;
  for (std::size_t pos = 0; pos < text.size();) {
    // Utf8Next moves pos past the character, so its first byte is remembered to cut the word at
    // the right place.
    const std::size_t at = pos;
    if (!settings.IsWordSeparator(Utf8Next(text, pos))) {
      if (wordStart == std::string::npos) wordStart = at;
    } else if (wordStart != std::string::npos) {
      // With "ab  cd" and index 2 the word starts at byte 4 and ends at the appended blank at 6.
      // Neighbouring separators form no empty words, as wordStart is unset between them. Trimming
      // matters when a blank is no separator: "a - b" split at "-" gives "a".
      if (++found == index) return std::string(TrimBlanks(std::string_view(text).substr(wordStart, at - wordStart)));
      wordStart = std::string::npos;
    }
  }
  return {};
}

std::string FolderNameArg(const TRenInfo& item, const TTagArgs& args) {
  std::string folder = item.GetFolderPart(IntArgDef(args, 0, 1));
  // A folder text such as "C:" becomes "C"; only the first colon is removed.
  if (const std::size_t colon = folder.find(':'); colon != std::string::npos) folder.erase(colon, 1);
  return folder;
}

std::string FileContentArg(const TRenInfo& item, const TTagArgs& args) {
  const int start = IntArg(args, 0, 0);
  const int count = IntArg(args, 1, 0);
  return ReadFileContent(ArgFileName(item, args), start, count);
}

std::string FileLineArg(const TRenInfo& item, const TTagArgs& args) {
  const int line = IntArg(args, 0, 0);
  // A missing line number reads as 0 and returns here before a file is opened.
  if (line < 1) return {};
  // Lines count from 1 in the tag and from 0 in ReadFileLine.
  return ReadFileLine(ArgFileName(item, args), line - 1);
}

}  // namespace qorv
