#pragma once
// The table that the diacritics removal uses: one accented letter (UTF-8) to its plain letter, for capitals
// and their small forms.

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qorv {

using TDiacriticsMap = std::unordered_map<std::string, std::string>;

// Adds Letter -> Plain for each letter, then lower(Letter) -> lower(Plain), replacing an earlier small form.
// A capital letter that is already present is a programming error and raises qorv::Exception.
void AddDiacritics(TDiacriticsMap& map, std::string_view plain, std::initializer_list<std::string_view> letters);

TDiacriticsMap BuildDiacriticsMap();

// Built once, on first use, thread-safe.
const TDiacriticsMap& DiacriticsMap();

}  // namespace qorv
