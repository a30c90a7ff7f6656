#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include <fmt/format.h>

#include "base/StatusCodes.h"

namespace qorv {
namespace {

// Each code has one row, filed under the key its translations carry; the codes inside the range without a row are
// the ones that never had a text.
TEST(StatusCodes, EveryCodeHasOneRowUnderItsKey) {
  const int named[] = {kStatusOK, kStatusError, kStatusInvalidChar, kStatusNameTooLong, kStatusFileExists,
                       kStatusSourceMissing, kStatusNoName, kStatusPossibleDuplicate, kStatusInvalidTimestamp,
                       kStatusExtensionChanged, kStatusInvalidTag, kStatusInvalidRegex, kStatusPatternNotFound,
                       kStatusGeoNoResult, kStatusGeoInvalidResult, kStatusNoGps, kStatusFolderToOtherDrive,
                       kStatusInvalidScript, kStatusExifToolError, kStatusIgnoredDuplicate, kStatusOKFilePair,
                       kStatusOKOverride, kStatusOKCollisionRule, kStatusChangedSinceBatch, kStatusChangedSinceAdded};
  for (const int code : named) {
    const TStatusRow* row = FindStatusRow(code);
    ASSERT_NE(row, nullptr) << code;
    EXPECT_EQ(row->Code, code);
  }

  std::set<int> codes;
  std::set<std::string, std::less<>> keys;
  for (const TStatusRow& row : StatusRows()) {
    EXPECT_TRUE(codes.insert(row.Code).second) << "two rows for " << row.Code;
    EXPECT_TRUE(keys.emplace(row.Text.Id()).second) << "two rows under " << row.Text.Id();
    EXPECT_EQ(row.Text.Id(), fmt::format("lang.err_{}", row.Code));
    EXPECT_FALSE(row.Text.English().empty()) << row.Code;
    EXPECT_EQ(FindStatusRow(row.Code), &row);
  }
  EXPECT_EQ(codes, std::set<int>(std::begin(named), std::end(named)));
  EXPECT_TRUE(std::is_sorted(StatusRows().begin(), StatusRows().end(),
                             [](const TStatusRow& a, const TStatusRow& b) { return a.Code < b.Code; }));

  const std::set<int> withoutText = {103, 106, 110, 111, 112, 113, 121, 126};
  for (int code = kStatusFirst; code <= kStatusLast; ++code)
    EXPECT_EQ(FindStatusRow(code) == nullptr, withoutText.count(code) == 1) << code;
  for (const int code : {kStatusNone, kStatusFirst - 1, kStatusLast + 1, -1, 1 << 30})
    EXPECT_EQ(FindStatusRow(code), nullptr) << code;
}

// Failed is what the lists count and colour as errors: reached by a run and not OK, whatever the code.
TEST(StatusCodes, FailedMeansReachedAndNotOK) {
  for (const int code : {kStatusNone, kStatusOK, kStatusExtensionChanged, kStatusIgnoredDuplicate, kStatusOKFilePair})
    EXPECT_FALSE(IsStatusFailed(code)) << code;
  for (const int code : {kStatusError, 103, kStatusInvalidTag, kStatusChangedSinceAdded, kStatusLast + 1, -1})
    EXPECT_TRUE(IsStatusFailed(code)) << code;
}

}  // namespace
}  // namespace qorv
