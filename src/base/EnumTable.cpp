/*
 * Maps enum values to texts and back by position in Texts; where a message is not set, the first
 * entry silently stands in instead of an exception.
 */
#include "base/EnumTable.h"

#include <fmt/format.h>

#include "base/Errors.h"
#include "base/Utf8.h"

namespace qorv {

std::string TEnumTable::Text(int value) const {
  if (value >= 0 && static_cast<std::size_t>(value) < Texts.size()) return Texts[static_cast<std::size_t>(value)];
  if (UnknownValue) throw Exception(fmt::format(fmt::runtime(UnknownValue), value));
  // Reached only without UnknownValue; Texts must hold at least one entry.
  return Texts[0];
}

int TEnumTable::Find(std::string_view text) const {
  for (std::size_t i = 0; i < Texts.size(); ++i)
    if (IgnoreCase ? SameTextAscii(text, Texts[i]) : text == Texts[i]) return static_cast<int>(i);
  return -1;
}

int TEnumTable::Value(std::string_view text) const {
  // Tested before the lookup, so EmptyIsFirst wins over a later entry whose text is empty.
  if (text.empty() && EmptyIsFirst) return 0;
  if (const int value = Find(text); value >= 0) return value;
  if (UnknownText) {
    const std::string shown = MessageLowered ? AsciiLower(text) : std::string(text);
    throw Exception(fmt::format(fmt::runtime(UnknownText), shown));
  }
  return 0;
}

}  // namespace qorv
