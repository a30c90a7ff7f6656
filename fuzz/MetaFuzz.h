#pragma once
// What every reader target does with a loaded block: walk the whole tree through the lookups the programs use, so
// that every stored value and child is touched under the sanitizers.
#include <cstdint>
#include <string>
#include <string_view>

#include "metadata/MetaData.h"
#include "metadata/MetaStream.h"

namespace qorv::fuzz {

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

inline void Touch(const TMetaData& block) {
  for (const auto& [key, value] : block.Values) {
    if (block.GetValue(key).empty() && !value.empty()) __builtin_trap();  // a stored value must be found
  }
  static_cast<void>(block.Values.ToNameValueList());
  static_cast<void>(block.GetValueAsDateTime("DateTimeOriginal"));
  for (std::size_t i = 0; i < block.Children.Count(); ++i) Touch(block.Children[i]);
}

// Loads Bytes into a new block of class T: the readers raise only the program's own exceptions (a read past the
// end, malformed XML, an invalid marker); anything else ends the run.
template <class T>
void LoadAndTouch(const std::string& bytes) {
  T block;
  TMetaStream stream = TMetaStream::FromBytes(bytes);
  try {
    block.LoadFromStream(stream);
  } catch (const Exception&) {
  }
  Touch(block);
}

}  // namespace qorv::fuzz
