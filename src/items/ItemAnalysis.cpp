/*
 * Turns the metadata date setting into its text and back; reading tries the table first, then the
 * older names, and ends at DateTaken.
 */
#include "items/ItemAnalysis.h"

#include "base/Utf8.h"

namespace qorv {

namespace {

// A text's position is its enum value, because StrToImageDateField casts the index from Find; keep
// both in the same order.
constexpr const char* kImageDateFieldNames[] = {"datetaken",  "datedigitized", "datetimeoriginal", "gpsdatetime",
                                                "modifydate", "datecreated",   "createdate"};

}  // namespace

const TEnumTableOf<TImageDateField> ImageDateFieldTable{{.Texts = kImageDateFieldNames}};

std::string ImageDateFieldToStr(TImageDateField value) { return ImageDateFieldTable.Text(value); }

TImageDateField StrToImageDateField(std::string_view text) {
  if (const int index = ImageDateFieldTable.Find(text); index >= 0) return static_cast<TImageDateField>(index);
  const std::string lower = AsciiLower(text);
  if (lower == "timedigitized") return TImageDateField::DateDigitized;
  if (lower == "dateoriginal" || lower == "exiftool_datetimeoriginal") return TImageDateField::DateTimeOriginal;
  if (lower == "exiftool_gpsdatetime") return TImageDateField::GpsDateTime;
  return TImageDateField::DateTaken;
}

}  // namespace qorv
