/*
 * Checks how GPS text becomes numbers, using tables of inputs and expected values. Position text
 * is first split into degrees, minutes, seconds and a direction, which a second function joins
 * into one signed decimal value; one test runs both steps in that order. A separate parser takes
 * the number at the front of an altitude text. Text that can't be read gives zeros, not an error.
 */
#include "items/GpsText.h"

#include <gtest/gtest.h>

#include <string>

namespace qorv {
namespace {

struct TGpsCase {
  const char* text;
  double degrees, minutes, seconds;
  const char* direction;
};

TEST(StuffGps, ParseGPSText) {
  // The comma form turns a minute fraction into seconds: "4,54.3E" gives 54 minutes and 0.3 * 60 =
  // 18 seconds. The "deg" form leaves 51.3 minutes as they are. The direction keeps its letter
  // case.
  const TGpsCase cases[] = {
      {R"(52 deg 22' 30.00" N)", 52, 22, 30, "N"},
      {R"(52 deg 22' 30,00" N)", 52, 22, 30, "N"},
      {R"(52 DEG 22' 30" s)", 52, 22, 30, "s"},
      {R"(52 deg 22' 30.00")", 52, 22, 30, ""},
      // Decimal minutes, as EXIF often stores them.
      {R"(48 deg 51.3' 0" N)", 48, 51.3, 0, "N"},
      {R"(48 deg 51.3' N)", 48, 51.3, 0, "N"},
      {R"(48deg 51'30"W)", 48, 51, 30, "W"},
      {"52.375 deg N", 52.375, 0, 0, "N"},
      {"52,22.5N", 52, 22, 30, "N"},
      {"4,54.3E", 4, 54, 18, "E"},
      {"52,22.5 N", 52, 22, 30, "N"},
      {"52,22,30N", 52, 22, 30, "N"},
      {"52,22.5", 52, 22, 30, ""},
      {"x,22.5N", 0, 22, 30, "N"},
      // Decimal degrees.
      {"52.375 N", 52.375, 0, 0, "N"},
      {"52.375S", 52.375, 0, 0, "S"},
      {"-4.9", -4.9, 0, 0, ""},
      {"+4.9 e", 4.9, 0, 0, "e"},
      // Nothing that reads as a position.
      {"52 22 30 N", 0, 0, 0, ""},
      {"N/A", 0, 0, 0, ""},
      {"", 0, 0, 0, ""},
      {"deg", 0, 0, 0, ""},
      {"abc.def", 0, 0, 0, ""},
      {"inf N", 0, 0, 0, ""},
      {"1.2.3 N", 0, 0, 0, ""},
  };
  for (const TGpsCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The starting values match no expected result, so an output left unwritten fails the case,
    // even for empty text.
    double degrees = -1, minutes = -1, seconds = -1;
    std::string direction = "stale";
    ParseGPSText(c.text, degrees, minutes, seconds, direction);
    EXPECT_NEAR(degrees, c.degrees, 1e-9);
    EXPECT_NEAR(minutes, c.minutes, 1e-9);
    EXPECT_NEAR(seconds, c.seconds, 1e-9);
    EXPECT_EQ(direction, c.direction);
  }
}

TEST(StuffGps, TextToSignedDecimalDegrees) {
  // For the first case, 48 + 51.3 / 60 = 48.855. The plain "-4.9" has no direction, so its own
  // sign must survive both steps.
  const std::pair<const char*, double> cases[] = {
      {R"(48 deg 51.3' 0" N)", 48.855},
      {R"(33 deg 52' 7.68" S)", -(33 + 52 / 60.0 + 7.68 / 3600)},
      {"4,54.3W", -(4 + 54.3 / 60)},
      {"52.375 S", -52.375},
      {"-4.9", -4.9},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    double degrees, minutes, seconds;
    std::string direction;
    ParseGPSText(text, degrees, minutes, seconds, direction);
    EXPECT_NEAR(DMSToDecimal(degrees, minutes, seconds, direction), expected, 1e-9);
  }
}

TEST(StuffGps, DMSToDecimal) {
  // 22 / 60 + 30 / 3600 = 0.375, and S or W makes the sum negative.
  EXPECT_DOUBLE_EQ(DMSToDecimal(52, 22, 30, "S"), -52.375);
  EXPECT_DOUBLE_EQ(DMSToDecimal(52, 22, 30, "W"), -52.375);
  EXPECT_DOUBLE_EQ(DMSToDecimal(52, 22, 30, "N"), 52.375);
  // Only the exact upper-case letters negate.
  EXPECT_DOUBLE_EQ(DMSToDecimal(52, 22, 30, "s"), 52.375);
  // The direction is compared as a whole, so containing S and W is not enough.
  EXPECT_DOUBLE_EQ(DMSToDecimal(52, 22, 30, "SW"), 52.375);
  EXPECT_DOUBLE_EQ(DMSToDecimal(52, 22, 30, ""), 52.375);
}

// The number must come first and end at a space or the end of the text: "123.4 m" is read,
// "123.4m" gives 0. A result of 0 therefore doesn't tell unreadable text from a true zero.
TEST(StuffGps, ParseLeadingFloat) {
  const std::pair<const char*, double> cases[] = {
      {"123.4 m", 123.4},
      {"123.4", 123.4},
      {"+5 m", 5},
      {"1e3 m", 1000},
      {"-12.5 m", -12.5},
      // Below sea level keeps its sign, however the value is written.
      {"12.5 m Below Sea Level", -12.5},
      {"-12.5 m below sea level", -12.5},
      {"12.5 m Above Sea Level", 12.5},
      {"123,4 m", 0},
      {"123.4m", 0},
      {"m 123.4", 0},
      {"nan m", 0},
      {"", 0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_DOUBLE_EQ(ParseLeadingFloat(text), expected);
  }
}

}  // namespace
}  // namespace qorv
