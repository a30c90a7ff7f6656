/*
 * Gives checked items new created, accessed and modified times from the source that Change
 * selects. Apply settles what is the same for the whole run first (the fixed date, the compiled
 * name pattern, the start time), then computes each time chosen in ApplyTo item by item. A source
 * that yields no date leaves the time as it stood. PreparePattern turns the user's pattern into an
 * expression with numbered groups, and ReadDate uses those numbers to pick the parts out of a
 * name.
 */
#include "engine/BatchMethod_Timestamp.h"

#include <charconv>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "base/Errors.h"
#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "base/Stuff_Dates.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameTimestamp("lang.methodname_timestamp", "Timestamp");

namespace {

// The position of a text is the number of its bit in TTimestampApplyTo, so the order must follow
// the enum.
constexpr const char* kApplyToTexts[] = {"created", "accessed", "modified"};
// In the order of the values of TTimestampChange.
constexpr const char* kChangeTexts[] = {"created",  "accessed",        "modified",       "image", "absolute",
                                        "relative", "filenamepattern", "dirnamepattern", "now",   "metadata"};

// The expression's special characters, which the pattern matches literally.
constexpr std::string_view kSpecialChars = "$()*+.?[\\^{|";

// Falls back to current when the pattern has no such part (group -1) or the group's text is not
// wholly a number that fits an int. "07" gives 7.
int GroupValue(const TRegexMatch& match, int group, int current) {
  if (group < 0) return current;
  const std::string_view digits = match.Group(group);
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end == digits.data() + digits.size() ? value : current;
}

}  // namespace

const TEnumTable TimestampApplyToTable{kApplyToTexts, "Unknown TimestanmpApplyTo ({})",
                                       "TimestanmpApplyTo not recognized ({})"};
const TEnumTableOf<TTimestampChange> TimestampChangeTable{
    {kChangeTexts, "Unknown TimestanmpChange ({})", "TimestanmpChnage not recognized ({})"}};

// Goes through all eight bits, not just the three known ones, so that a stray bit reaches the
// table and raises there. The value 5 gives "created,modified".
std::string TimestampApplyToToStr(std::uint8_t value) {
  std::string out;
  for (int bit = 0; bit < 8; ++bit) {
    if ((value & (1u << bit)) == 0) continue;
    if (!out.empty()) out += ',';
    out += TimestampApplyToTable.Text(bit);
  }
  return out;
}

// Empty elements are skipped and repeated ones set the same bit again: "created,,modified" gives 1
// | 4 = 5.
std::uint8_t StrToTimestampApplyTo(std::string_view text) {
  std::uint8_t value = 0;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view element = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (element.empty()) continue;
    value |= static_cast<std::uint8_t>(1u << TimestampApplyToTable.Value(element));
  }
  return value;
}



std::string TBatchMethodTimestamp::GetDisplayName() const { return ResStr(rsMethodNameTimestamp); }

// For "<Year>-<Month>" the result is "(\d{1,4})-(\d{1,2})" with YearGroup 1 and MonthGroup 2;
// parts not in the pattern keep -1.
TBatchMethodTimestamp::TDatePattern TBatchMethodTimestamp::PreparePattern() const {
  std::string escaped;
  for (char c : Pattern) {
    // Escaping has to come before the groups are inserted, or their own brackets and backslashes
    // would be escaped too. Angle brackets are not in the set, so the date parts can still be
    // found afterwards.
    if (kSpecialChars.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  // Lets the part names match in any letter case. The backslashes added above never stand before a
  // letter, so no escape changes its meaning.
  escaped = Utf8Lower(escaped);

  TDatePattern pattern;
  int groups = 0;
  std::string out;
  std::size_t copied = 0;
  // Each "<" pairs with the first ">" after it.
  for (std::size_t open; (open = escaped.find('<', copied)) != std::string::npos;) {
    const std::size_t close = escaped.find('>', open + 1);
    // A "<" that is never closed stays in the expression as literal text, with all that follows
    // it.
    if (close == std::string::npos) break;
    out.append(escaped, copied, open - copied);
    copied = close + 1;
    const std::string_view name = std::string_view(escaped).substr(open + 1, close - open - 1);
    int* group = name == "year"    ? &pattern.YearGroup
                 : name == "month" ? &pattern.MonthGroup
                 : name == "day"   ? &pattern.DayGroup
                 : name == "hour"  ? &pattern.HourGroup
                 : name == "min"   ? &pattern.MinGroup
                 : name == "sec"   ? &pattern.SecGroup
                                   : nullptr;
    // An unknown name loses its brackets and is matched as literal text: "<foo>" becomes "foo".
    if (group == nullptr) {
      out += name;
      continue;
    }
    // The limits let parts stand side by side: "<Year><Month>" reads "202403" as 2024 and 03.
    out += name == "year" ? "(\\d{1,4})" : "(\\d{1,2})";
    *group = ++groups;  // a part given twice takes its last group
  }
  out.append(escaped, copied);
  // Every pair of angle brackets is gone, so no tag is left to evaluate per item: only the control characters go.
  pattern.Regex = TTagParser::PrepareTagText(out);
  return pattern;
}

// Parts that the pattern lacks are taken from t: with only a year in the pattern, 2024 read from
// the name and t at 17 May 2020 10:30, the result is 17 May 2024 10:30.
TDateTime TBatchMethodTimestamp::ReadDate(std::string_view s, TRenInfo& item, TDateTime t,
                                          const TDatePattern& pattern, TRegex& regex,
                                          const std::optional<ERegexError>& compileError) {
  if (compileError) {
    GiveRegexError(item, *compileError);
    return t;
  }
  // Apply may call this up to three times per item, once for each time it sets. After a failed
  // call the later ones stop here.
  if (item.ErrorCode() != kStatusOK) return t;
  int year, month, day, hour, minute, second, msec;
  DecodeDateTime(t, year, month, day, hour, minute, second, msec);
  const TRegexMatch m = regex.Match(s);
  if (!m) {
    item.SetErrorCode(kStatusPatternNotFound);
    return t;
  }
  year = GroupValue(m, pattern.YearGroup, year);
  month = GroupValue(m, pattern.MonthGroup, month);
  day = GroupValue(m, pattern.DayGroup, day);
  hour = GroupValue(m, pattern.HourGroup, hour);
  minute = GroupValue(m, pattern.MinGroup, minute);
  second = GroupValue(m, pattern.SecGroup, second);
  // The groups accept any digits, 99 for a month included, so it is only here that the parts are
  // tested as a date.
  try {
    return EncodeDateTime(year, month, day, hour, minute, second, msec);
  } catch (const EConvertError& e) {
    item.SetErrorCode(kStatusInvalidTimestamp);
    item.ErrorMessage = e.what();
    return t;
  }
}

// The largest unit is added first, and the order matters because months differ in length: 28
// January 2023 plus one month and five days is 5 March, while adding the days first would give 2
// March.
TDateTime TBatchMethodTimestamp::Relative(TRenInfo& item, TDateTime t) const {
  try {
    return IncSecond(IncMinute(IncHour(IncDay(IncMonth(IncYear(t, Year), Month), Day), Hour), Minute), Second);
  } catch (const EConvertError& e) {
    // Only this item fails; the next ones are still tried.
    if (item.ErrorCode() == kStatusOK) {
      item.SetErrorCode(kStatusInvalidTimestamp);
      item.ErrorMessage = e.what();
    }
    return t;
  }
}

void TBatchMethodTimestamp::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  // A failure that concerns the whole run is kept here: it stops every change of times and is
  // handed to the items at the end of the loop.
  int status = kStatusOK;
  TDateTime absolute = 0;
  if (Change == TTimestampChange::Absolute &&
      !TryEncodeDateTime(static_cast<std::uint16_t>(Year), static_cast<std::uint16_t>(Month),
                         static_cast<std::uint16_t>(Day), static_cast<std::uint16_t>(Hour),
                         static_cast<std::uint16_t>(Minute), static_cast<std::uint16_t>(Second), 0, absolute))
    status = kStatusInvalidTimestamp;

  const bool fromName = Change == TTimestampChange::FileNamePattern || Change == TTimestampChange::DirNamePattern;
  TDatePattern pattern;
  std::optional<TRegex> regex;
  // Compiled once: a bad pattern would otherwise be compiled again for every item.
  std::optional<ERegexError> compileError;
  // A compile error is kept apart from status, because ReadDate reports it on each item together
  // with the error's details.
  if (fromName) {
    pattern = PreparePattern();
    status = TTagParser::ValidateTags(pattern.Regex);
    regex.emplace(pattern.Regex, true);
    try {
      regex->Compile();
    } catch (const ERegexError& e) {
      compileError = e;
    }
  }

  // One moment for the whole batch, so all items set to "now" get the same time.
  const TDateTime now = context.BatchRunState().BatchStartTime;
  for (std::size_t i = 0; i < items.size(); ++i) {
    context.Progress.Item(i);
    TRenInfo& item = *items[i];
    if (status == kStatusOK && item.FMarked) {
      // t is the new time as earlier methods left it, so relative offsets of several methods add
      // up. The Created, Accessed and Modified cases read the item's original times instead, so
      // the order of the three assignments below does not matter to them.
      const auto compute = [&](TDateTime t) -> TDateTime {
        switch (Change) {
          case TTimestampChange::Created:
            return item.CreatedDate;
          case TTimestampChange::Accessed:
            return item.AccessedDate;
          case TTimestampChange::Modified:
            return item.ModifiedDate;
          case TTimestampChange::Image:
            return item.Media().MediaDate > 0 ? item.Media().MediaDate : t;
          case TTimestampChange::Absolute:
            return absolute;
          case TTimestampChange::Relative:
            return Relative(item, t);
          case TTimestampChange::FileNamePattern:
            return ReadDate(item.Name(), item, t, pattern, *regex, compileError);
          case TTimestampChange::DirNamePattern:
            return ReadDate(item.GetFolderPart(1), item, t, pattern, *regex, compileError);
          case TTimestampChange::Now:
            return now;
          case TTimestampChange::Metadata:
            // The only case that leaves the switch; the code below it serves metadata alone.
            break;
        }
        if (MetadataField.empty()) return t;
        // Zero stands for "no date", whether the text could not be parsed or was parsed to zero.
        TDateTime date = 0;
        try {
          date = ParseMetaDateTime(item.GetMetaValue(MetadataField));
        } catch (const EConvertError&) {
          // A metadata text that is no date keeps the time.
        }
        return date == 0 ? t : date;
      };
      if (ApplyTo & tsCreated) item.NewCreatedDate = compute(item.NewCreatedDate);
      if (ApplyTo & tsAccessed) item.NewAccessedDate = compute(item.NewAccessedDate);
      if (ApplyTo & tsModified) item.NewModifiedDate = compute(item.NewModifiedDate);
    }
    // Outside the test of FMarked, so a failure of the whole run also reaches unchecked items. An
    // error the item already has is kept.
    if (item.ErrorCode() == kStatusOK) item.SetErrorCode(status);
  }
}

}  // namespace qorv
