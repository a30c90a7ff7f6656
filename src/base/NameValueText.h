#pragma once
// The name=value list that legacy method texts are read into, and the reader of those texts: pairs written as
//   key:"value";key2:"value2";
// with "$?$34$:$" standing for a double quote and "$?$59$:$" for a semicolon inside a value.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorv {

// An ordered list of name=value pairs whose names are looked up without regard to ASCII letter case.
class TNameValueList {
 public:
  using TPair = std::pair<std::string, std::string>;

  // A known name keeps its place and takes the new value; a new one is appended; an empty value removes the name.
  void SetValue(std::string_view name, std::string value);
  // The value of Name, or Default when the list has no such name.
  std::string Get(std::string_view name, std::string_view defaultValue = {}) const;
  bool Has(std::string_view name) const;

  void Clear() { pairs_.clear(); }
  bool Empty() const { return pairs_.empty(); }
  std::size_t Count() const { return pairs_.size(); }
  const std::vector<TPair>& Pairs() const { return pairs_; }

 private:
  std::vector<TPair>::const_iterator Find(std::string_view name) const;

  std::vector<TPair> pairs_;
};

// Empties Strings, then adds one entry per pair of S; pairs with an empty value add nothing, and a repeated key keeps
// its last value. The reader never fails: it stops at the first key that has no ':"' after it.
void NameValueTextToStrings(TNameValueList& strings, std::string_view s);

}  // namespace qorv
