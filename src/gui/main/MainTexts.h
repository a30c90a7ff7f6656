#pragma once
// The main window's texts that more than one of its files shows.

#include "base/ResourceStrings.h"

namespace qorv {

extern const TResourceString rsMsgBatchModeNotForFolders;
extern const TResourceString rsItems;  // "Items"
extern const TResourceString rsClearList;
extern const TResourceString rsImport;
// The batch panel's captions, which the confirmation of a batch repeats.
extern const TResourceString rsBatchModeLabel;
extern const TResourceString rsOutputFolderLabel;

}  // namespace qorv
