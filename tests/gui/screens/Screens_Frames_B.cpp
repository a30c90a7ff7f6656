// The Renumber, Timestamp, List replace, List, Script and New Name editor frames, each with a sample method loaded.
#include "Screens.h"

namespace qorv::screens {

// FrameScreen gets a method id and that method's settings as JSON, and the other screens below
// follow the same pattern. Raw string literals keep the JSON's quotes unescaped.
QORV_SCREEN("frame-renumber") {
  return FrameScreen(
      "renumber", R"({"numberposition": 1, "change": "relative", "numberdifference": 10, "zeropad": "manual",
                      "numberlength": 4, "negativenumbers": true})");
}

QORV_SCREEN("frame-timestamp") {
  return FrameScreen(
      "timestamp", R"({"applyto": "created,modified", "change": "absolute", "year": 2024, "month": 7, "day": 14,
                       "hour": 9, "minute": 30, "second": 0})");
}

QORV_SCREEN("frame-listreplace") {
  return FrameScreen(
      "listreplace", R"({"replace": ["IMG_", "DSC", " "], "replacewith": ["Photo ", "Scan", "_"],
                         "casesensitive": true})");
}

// Inside the raw literal, \r\n stays as backslash sequences, which JSON then decodes to line
// breaks: three names, each ended by a break, the last one included.
QORV_SCREEN("frame-list") {
  return FrameScreen(
      "list", R"({"newnames": "Beach 01.jpg\r\nBeach 02.jpg\r\nSunset.jpg\r\n", "applyto": "nameandextension"})");
}

// The script must not contain a closing parenthesis directly followed by a double quote, since
// that would end the raw literal early.
QORV_SCREEN("frame-script") {
  return FrameScreen(
      "script", R"({"script": "// The camera's date first\nvar date = item.mediaDate || item.modifiedDate;\nreturn date.substring(0, 10) + ' ' + item.name;"})");
}

QORV_SCREEN("frame-newname") {
  return FrameScreen(
      "newname", R"({"mask": "<Img Year>-<Img Month> <Name> <Inc Nr:1>", "tagpage": 4, "applyto": "name"})");
}

}  // namespace qorv::screens
