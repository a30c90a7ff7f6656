#include "engine/BatchRunState.h"

#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "core/RenInfo.h"

namespace qorv {
namespace {

TEST(BatchRunState, DefaultsOutsideARunAndReset) {
  const TDateTime before = Now();
  ResetBatchRunState();
  const TDateTime after = Now();
  TBatchRunState& state = BatchRunState();
  EXPECT_EQ(state.BatchItems, nullptr);
  EXPECT_EQ(state.BatchItemCount, 0);
  EXPECT_GE(state.BatchStartTime, before);
  EXPECT_LE(state.BatchStartTime, after);
  EXPECT_TRUE(state.FolderCounterNames.empty());

  // More items than 16 bits hold still count.
  state.BatchItemCount = 100000;
  state.FolderCounterNames.emplace("/a/", 0);
  state.FolderCounters.push_back(5);
  state.ClearFolderCounters();
  EXPECT_TRUE(state.FolderCounterNames.empty());
  EXPECT_TRUE(state.FolderCounters.empty());
  EXPECT_EQ(state.BatchItemCount, 100000);

  ResetBatchRunState();
  EXPECT_EQ(BatchRunState().BatchItemCount, 0);
}

TEST(BatchRunState, CountMarkedItemsOverTheWorkItems) {
  TRenInfo a("/p/a.txt", true), b("/p/b.txt", true), c("/p/c.txt", true);
  b.FMarked = false;
  TRenInfo* const work[] = {&a, &b, &c};
  BatchRunState().WorkItems = work;
  EXPECT_EQ(CountMarkedItems(0), 0);
  EXPECT_EQ(CountMarkedItems(2), 1);
  EXPECT_EQ(CountMarkedItems(3), 2);
  EXPECT_EQ(CountMarkedItems(99), 2);
  EXPECT_EQ(CountMarkedItems(-1), 0);
  // A new run clears the counts made for the last one.
  a.FMarked = false;
  BatchRunState().CheckedBefore.clear();
  EXPECT_EQ(CountMarkedItems(3), 1);
  ResetBatchRunState();
  EXPECT_EQ(CountMarkedItems(3), 0);
}

}  // namespace
}  // namespace qorv
