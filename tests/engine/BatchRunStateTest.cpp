/*
 * Checks the state a batch run shares: its defaults, the clearing of the folder counters, and the
 * count of marked items among the first work items.
 */
#include "engine/BatchRunState.h"

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "items/RenInfo.h"

namespace qorv {
namespace {

TEST(BatchRunState, DefaultsOutsideARun) {
  // Reading the clock on both sides brackets the start time without needing an exact value.
  const TDateTime before = Now();
  TBatchRunState state;
  const TDateTime after = Now();
  EXPECT_EQ(state.BatchItems, nullptr);
  EXPECT_EQ(state.BatchItemCount, 0);
  EXPECT_GE(state.BatchStartTime, before);
  EXPECT_LE(state.BatchStartTime, after);
  EXPECT_TRUE(state.FolderCounterNames.empty());

  // More items than 16 bits hold still count.
  state.BatchItemCount = 100000;
  state.FolderCounterNames.emplace("/a/", 0);
  state.FolderCounters.push_back(5);
  // Names and counters are emptied together, while the item count is left as it was.
  state.ClearFolderCounters();
  EXPECT_TRUE(state.FolderCounterNames.empty());
  EXPECT_TRUE(state.FolderCounters.empty());
  EXPECT_EQ(state.BatchItemCount, 100000);
}

TEST(BatchRunState, CountMarkedItemsOverTheWorkItems) {
  TRenInfo a("/p/a.txt", true), b("/p/b.txt", true), c("/p/c.txt", true);
  b.FMarked = false;
  TRenInfo* const work[] = {&a, &b, &c};
  TBatchRunState state;
  state.WorkItems = work;
  // The argument is how many leading work items to look at: with b unmarked, 2 gives 1 and 3 gives
  // 2. Values beyond the list or below zero are clamped.
  EXPECT_EQ(state.CountMarkedItems(0), 0);
  EXPECT_EQ(state.CountMarkedItems(2), 1);
  EXPECT_EQ(state.CountMarkedItems(3), 2);
  EXPECT_EQ(state.CountMarkedItems(99), 2);
  EXPECT_EQ(state.CountMarkedItems(-1), 0);
  // The counts are made once: a state made for the next run counts anew.
  a.FMarked = false;
  TBatchRunState next;
  next.WorkItems = work;
  EXPECT_EQ(next.CountMarkedItems(3), 1);
  // Without work items the count is 0.
  EXPECT_EQ(TBatchRunState().CountMarkedItems(3), 0);
}

}  // namespace
}  // namespace qorv
