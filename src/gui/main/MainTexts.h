#pragma once
// The main window's texts that more than one of its files shows.

#include "base/ResourceStrings.h"

namespace qorv {

extern const TResourceString rsMsgBatchModeNotForFolders;
extern const TResourceString rsItems;  // "Items"
extern const TResourceString rsClearList;
extern const TResourceString rsImport;
extern const TResourceString rsStartBatchKey;  // " (F9)" behind the start button's caption

}  // namespace qorv
