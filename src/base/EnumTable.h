#pragma once
// One table per enumeration whose values are written as text: it reads a text, writes a value and lists the
// texts for a combo box, in the order of the values.

#include <span>
#include <string>
#include <string_view>

namespace qorv {

struct TEnumTable {
  std::span<const char* const> Texts;  // the text of value i at i
  // Messages with one "{}": the number of a value without text, the text that names no value. Without a
  // message the first value (or its text) stands in and nothing is raised.
  const char* UnknownValue = nullptr;
  const char* UnknownText = nullptr;
  bool EmptyIsFirst = false;     // an empty text reads as the first value
  bool IgnoreCase = true;        // texts are compared without regard to ASCII letter case
  bool MessageLowered = false;   // the message shows the lower-cased text

  std::string Text(int value) const;
  int Value(std::string_view text) const;
  // The value of Text, or -1 where it names none; the empty text is no exception.
  int Find(std::string_view text) const;
};

// The same table for one enum type.
template <class E>
struct TEnumTableOf : TEnumTable {
  std::string Text(E value) const { return TEnumTable::Text(static_cast<int>(value)); }
  E Value(std::string_view text) const { return static_cast<E>(TEnumTable::Value(text)); }
};

}  // namespace qorv
