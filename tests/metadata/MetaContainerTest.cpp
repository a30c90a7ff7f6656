/*
 * Checks how EpochDateText turns a raw count into date text for three epochs that differ in both
 * starting point and unit. The table covers zero, rounding of half seconds, negative counts and
 * the ends of the 64-bit range, where a date that cannot be written comes back as empty text.
 */
#include <gtest/gtest.h>

#include "metadata/MetaContainer.h"

namespace qorv {
namespace {

TEST(MetaContainer, EpochDates) {
  struct TCase {
    std::int64_t count;
    TMediaEpoch epoch;
    const char* text;
  };
  const TCase cases[] = {
      {0, TMediaEpoch::Seconds1904, "1904-01-01 00:00:00"},
      {3'206'304'000, TMediaEpoch::Seconds1904, "2005-08-08 00:00:00"},
      {127'434'578'140'000'000, TMediaEpoch::Ticks1601, "2004-10-28 17:23:34"},
      {127'434'578'145'000'000, TMediaEpoch::Ticks1601, "2004-10-28 17:23:34"},  // a half rounds to even
      {127'434'578'155'000'000, TMediaEpoch::Ticks1601, "2004-10-28 17:23:36"},
      {1, TMediaEpoch::Ticks1601, "1601-01-01 00:00:00"},
      {0, TMediaEpoch::Nanoseconds2001, "2001-01-01 00:00:00"},
      {-1'500'000'000, TMediaEpoch::Nanoseconds2001, "2000-12-31 23:59:59"},  // truncated towards 0
      {INT64_MAX, TMediaEpoch::Seconds1904, ""},
      {INT64_MIN, TMediaEpoch::Nanoseconds2001, "1708-09-22 00:12:44"},
      {INT64_MAX, TMediaEpoch::Ticks1601, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // The rounding shows in pairs: 34.5 seconds gives 34, while 35.5 gives 36.
    EXPECT_EQ(EpochDateText(c.count, c.epoch), c.text);
  }
}

}  // namespace
}  // namespace qorv
