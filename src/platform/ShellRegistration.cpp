#include "platform/ShellRegistration.h"

#include "core/Stuff_AppFiles.h"
#include "platform/FileAssociation.h"

namespace qorv {

bool TShellRegistration::IsContextMenuRegistered() { return false; }

bool TShellRegistration::IsFileAssociationRegistered() { return TFileAssociation(GetExeFileName()).IsAssociated(); }

}  // namespace qorv
