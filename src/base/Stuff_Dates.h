#pragma once
// The date texts the program writes into its own files and lists, the readers of those texts and of the date
// texts found in metadata, and the text of a duration.

#include <string>
#include <string_view>

#include "base/DateTime.h"

namespace qorv {

// "yyyy-mm-dd hh:nn:ss", whatever the user's separators. ISO is the form of the undo files and the script
// host, Display the one of the lists; they are the same.
std::string FormatDateTimeISO(TDateTime dateTime);
std::string FormatDateTimeDisplay(TDateTime dateTime);

// The fields of a date text at fixed places: year = characters 1-4, month 6-7, day 9-10 and, WithTime,
// hour 12-13, minute 15-16, second 18-19. The characters between are not looked at, those after the last
// field are ignored. Raises EConvertError when the text is too short, a field is not a whole number, or the
// fields form no valid date or time.
TDateTime ReadDateTimeFields(std::string_view s, bool withTime = true);

// Exactly 19 characters read by ReadDateTimeFields; any other length gives 0.
TDateTime ParseDateTimeISO(std::string_view s);

// Metadata date texts ("2023:07:14 18:30:05", "2023-07-14T18:30:05+02:00", "UTC 2023-07-14 16:30:05"):
// a text shorter than 19 characters gives 0. A leading "utc" (any case) marks universal time, converted to
// local time with the offset valid at that date. Blanks and control characters around the rest are trimmed;
// what is left is read by ReadDateTimeFields (fractions and zone designators are ignored).
TDateTime ParseMetaDateTime(std::string_view s);

// Milliseconds below a second are dropped.
void SplitDuration(long long milliseconds, long long& hours, long long& minutes, long long& seconds);
// "2hrs, 30min, 15sec": the plural only for the leading part; once a larger unit is written, every smaller one is.
std::string FormatDuration(long long hours, long long minutes, long long seconds);

}  // namespace qorv
