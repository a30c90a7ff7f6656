#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/EnumTable.h"
#include "base/DateTime.h"
#include "base/Regex.h"
#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

// Which new times the Timestamp method sets: a set of bits.
enum TTimestampApplyTo : std::uint8_t { tsCreated = 1, tsAccessed = 2, tsModified = 4 };

enum class TTimestampChange : std::uint8_t {
  Created = 0,
  Accessed = 1,
  Modified = 2,
  Image = 3,
  Absolute = 4,
  Relative = 5,
  FileNamePattern = 6,
  DirNamePattern = 7,
  Now = 8,
  Metadata = 9,
};

// "created,accessed,modified" for the members present, in that order; a bit outside the three raises Exception
// "Unknown TimestanmpApplyTo (%d)".
// The members' texts in the order of their bits.
extern const TEnumTable TimestampApplyToTable;
std::string TimestampApplyToToStr(std::uint8_t value);
// Comma-separated members in any letter case (an empty text is the empty set); any other element raises
// Exception "TimestanmpApplyTo not recognized (%s)".
std::uint8_t StrToTimestampApplyTo(std::string_view text);
// "created", "accessed", "modified", "image", "absolute", "relative", "filenamepattern", "dirnamepattern", "now",
// "metadata"; any other value raises Exception "Unknown TimestanmpChange (%d)".
extern const TEnumTableOf<TTimestampChange> TimestampChangeTable;
inline std::string TimestampChangeToStr(TTimestampChange value) { return TimestampChangeTable.Text(value); }
// Any letter case; anything else, the empty text included, raises Exception "TimestanmpChnage not recognized (%s)".
inline TTimestampChange StrToTimestampChange(std::string_view text) { return TimestampChangeTable.Value(text); }

extern const TResourceString rsMethodNameTimestamp;

// Changes no names: gives the checked items new created, accessed or modified times, from their own times, their
// media date, fixed values, offsets, a date in the file or folder name, the batch's start or a metadata field. The
// runner writes them (the created time cannot be written on Linux; the runner reports that).
class TBatchMethodTimestamp : public TMethodWithSettings<TBatchMethodTimestamp> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Text(
        "applyto", [](const TBatchMethodTimestamp& m) { return TimestampApplyToToStr(m.ApplyTo); },
        [](TBatchMethodTimestamp& m, std::string_view text) { m.ApplyTo = StrToTimestampApplyTo(text); });
    v.Enum("change", &TBatchMethodTimestamp::Change, TimestampChangeTable);
    v.Int("year", &TBatchMethodTimestamp::Year, 0);
    v.Int("month", &TBatchMethodTimestamp::Month, 0);
    v.Int("day", &TBatchMethodTimestamp::Day, 0);
    v.Int("hour", &TBatchMethodTimestamp::Hour, 0);
    v.Int("minute", &TBatchMethodTimestamp::Minute, 0);
    v.Int("second", &TBatchMethodTimestamp::Second, 0);
    v.Str("pattern", &TBatchMethodTimestamp::Pattern, {.IfEmpty = kDefaultPattern});
    v.Str("metadatafield", &TBatchMethodTimestamp::MetadataField, {.JsonOnly = true});
  }

  static constexpr const char* kDefaultPattern = "<Year>-<Month>-<Day>";

  std::string GetDisplayName() const override;
  // Works on every checked item; no condition is tested.
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "timestamp";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return {}; }
  // The new times may come from the item's dates.
  bool ReadsMetaData() const override { return true; }

  std::uint8_t ApplyTo = 0;  // TTimestampApplyTo bits
  TTimestampChange Change = TTimestampChange::Created;
  // Absolute: the date and time; relative: the offsets.
  int Day = 0, Month = 0, Year = 0;
  int Hour = 0, Minute = 0, Second = 0;
  // Date parts in angle brackets (<Year> <Month> <Day> <Hour> <Min> <Sec>) within literal text.
  std::string Pattern;
  std::string MetadataField;

 private:
  // The pattern as an expression: each date part a capture group, numbered as the engine numbers them.
  struct TDatePattern {
    std::string Regex;
    int YearGroup = -1, MonthGroup = -1, DayGroup = -1, HourGroup = -1, MinGroup = -1, SecGroup = -1;
  };
  TDatePattern PreparePattern() const;
  // The date read from S, or T (with the item's status telling why) when none can be.
  static TDateTime ReadDate(std::string_view s, TRenInfo& item, TDateTime t, const TDatePattern& pattern,
                            TRegex& regex, const std::optional<ERegexError>& compileError);
  TDateTime Relative(TRenInfo& item, TDateTime t) const;
};

}  // namespace qorv
