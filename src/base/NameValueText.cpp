/*
 * Keeps name=value pairs in a vector searched from the front, and fills it from quoted texts
 * through SetValue, which looks a name up before adding it and so keeps names unique.
 */
#include "base/NameValueText.h"

#include <algorithm>

#include "base/Stuff_Text.h"
#include "base/Utf8.h"

namespace qorv {

std::vector<TNameValueList::TPair>::const_iterator TNameValueList::Find(std::string_view name) const {
  return std::find_if(pairs_.begin(), pairs_.end(), [&](const TPair& p) { return SameTextAscii(p.first, name); });
}

void TNameValueList::SetValue(std::string_view name, std::string value) {
  // Find returns a const iterator; its offset gives the writable one, and a miss becomes end().
  auto it = pairs_.begin() + (Find(name) - pairs_.cbegin());
  if (value.empty()) {
    if (it != pairs_.end()) pairs_.erase(it);
  } else if (it != pairs_.end()) {
    it->second = std::move(value);
  } else {
    pairs_.emplace_back(std::string(name), std::move(value));
  }
}

std::string TNameValueList::Get(std::string_view name, std::string_view defaultValue) const {
  auto it = Find(name);
  return std::string(it != pairs_.end() ? std::string_view(it->second) : defaultValue);
}

bool TNameValueList::Has(std::string_view name) const { return Find(name) != pairs_.end(); }

void NameValueTextToStrings(TNameValueList& strings, std::string_view s) {
  constexpr std::string_view kOpener = ":\"";
  constexpr std::string_view kCloser = "\";";
  strings.Clear();
  // The shortest complete pair, k:"";, has five characters.
  if (s.size() < 5) return;
  std::size_t d = 0;  // 0-based from here on
  for (;;) {
    while (d + 1 < s.size() && s[d] == ' ') ++d;
    const std::size_t e = s.find(kOpener, d);
    // An opener right at d means an empty key, which ends the reading too.
    if (e == std::string_view::npos || e <= d) return;
    const std::string_view key = s.substr(d, e - d);
    const std::size_t close = s.find(kCloser, e + 2);
    if (close != std::string_view::npos) {
      std::string value(s.substr(e + 2, close - e - 2));
      // SetValue would remove the name on an empty value; skipping it lets a:"1";a:""; keep 1.
      if (!value.empty()) {
        // Decoding waits until the closer is found, so a decoded quote and semicolon cannot end
        // the value early.
        value = ReplaceOccurrence(value, "$?$34$:$", "\"", true, 0);
        value = ReplaceOccurrence(value, "$?$59$:$", ";", true, 0);
        strings.SetValue(key, std::move(value));
      }
      d = close + 2;
    } else {
      // An unterminated value: the next key starts right after the opener.
      d = e + 2;
    }
  }
}

}  // namespace qorv
