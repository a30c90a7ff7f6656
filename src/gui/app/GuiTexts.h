#pragma once
// Texts of the translation module that several forms show; each is declared once, here.

#include "base/ResourceStrings.h"

namespace qorv {

extern const TResourceString rsTxtFiles;    // "Files"
extern const TResourceString rsTxtFolders;  // "Folders"
extern const TResourceString rsTxtOk;       // "OK"
extern const TResourceString rsItemCount;   // "%d items"
// Tooltips of the buttons beside text fields that open the tag window and the pattern list.
extern const TResourceString rsHintInsertTag;
extern const TResourceString rsHintPatterns;

}  // namespace qorv
