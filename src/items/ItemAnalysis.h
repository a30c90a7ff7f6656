#pragma once
// What the analysis of an item takes from the user's settings. The settings live above the engine, so the front
// ends hand these values to the item lists. The defaults are the settings' defaults (TConfig reads them too).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/EnumTable.h"

namespace qorv {

// Which metadata date an image's date tags use.
enum class TImageDateField : std::uint8_t {
  DateTaken,
  DateDigitized,
  DateTimeOriginal,
  GpsDateTime,
  ModifyDate,
  DateCreated,
  CreateDate,
};

inline constexpr TImageDateField kDefaultImageDateField = TImageDateField::DateTaken;

// The settings' texts, in the order of the values.
extern const TEnumTableOf<TImageDateField> ImageDateFieldTable;

std::string ImageDateFieldToStr(TImageDateField value);
// Any letter case; also the older names ("timedigitized", "dateoriginal", ...). Anything unknown is DateTaken.
TImageDateField StrToImageDateField(std::string_view text);

struct TItemAnalysis {
  TImageDateField ImageDateField = kDefaultImageDateField;  // image.datefield
  // Each kind's metadata is left unread when set.
  bool ImageDontAnalyze = false;                            // image.dontanalyze
  bool VideoDontAnalyze = false;                            // video.dontanalyze
  bool MusicDontAnalyze = false;                            // music.dontanalyze
  bool DocumentDontAnalyze = false;                         // document.dontanalyze
};

}  // namespace qorv
