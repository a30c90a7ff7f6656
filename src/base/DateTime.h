#pragma once
// Dates and times as the programs keep them: a TDateTime is a double counting days since 1899-12-30 00:00
// local time, the fraction being the time of day. Before 1899-12-30 the value is negative and its fraction
// still counts forward from midnight: -1.25 is 1899-12-29 06:00. Valid dates run from 0001-01-01 to
// 9999-12-31 (proleptic Gregorian calendar); everything is exact to the millisecond.

#include <string>
#include <string_view>

#include "base/Locale.h"

namespace qorv {

using TDateTime = double;

inline constexpr TDateTime kUnixDateDelta = 25569.0;  // 1970-01-01 00:00

bool IsLeapYear(int year);
// 0 for a month outside 1 .. 12.
int DaysInMonth(int year, int month);

// The Try variants return false for a field out of range (year 1 .. 9999, hour 0 .. 23, ...); the others
// raise EConvertError.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& dateTime);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

// Rounded to the millisecond, carrying into the next day (23:59:59.9996 is 00:00:00.000 of the day after).
// A value outside the valid range (or NaN) decodes to all zeros.
void DecodeDate(TDateTime dateTime, int& year, int& month, int& day);
void DecodeTime(TDateTime dateTime, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime dateTime, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec);
// 1 = Sunday .. 7 = Saturday; 0 for a value outside the valid range.
int DayOfWeek(TDateTime dateTime);

// Calendar months; the day is clamped to the target month's length (Jan 31 + 1 month = Feb 28 or 29).
// The Inc functions keep the time of day and raise EConvertError when the result leaves the valid range.
TDateTime IncMonth(TDateTime dateTime, long long months = 1);
TDateTime IncYear(TDateTime dateTime, long long years = 1);
TDateTime IncDay(TDateTime dateTime, long long days = 1);
TDateTime IncHour(TDateTime dateTime, long long hours = 1);
TDateTime IncMinute(TDateTime dateTime, long long minutes = 1);
TDateTime IncSecond(TDateTime dateTime, long long seconds = 1);

// The local time now.
TDateTime Now();

// Conversions with the zone offset valid at that date (summer or winter time). A value the system cannot
// convert is returned unchanged. A local time that falls into a daylight-saving gap or overlap gets the
// offset the C library chooses.
TDateTime UniversalToLocal(TDateTime utc);
TDateTime LocalToUniversal(TDateTime local);

// Seconds since 1970-01-01 00:00, with fractions; no zone conversion (the value is taken as it stands).
// UnixToDateTime raises EConvertError for a result outside the valid range.
double DateTimeToUnix(TDateTime dateTime);
TDateTime UnixToDateTime(double seconds);

// The run-time library's date format letters, case-insensitive: c d dd ddd dddd ddddd dddddd e ee g gg
// m mm mmm mmmm y yy yyyy h hh n nn s ss z zz zzz t tt am/pm a/p ampm / : and 'quoted' or "quoted" text;
// "m" right after an "h" means minutes; "h" is 12-hour when am/pm, a/p or ampm follows. An empty format
// is "c". Other characters are copied. Names and separators come from Settings.
std::string FormatDateTime(std::string_view format, TDateTime dateTime,
                           const TFormatSettings& settings = FormatSettings());

}  // namespace qorv
