#pragma once
// The user's settings that a batch run and its tags read. The engine never reads the settings file: the front ends
// fill these from it (TConfig::RunSettings) and hand them to each run. The defaults are the settings' defaults.

#include <string>
#include <string_view>
#include <vector>

namespace qorv {

inline constexpr const char* kDefaultWordSeparator = " .,_-()[]{}!";
inline constexpr const char* kDefaultTitleCaseExceptions =
    "a;an;and;as;at;but;by;de;etc;for;in;nor;of;on;or;per;the;to;v;via;von;vs";

// The code points of Separators, sorted, each once; invalid UTF-8 bytes are left out.
std::vector<char32_t> WordSeparatorSet(std::string_view separators);
// Text lower-cased and split at each ";" (no quoting, no trimming), sorted by bytes, each once, without empty pieces.
std::vector<std::string> TitleCaseExceptionSet(std::string_view text);

struct TRunSettings {
  bool PairRename = true;                                     // rename.pairrename
  bool IncNrSkipUnchecked = false;                            // rename.incnr.skipunchecked
  bool IncNrZeroPadding = true;                               // rename.incnr.zeropadding
  std::string ReplaceChar = "-";                              // rename.replacechar
  std::vector<char32_t> WordSeparators = WordSeparatorSet(kDefaultWordSeparator);  // rename.wordseparator
  std::vector<std::string> TitleCaseExceptions = TitleCaseExceptionSet(kDefaultTitleCaseExceptions);
  // The place lookup's server, ending in "/"; empty: no position leaves the machine.
  std::string GpsBaseUrl;
  int GpsPopulationMin = 1000;                                // image.gps.population.min

  bool IsWordSeparator(char32_t cp) const;
  bool operator==(const TRunSettings&) const = default;
};

}  // namespace qorv
