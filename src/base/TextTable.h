#pragma once
// Many texts, each with a small value, found by a hash that the caller makes: the texts lie one after another in
// one block and an open-addressing table holds where each entry is, so a text costs no allocation, node or string
// object of its own. The caller's hash may fold texts together (letter case ignored); the caller's match tells
// them apart. Lists of 100 000 items and more use these.

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/TableMemory.h"

namespace qorv {

template <class Value>
class TTextTable {
 public:
  // Room for Count entries of TextBytes in all without growing: growing the block copies it and may leave half of
  // it unused.
  void Reserve(std::size_t count, std::size_t textBytes) {
    entries_.reserve(count);
    text_.reserve(textBytes);
    if (count * 2 > slots_.size()) Rehash(count * 2);
  }
  std::size_t Count() const { return entries_.size(); }

  // Calls Match(text, value) for the entries added under Hash until it returns true; whether one did.
  template <class Match>
  bool Find(std::uint64_t hash, Match match) {
    return FindIndex(hash, match) != Count();
  }
  // Find that tells the index of the entry Match accepted, Count() when none did. An entry keeps its index, the
  // order of adding.
  template <class Match>
  std::size_t FindIndex(std::uint64_t hash, Match match) {
    PlacePending();
    if (slots_.empty()) return Count();
    const std::uint32_t tag = Tag(hash);
    for (std::size_t at = tag & Mask(); slots_[at] != 0; at = (at + 1) & Mask()) {
      if (slots_[at] >> 32 != tag) continue;
      const std::size_t index = (slots_[at] & UINT32_MAX) - 1;
      if (match(Text(index), entries_[index].Data)) return index;
    }
    return Count();
  }
  std::string_view Text(std::size_t index) const {
    return std::string_view(text_).substr(entries_[index].Start, entries_[index].Size);
  }
  Value& operator[](std::size_t index) { return entries_[index].Data; }

  // Adds Text under Hash; texts already added are not looked at. Raises std::length_error past 4 GiB of text.
  void Add(std::uint64_t hash, std::string_view text, Value value) {
    if (text_.size() + text.size() > UINT32_MAX || entries_.size() >= UINT32_MAX - 1)
      throw std::length_error("Too many names");
    if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(16, slots_.size() * 2));
    entries_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size()),
                        std::move(value)});
    text_ += text;
    // A large table's slots lie far apart in memory: a run of adds places each slot some adds after asking for
    // its memory, in the order of adding.
    const std::uint64_t slot = (std::uint64_t{Tag(hash)} << 32) | entries_.size();
    Prefetch(hash);
    if (pendingCount_ < kPending) {
      pending_[(pendingStart_ + pendingCount_++) % kPending] = slot;
      return;
    }
    Place(pending_[pendingStart_]);
    pending_[pendingStart_] = slot;
    pendingStart_ = (pendingStart_ + 1) % kPending;
  }
  // Asks for the memory that a Find or Add under Hash reads first.
  void Prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Tag(hash) & Mask()]);
  }

 private:
  struct TEntry {
    std::uint32_t Start, Size;
    [[no_unique_address]] Value Data;
  };

  // A slot holds the hash's high half, which also chooses the first slot tried, and the entry's index + 1; 0 is
  // empty.
  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  std::size_t Mask() const { return slots_.size() - 1; }
  void Place(std::uint64_t slot) {
    std::size_t at = (slot >> 32) & Mask();
    while (slots_[at] != 0) at = (at + 1) & Mask();
    slots_[at] = slot;
  }
  void PlacePending() {
    for (std::size_t i = 0; i < pendingCount_; ++i) Place(pending_[(pendingStart_ + i) % kPending]);
    pendingStart_ = pendingCount_ = 0;
  }
  void Rehash(std::size_t atLeast) {
    PlacePending();
    std::size_t size = 16;
    while (size < atLeast) size *= 2;
    std::vector<std::uint64_t, TTableAllocator<std::uint64_t>> old(size, 0);
    old.swap(slots_);
    for (const std::uint64_t slot : old)
      if (slot != 0) Place(slot);
  }

  std::string text_;
  std::vector<TEntry> entries_;
  std::vector<std::uint64_t, TTableAllocator<std::uint64_t>> slots_;
  // The slots of the latest adds, oldest first from PendingStart, not yet placed; every Find places them.
  static constexpr std::size_t kPending = 16;
  std::array<std::uint64_t, kPending> pending_{};
  std::size_t pendingStart_ = 0, pendingCount_ = 0;
};

}  // namespace qorv
