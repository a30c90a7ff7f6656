#include "base/TableMemory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace qorv {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Below a few huge pages the table fits the caches' reach anyway, and rounding up would waste most of a page.
bool IsLarge(std::size_t bytes) { return bytes >= 4 * kHugePage; }

}  // namespace

void* AllocateTableMemory(std::size_t bytes) {
  if (!IsLarge(bytes)) return ::operator new(bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, rounded);
  if (!memory) throw std::bad_alloc();
  // Only a wish: without huge pages the table works as well in small ones.
  madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}

void FreeTableMemory(void* memory, std::size_t bytes) noexcept {
  if (!IsLarge(bytes)) {
    ::operator delete(memory);
    return;
  }
  std::free(memory);
}

}  // namespace qorv
