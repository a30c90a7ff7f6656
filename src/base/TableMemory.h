#pragma once
// Memory for large tables read at random places, such as the slots of a hash table over a million names: it lies
// in huge pages where the system grants them, so that a look into it costs no walk through the page tables.

#include <cstddef>
#include <cstdint>
#include <new>

namespace qorv {

void* AllocateTableMemory(std::size_t bytes);
void FreeTableMemory(void* memory, std::size_t bytes) noexcept;

template <class T>
struct TTableAllocator {
  using value_type = T;
  TTableAllocator() = default;
  template <class U>
  TTableAllocator(const TTableAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateTableMemory(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) noexcept { FreeTableMemory(memory, count * sizeof(T)); }
  template <class U>
  bool operator==(const TTableAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace qorv
