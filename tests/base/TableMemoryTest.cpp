#include "base/TableMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qorv {
namespace {

// Tables below and above the size that asks for huge pages hold what they were given as they grow, shrink and go,
// each block returned the way it was taken.
TEST(TableMemory, TablesOfEverySizeKeepTheirContents) {
  std::vector<std::uint64_t, TTableAllocator<std::uint64_t>> table;
  for (std::uint64_t size : {std::uint64_t{1000}, std::uint64_t{3} << 20, std::uint64_t{100}}) {
    table.assign(size, 0);
    for (std::uint64_t i = 0; i < size; i += 4099) table[i] = i + 1;
    table.shrink_to_fit();
    for (std::uint64_t i = 0; i < size; i += 4099) ASSERT_EQ(table[i], i + 1) << size;
  }
  EXPECT_THROW(TTableAllocator<std::uint64_t>().allocate(SIZE_MAX / 4), std::bad_array_new_length);
}

}  // namespace
}  // namespace qorv
