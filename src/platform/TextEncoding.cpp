#include "platform/TextEncoding.h"

#include <stdexcept>

namespace qorv {

std::string EncodeText(std::string_view, TTextEncoding) { throw std::logic_error("EncodeText: not built yet"); }

}  // namespace qorv
