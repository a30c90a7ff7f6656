#pragma once
// GPS positions as the metadata readers and ExifTool give them: texts split into degrees, minutes, seconds and a
// direction letter, turned into signed decimal degrees, and altitudes. Numbers are read with "." as decimal
// separator whatever the user's number format; a text that is not a number reads as 0.

#include <string>
#include <string_view>

namespace qorv {

class TRenInfo;

// Chooses the form by what S holds:
//   "deg" (any letter case): ParseGPSDegMinSec, such as 52 deg 22' 30.00" N;
//   a ",": ParseGPSDegDecimalMin, such as 52,22.5N or 52,22,30N;
//   else decimal degrees: a number with an optional sign and direction letter, such as 52.375 N or -4.9;
// anything else gives all parts 0 and an empty Direction.
void ParseGPSText(std::string_view s, double& degrees, double& minutes, double& seconds, std::string& direction);

// Degrees, then optional minutes (with ') and seconds (with "), then an optional direction letter (N, S, E or W in
// any letter case); each number may have a fraction, with "." or ",": 52 deg 22' 30.00" N, 48 deg 51.3' 0" N,
// 48 deg 51.3' N, 52.375 deg N.
// Without a match all parts are 0 and Direction is empty.
void ParseGPSDegMinSec(std::string_view s, double& degrees, double& minutes, double& seconds,
                       std::string& direction);

// Degrees "," decimal minutes, or degrees "," minutes "," seconds, then an optional direction letter (the last
// character when it is a letter): 52,22.5N gives 52, 22, 30, N. Degrees are the integer before the first ","
// (0 when it is none).
void ParseGPSDegDecimalMin(std::string_view s, double& degrees, double& minutes, double& seconds,
                           std::string& direction);

// The text up to the first blank read as a number: 123.4 m gives 123.4. A text that says "below sea level" (any
// letter case) gives a negative value.
double ParseLeadingFloat(std::string_view s);

// Degrees + Minutes / 60 + Seconds / 3600, negated when Direction is exactly "S" or "W".
double DMSToDecimal(double degrees, double minutes, double seconds, std::string_view direction);

}  // namespace qorv
