#pragma once
// The user's settings that a batch run and its tags read. The engine never reads the settings file: the front ends
// fill these from it (TConfig::RunSettings) and hand them to each run. The defaults below are the settings' defaults
// (TConfig reads them too).

#include <string>
#include <string_view>
#include <vector>

namespace qorv {

inline constexpr bool kDefaultPairRename = true;
inline constexpr bool kDefaultIncNrSkipUnchecked = false;
inline constexpr bool kDefaultIncNrZeroPadding = true;
inline constexpr const char* kDefaultReplaceChar = "-";
inline constexpr const char* kDefaultWordSeparator = " .,_-()[]{}!";
inline constexpr const char* kDefaultTitleCaseExceptions =
    "a;an;and;as;at;but;by;de;etc;for;in;nor;of;on;or;per;the;to;v;via;von;vs";
inline constexpr int kDefaultGpsPopulationMin = 1000;

// The code points of Separators, sorted, each once; invalid UTF-8 bytes are left out.
std::vector<char32_t> WordSeparatorSet(std::string_view separators);
// Text lower-cased and split at each ";" (no quoting, no trimming), sorted by bytes, each once, without empty pieces.
std::vector<std::string> TitleCaseExceptionSet(std::string_view text);

struct TRunSettings {
  bool PairRename = kDefaultPairRename;                       // rename.pairrename
  bool IncNrSkipUnchecked = kDefaultIncNrSkipUnchecked;       // rename.incnr.skipunchecked
  bool IncNrZeroPadding = kDefaultIncNrZeroPadding;           // rename.incnr.zeropadding
  std::string ReplaceChar = kDefaultReplaceChar;              // rename.replacechar
  std::vector<char32_t> WordSeparators = WordSeparatorSet(kDefaultWordSeparator);  // rename.wordseparator
  std::vector<std::string> TitleCaseExceptions = TitleCaseExceptionSet(kDefaultTitleCaseExceptions);
  // The place lookup's server, ending in "/"; empty: no position leaves the machine.
  std::string GpsBaseUrl;
  int GpsPopulationMin = kDefaultGpsPopulationMin;            // image.gps.population.min

  bool IsWordSeparator(char32_t cp) const;
  bool operator==(const TRunSettings&) const = default;
};

}  // namespace qorv
