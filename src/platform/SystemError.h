#pragma once
#include <string>

namespace qorv {

// The English description of an errno value, independent of the global locale (unlike strerror).
std::string SystemErrorText(int error);

}  // namespace qorv
