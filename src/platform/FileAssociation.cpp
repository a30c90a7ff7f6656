#include "platform/FileAssociation.h"

#include <stdexcept>
#include <utility>

namespace qorv {

TFileAssociation::TFileAssociation(std::string exePath) : ExePath_(std::move(exePath)) {}

void TFileAssociation::Associate() { throw std::logic_error("TFileAssociation::Associate: not built yet"); }

void TFileAssociation::Unassociate() { throw std::logic_error("TFileAssociation::Unassociate: not built yet"); }

bool TFileAssociation::IsAssociated() const { return false; }

void NotifyAssocChanged() {}

}  // namespace qorv
