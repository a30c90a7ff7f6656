#include "platform/ShellRegistration.h"

namespace qorv {

bool TShellRegistration::IsContextMenuRegistered() { return false; }

bool TShellRegistration::IsFileAssociationRegistered() { return false; }

}  // namespace qorv
