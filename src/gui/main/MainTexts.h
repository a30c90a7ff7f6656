#pragma once
// The main window's texts that more than one of its files shows.

#include "base/ResourceStrings.h"

namespace qorv {

extern const TResourceString rsMsgBatchModeNotForFolders;
extern const TResourceString rsItems;  // "Items"
extern const TResourceString rsClearList;
extern const TResourceString rsImport;

}  // namespace qorv
